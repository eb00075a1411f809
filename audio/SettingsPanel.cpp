/*
 * Keeps the two sound switches in step with the stored settings. Opening the panel styles both
 * buttons from the sound manager, and each toggle changes the setting first and then restyles the
 * pressed button from the value read back. Outside a level, Start also hides two buttons and
 * relabels a third.
 */
#include "audio/SettingsPanel.h"

#include "platform/core/ConfigError.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kGrey{147 / 255.0f, 147 / 255.0f, 147 / 255.0f, 1};
constexpr platform::Color kRed{1, 0, 0, 1};

// The search resumes after the inserted text, so a replacement is not matched again: "off off"
// becomes "on off", then "on on". The from string must not be empty, or the search would match at
// every position.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
    return s;
}
}  // namespace

std::string SettingsPanel::SwitchLabel(const std::string& label, bool value) {
    return value ? ReplaceAll(label, "off", "on") : ReplaceAll(label, "on", "off");
}

// Applying the same state twice changes nothing: "Music on" with true contains no "off" to
// replace. Either pointer may be null, and that part is then skipped.
void SettingsPanel::ToggleButtonText(platform::Text* label, platform::Image* icon, bool value) {
    if (label) {
        label->text = SwitchLabel(label->text, value);
        label->color = value ? kWhite : kGrey;
    }
    if (icon) icon->color = value ? kWhite : kRed;
}

void SettingsPanel::Restyle(const platform::GameObject& button, bool value) {
    ToggleButtonText(button.GetComponentInChildren<platform::Text>(), button.GetComponentInChildren<platform::Image>(), value);
}

const SoundManager& SettingsPanel::Sound() const {
    if (!soundManager) throw platform::ConfigError(gameObject().Path() + ": the settings panel has no sound manager");
    return *soundManager;
}

void SettingsPanel::OnEnable() {
    if (auto* h = help.get()) h->gameObject().SetActive(true);
    const platform::World& w = gameObject().world();
    auto sfx = w.FindGameObjectsWithTag(kSfxTag);
    auto music = w.FindGameObjectsWithTag(kMusicTag);
    // Checked before front(), which needs a non-empty list; only the first match of each tag is
    // styled.
    if (sfx.empty() || music.empty())
        throw platform::ConfigError(gameObject().Path() + ": the settings panel needs active buttons tagged SFXButton and MusicButton");
    Restyle(*sfx.front(), Sound().SFXActive());
    Restyle(*music.front(), Sound().MusicActive());
}

void SettingsPanel::Start() {
    if (showInGameControls) return;
    // Outside a level: the first and fourth buttons belong to the level, the fifth closes the page.
    auto buttons = gameObject().GetComponentsInChildren<platform::Button>();
    // Buttons are picked by position, so reordering them in the scene changes which ones are
    // hidden; index 4 needs at least five.
    if (buttons.size() < 5)
        throw platform::ConfigError(gameObject().Path() + ": the settings panel needs five buttons, found " + std::to_string(buttons.size()));
    platform::GameObject& back = buttons[4]->gameObject();
    buttons[0]->gameObject().SetActive(false);
    buttons[3]->gameObject().SetActive(false);
    if (auto* label = back.GetComponentInChildren<platform::Text>()) label->text = "Back";
}

void SettingsPanel::OnToggleSfx() {
    Sound().ToggleSFX();
    // With nothing selected in the UI, the setting still changes but no button is restyled.
    if (auto* pressed = platform::Ui::selected()) Restyle(*pressed, Sound().SFXActive());
}

void SettingsPanel::OnToggleMusic() {
    Sound().ToggleMusic();
    if (auto* pressed = platform::Ui::selected()) Restyle(*pressed, Sound().MusicActive());
}

}  // namespace thwackery
