#include "audio/AudioTypes.h"

#include "audio/MusicEventsListener.h"
#include "audio/SettingsPanel.h"
#include "audio/SfxEventsListener.h"
#include "platform/content/Content.h"
#include "platform/content/Registry.h"

namespace thwackery {

void RegisterAudioTypes() {
    platform::Registry& r = platform::Registry::Get();
    r.Add<MusicEventsListener>("MusicEventsListener").Method("OnDefaultMusic", &MusicEventsListener::OnDefaultMusic);
    r.Add<SfxEventsListener>("SfxEventsListener");
    r.Add<SettingsPanel>("SettingsPanel")
        .Method("OnToggleSfx", &SettingsPanel::OnToggleSfx)
        .Method("OnToggleMusic", &SettingsPanel::OnToggleMusic)
        .Method("OnResume", &SettingsPanel::OnResume)
        .Method("OnRestart", &SettingsPanel::OnRestart)
        .Method("OnExitLevel", &SettingsPanel::OnExitLevel)
        .Method("OnGoToUITutorial", &SettingsPanel::OnGoToUITutorial);
}

}  // namespace thwackery
