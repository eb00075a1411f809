/*
 * Runs the game in a window. It opens the display and sound, installs the clipboard, share and
 * link handlers, loads the first scene, and then lets the desktop call a lambda that advances the
 * world by one frame and returns what to draw. Pause, resume and quit are passed on to the app's
 * own notifications from there. After the loop, the quitting notification goes out before
 * preferences are saved and the devices are closed.
 */
#include "app/DesktopRun.h"

#include <iostream>
#include <memory>

#include "platform/services/Analytics.h"
#include "app/Bot.h"
#include "platform/services/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Preferences.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlSystem.h"
#include "services/NativeShare.h"
#include "platform/core/Debug.h"

namespace thwackery {

int RunDesktop(GameSession& s, const Options& o) {
    platform::SdlDesktop desktop;
    std::string error;
    // Without a window there is nothing to run, so this failure ends the program with code 1; a
    // sound failure below is only reported and the game plays on silently.
    if (!desktop.Open(platform::SdlDesktop::kTitle, platform::SdlDesktop::kDefaultWidth, platform::SdlDesktop::kDefaultHeight,
                      &error)) {
        std::cerr << "thwackery: " << error << "\n";
        return 1;
    }
    platform::SdlAudioDevice audio;
    if (!audio.Open(s.mixer, &error)) std::cerr << "thwackery: no sound: " << error << "\n";
    // The callback refers to the local audio device, so that device has to exist for as long as
    // frames run.
    desktop.SetAfterFrame([&] { audio.Pump(); });
    // The desktop has no share sheet: sharing puts the text on the clipboard (the game shows a notice);
    // store pages open in the system's browser.
    platform::App::SetClipboardHandler(platform::SdlSetClipboardText);
    // Sharing fails softly: if the text cannot be put on the clipboard, a warning is logged and
    // play continues.
    NativeShare::SetHandler([](const NativeShare& share) {
        if (!platform::App::SetClipboardText(share.text())) platform::Debug::LogWarning("share: the clipboard is not available");
    });
    platform::App::SetUrlOpener([](const std::string& url) {
        if (!platform::OpenWithSystemOpener(url)) platform::Debug::LogWarning("cannot open " + url + ": xdg-open is not available");
    });
    s.LoadFirstScene(o.scene);
    std::unique_ptr<Bot> bot;  // --bot on the desktop: watch it play
    // Seeded from the options, so the same --seed gives the bot the same sequence of draws.
    if (o.botSkill) bot = std::make_unique<Bot>(*o.botSkill, o.seed);

    int code = desktop.Run(
        [&](const platform::RawInput& raw, double dt) -> const platform::DrawList& {
            if (raw.appPaused) {
                // Listeners are told first, so that whatever they store in the preferences during
                // the pause is included in the save that follows.
                platform::App::pauseChanged().Invoke(true);
                platform::Preferences::Save();
                platform::Analytics::Service().Flush();
            }
            if (raw.appResumed) platform::App::pauseChanged().Invoke(false);
            try {
                if (bot) {
                    // The raw input is read-only here, so the bot's events go into a copy, placed
                    // after the player's own. Without a bot the copy is avoided.
                    platform::RawInput withBot = raw;
                    auto taps = bot->Play(s.world, dt);
                    withBot.pointers.insert(withBot.pointers.end(), taps.begin(), taps.end());
                    s.world.Frame(withBot, dt);
                } else {
                    s.world.Frame(raw, dt);
                }
            } catch (const SceneNotBuilt& e) {
                std::cerr << "thwackery: " << e.what() << "\n";
                // A missing scene closes the window in the ordinary way, with code 0. The lambda
                // must still return a draw list, so it goes on to the end.
                desktop.RequestQuit(0);
            }
            // A quit can be raised on the world or on the app, and either one ends the loop.
            if (s.world.quitRequested || platform::App::quitRequested()) desktop.RequestQuit(0);
            return s.world.drawList();
        },
        s.content.atlas(), s.content.font());
    // Handlers of this notification may still change preferences, so the save has to come after
    // it.
    platform::App::quitting().Invoke();
    platform::Preferences::Save();
    audio.Close();
    desktop.Close();
    return code;
}

}  // namespace thwackery
