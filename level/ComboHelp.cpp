/*
 * Fills two help lines with the combo thresholds from the settings each time the component is
 * enabled, so the numbers shown are those in the settings object.
 */
#include "level/ComboHelp.h"

namespace thwackery {

std::string ComboHelp::GloveLine(const GameSettings& settings) {
    return "Combo hits: " + std::to_string(settings.goldenGloveCombo) + " within " + std::to_string(settings.comboTime) +
           " seconds, no miss: Golden glove! Every punch knocks a mole out.";
}

std::string ComboHelp::DynamiteLine(const GameSettings& settings) {
    return "Combo hits: " + std::to_string(settings.dynamiteCombo) +
           " with the glove on: Dynamite! Tap it to blow up every mole that is up.";
}

void ComboHelp::OnEnable() {
    // Without settings both texts keep what they held; a missing text is skipped alone.
    if (!gameSettings) return;
    if (auto* t = gloveText.get()) t->text = GloveLine(*gameSettings);
    if (auto* t = dynamiteText.get()) t->text = DynamiteLine(*gameSettings);
}

}  // namespace thwackery
