// GameSettings: the game's global switches: combo display and thresholds, unlocked levels, advert frequency.
#pragma once
#include <cstdint>

namespace thwackery {

struct GameSettings {
    bool showComboLevel = false;      // the combo text is visible during play
    bool unlockedLevels = false;      // every level is selectable regardless of progress
    bool foreverGoldenGlove = false;  // the golden glove is switched back on whenever it is off
    int32_t comboTime = 0;            // seconds a combo window lasts, from the moment it opened
    int32_t goldenGloveCombo = 0;     // counted hits that switch the golden glove on
    int32_t dynamiteCombo = 0;        // counted hits that offer the dynamite
    int32_t showAdEveryXLevels = 0;   // an interstitial follows levels whose number is a multiple of this

    template <class V>
    void Reflect(V& v) {
        v("showComboLevel", showComboLevel);
        v("unlockedLevels", unlockedLevels);
        v("foreverGoldenGlove", foreverGoldenGlove);
        v("comboTime", comboTime);
        v("goldenGloveCombo", goldenGloveCombo);
        v("dynamiteCombo", dynamiteCombo);
        v("showAdEveryXLevels", showAdEveryXLevels);
    }
};

}  // namespace thwackery
