/*
 * Builds the level grid from the stored progress and leads from it to the play scene, the settings
 * panel or the start scene. Start loads the progress, MaxLevel reduces it to the highest level
 * won, and BuildGrid hands that number to each block together with the level's own stored score.
 * Blocks join levelsContainer in the order of the settings, and LevelGridPages relies on that
 * order to turn a level's index into a block and a page.
 */
#include "progression/LevelSelectionManager.h"

#include <algorithm>
#include <string>

#include "config/RewardTypes.h"
#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Debug.h"
#include "platform/core/InputState.h"
#include "services/BackKey.h"
#include "progression/LevelBlock.h"
#include "progression/Persistence.h"
#include "progression/SceneManagerWithParameters.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using Scenes = SceneManagerWithParameters;

void LevelSelectionManager::Start() {
    if (commChannel) commChannel->OnDefaultMusic.Invoke();
    // Must come before BuildGrid, which reads progressionData_ both for the highest level won and
    // for the scores.
    progressionData_ = Persistence::Load();
    BuildGrid();
}

// Takes the maximum over the entries in whatever order they are stored, and gaps do not stop it:
// wins on levels 1, 2 and 5 give 5.
int32_t LevelSelectionManager::MaxLevel(const PlayerProgressionData& data, const LevelSettings& levels) {
    int32_t maxLevel = 0;
    if (!data.levelScore) return maxLevel;
    // A stored level the settings no longer define (or define twice) cannot be judged; it neither
    // unlocks nor blocks anything. One warning names the first and counts them all.
    std::size_t ignored = 0;
    std::string firstIgnored;
    for (const LevelScore& entry : *data.levelScore) {
        const LevelDefinition* definition = nullptr;
        // Catching inside the loop lets the entries after a bad one still count.
        try {
            definition = &levels.Single(entry.level);
        } catch (const platform::ConfigError& e) {
            if (ignored++ == 0) firstIgnored = "level " + std::to_string(entry.level) + " ignored: " + e.what();
            continue;
        }
        if (definition->IsWon(entry.score)) maxLevel = std::max(maxLevel, entry.level);
    }
    if (ignored == 1) platform::Debug::LogWarning("progress entry for " + firstIgnored);
    if (ignored > 1)
        platform::Debug::LogWarning(std::to_string(ignored) + " progress entries ignored; the first, for " + firstIgnored);
    return maxLevel;
}

void LevelSelectionManager::BuildGrid() {
    // These checks run before the first block is made, so missing configuration leaves no
    // half-built grid.
    if (!levelSettings) throw platform::ConfigError("the level-selection screen has no level settings");
    if (!levelTemplate) throw platform::ConfigError("the level-selection screen has no level block template");
    platform::GameObject* container = levelsContainer.get();
    if (!container) throw platform::ConfigError("the level-selection screen has no levels container");
    // Also kept in the member, because LevelGridPages reads it through maxLevel() to find the next
    // level.
    const int32_t maxLevel = maxLevel_ = MaxLevel(progressionData_, *levelSettings);
    bool allUnlocked = gameSettings && gameSettings->unlockedLevels;
    const auto& levels = levelSettings->levels;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelDefinition& level = levels[i];
        platform::GameObject* block = platform::Instantiate(levelTemplate);
        // Stays empty for a level without an entry. If a level has several entries, the first one
        // is shown, while MaxLevel looks at them all.
        std::optional<LevelScore> stored;
        if (progressionData_.levelScore) {
            const auto& entries = *progressionData_.levelScore;
            auto found = std::find_if(entries.begin(), entries.end(), [&](const LevelScore& s) { return s.level == level.level; });
            if (found != entries.end()) stored = *found;
        }
        if (auto* b = block->GetComponent<LevelBlock>())
            b->SetLevelAndScore(level, stored, maxLevel, allUnlocked);
        else
            throw platform::ConfigError("the level block template " + levelTemplate->name + " has no LevelBlock");
        block->SetParent(container, false);
        PlaceInGrid(*block, static_cast<int>(i), static_cast<int>(levels.size()));
    }
}

// The result is at least 1, even without settings or levels, because LevelGridPages divides by it.
// Without columns or rows the whole list counts as one page.
int32_t LevelSelectionManager::BlocksPerPage() const {
    const auto count = static_cast<int32_t>(levelSettings ? levelSettings->levels.size() : 0);
    if (gridColumns <= 0 || gridRows <= 0) return std::max(count, 1);
    return std::max(gridColumns * gridRows, 1);
}

void LevelSelectionManager::PlaceInGrid(platform::GameObject& block, int index, int count) const {
    if (gridColumns <= 0) return;
    const int perPage = BlocksPerPage();
    // Every page is laid out as a full one, so a short last page starts where the others do.
    if (count > perPage) {
        // With 12 cells a page, index 14 becomes 2 and lands where the first page has its third
        // block.
        index %= perPage;
        count = perPage;
    }
    // Fewer levels than columns are centred on their own width: 3 levels in a grid of 5 columns
    // sit at -1, 0 and 1 pitch. With more than one row, a short last row keeps to the left.
    int columns = std::min(gridColumns, count);
    int rows = (count + gridColumns - 1) / gridColumns;
    int row = index / gridColumns, column = index % gridColumns;
    platform::Vec2 pitch{gridCellSize.x + gridSpacing.x, gridCellSize.y + gridSpacing.y};
    block.rect.anchorMin = block.rect.anchorMax = {0.5f, 0.5f};
    // Offsets count from the container's centre. With 4 columns and 3 rows, the first cell is at
    // -1.5 pitches across and +1 pitch up, and y falls as the row grows.
    block.rect.anchoredPosition = {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitch.x,
                                   (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * pitch.y};
}

void LevelSelectionManager::StartLevel(int32_t level) {
    AnalyticsCatalogue::LevelSelect(level);
    Scenes::SetParam(std::string(RewardTypes::RewardKey), std::string(RewardTypes::NoReward));
    Scenes::SetParam(Scenes::LevelKey, std::to_string(level));
    Scenes::Load(Scenes::MainScreen);
}

void LevelSelectionManager::ShowSettings() {
    AnalyticsCatalogue::LevelSelectionSettings();
    SetPanelState(PanelState::Settings);
}

void LevelSelectionManager::ShowLevels() { SetPanelState(PanelState::Levels); }

void LevelSelectionManager::BackHome() { Scenes::Load(Scenes::Start); }

void LevelSelectionManager::SetPanelState(PanelState state) {
    auto show = [](const platform::Ref<platform::GameObject>& o, bool active) {
        // A panel or button that is not configured is skipped, so the others still switch.
        if (auto* p = o.get()) p->SetActive(active);
    };
    switch (state) {
        case PanelState::Settings:
            show(levelsPanel, false);
            show(showSettingsButton, false);
            show(settingsPanel, true);
            break;
        case PanelState::Levels:
            show(settingsPanel, false);
            show(levelsPanel, true);
            show(showSettingsButton, true);
            break;
    }
}

void LevelSelectionManager::Update() { HandleBackButton(); }

// An open settings panel takes the key first and gives way to the grid; a second press then leaves
// for the start scene. Without a settings panel the first press leaves.
void LevelSelectionManager::HandleBackButton() {
    if (!BackKeyWentDown()) return;
    platform::GameObject* settings = settingsPanel.get();
    if (settings && settings->activeInHierarchy())
        SetPanelState(PanelState::Levels);
    else
        Scenes::Load(Scenes::Start);
}

}  // namespace thwackery
