// SettingsPanel: the music and sound-effects switches with labels that show their state, and four outward
// events (close, restart, exit level, help) for the screen hosting the panel. Inside a level it is the pause
// menu; on the level-selection screen it hides the in-level controls.
#pragma once
#include <string>

#include "audio/SoundManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class SettingsPanel : public platform::Component {
public:
    bool showInGameControls = false;
    const SoundManager* soundManager = nullptr;
    platform::Event<> closeAction;
    platform::Event<> restartAction;
    platform::Event<> exitLevelAction;
    platform::Event<> helpAction;
    platform::Ref<platform::Image> help;  // shown each time the panel opens; may be empty

    template <class V>
    void Reflect(V& v) {
        v("showInGameControls", showInGameControls);
        v("soundManager", soundManager);
        v("closeAction", closeAction);
        v("restartAction", restartAction);
        v("exitLevelAction", exitLevelAction);
        v("helpAction", helpAction);
        v("help", help);
    }

    static constexpr const char* kSfxTag = "SFXButton";
    static constexpr const char* kMusicTag = "MusicButton";

    void OnToggleSfx();
    void OnToggleMusic();
    void OnResume() { closeAction.Invoke(); }
    void OnRestart() { restartAction.Invoke(); }
    void OnExitLevel() { exitLevelAction.Invoke(); }
    void OnGoToUITutorial() { helpAction.Invoke(); }

    // Every "off" becomes "on" (value true) or every "on" becomes "off", case-sensitively.
    static std::string SwitchLabel(const std::string& label, bool value);

protected:
    void OnEnable() override;
    void Start() override;

private:
    // Restyles one switch button: its label text and colour, its icon colour.
    static void ToggleButtonText(platform::Text* label, platform::Image* icon, bool value);
    static void Restyle(const platform::GameObject& button, bool value);
    const SoundManager& Sound() const;
};

}  // namespace thwackery
