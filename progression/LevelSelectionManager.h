// LevelSelectionManager: the level-selection screen: builds one LevelBlock per level from the stored
// progress, starts the chosen level, and switches between the level grid and the settings panel.
#pragma once
#include <cstdint>
#include <optional>

#include "audio/CommunicationChannel.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "progression/PlayerProgressionData.h"

namespace thwackery {

enum class PanelState : int32_t { Settings = 0, Levels = 1 };

class LevelSelectionManager : public platform::Component {
public:
    // Configured.
    const platform::ObjectTemplate* levelTemplate = nullptr;  // one block: LevelBlock, Button, seven UI images
    const LevelSettings* levelSettings = nullptr;             // the levels, in grid order
    platform::Ref<platform::GameObject> levelsContainer;      // the blocks become its children
    platform::Ref<platform::GameObject> levelsPanel;          // the panel that holds the grid
    platform::Ref<platform::GameObject> settingsPanel;
    platform::Ref<platform::GameObject> showSettingsButton;
    const CommunicationChannel* commChannel = nullptr;
    const GameSettings* gameSettings = nullptr;
    // The grid: blocks fill rows of gridColumns cells, left to right and top to bottom, centred in
    // levelsContainer. 0 columns leaves the blocks where the template puts them. With gridRows above 0 and
    // more levels than gridColumns x gridRows cells, the blocks fill pages of that many cells, each laid out
    // alike (LevelGridPages shows one at a time).
    int32_t gridColumns = 0;
    int32_t gridRows = 0;
    platform::Vec2 gridCellSize{200, 200};  // UI units
    platform::Vec2 gridSpacing{0, 0};       // UI units between neighbouring cells

    template <class V>
    void Reflect(V& v) {
        v("levelTemplate", levelTemplate);
        v("levelSettings", levelSettings);
        v("levelsContainer", levelsContainer);
        v("levelsPanel", levelsPanel);
        v("settingsPanel", settingsPanel);
        v("showSettingsButton", showSettingsButton);
        v("commChannel", commChannel);
        v("gameSettings", gameSettings);
        v("gridColumns", gridColumns);
        v("gridRows", gridRows);
        v("gridCellSize", gridCellSize);
        v("gridSpacing", gridSpacing);
    }

    // Called by the blocks: reports the choice and loads the play scene for that level.
    void StartLevel(int32_t level);
    // The screen's buttons.
    void ShowSettings();
    void ShowLevels();
    void BackHome();
    void SetPanelState(PanelState state);

    // The highest level the screen shows won (see MaxLevel).
    int32_t maxLevel() const { return maxLevel_; }
    // Blocks a page holds: gridColumns x gridRows, or every level when the grid has no pages.
    int32_t BlocksPerPage() const;
    // The highest level whose stored score reaches its one-star target; 0 when there is none.
    static int32_t MaxLevel(const PlayerProgressionData& data, const LevelSettings& levels);

protected:
    void Start() override;
    void Update() override;

private:
    void BuildGrid();
    void PlaceInGrid(platform::GameObject& block, int index, int count) const;
    void HandleBackButton();

    PlayerProgressionData progressionData_;
    int32_t maxLevel_ = 0;
};

}  // namespace thwackery

template <>
struct platform::EnumTraits<thwackery::PanelState> {
    using E = thwackery::PanelState;
    static constexpr std::array<std::pair<E, std::string_view>, 2> values{{{E::Settings, "Settings"}, {E::Levels, "Levels"}}};
};
