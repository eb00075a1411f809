// ComboHelp: on the help tutorial's score page, the lines about combos, the golden glove and the dynamite,
// written with the game's own combo texts and thresholds so the help says what play shows.
#pragma once
#include <string>

#include "config/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class ComboHelp : public platform::Component {
public:
    const GameSettings* gameSettings = nullptr;  // comboTime, goldenGloveCombo, dynamiteCombo
    platform::Ref<platform::Text> gloveText;     // takes GloveLine
    platform::Ref<platform::Text> dynamiteText;  // takes DynamiteLine

    template <class V>
    void Reflect(V& v) {
        v("gameSettings", gameSettings);
        v("gloveText", gloveText);
        v("dynamiteText", dynamiteText);
    }

    // "Combo hits: 4 within 4 seconds: Golden glove! Every punch knocks a mole out." The count is the one the
    // combo text shows when the glove comes; a miss starts the count again.
    static std::string GloveLine(const GameSettings& settings);
    // "Combo hits: 7 with the glove on: Dynamite! Tap it to blow up every mole that is up."
    static std::string DynamiteLine(const GameSettings& settings);

protected:
    // The page shows: the lines follow the settings of this run.
    void OnEnable() override;
};

}  // namespace thwackery
