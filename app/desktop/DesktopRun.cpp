#include "app/desktop/DesktopRun.h"

#include <iostream>
#include <memory>

#include "app/Bot.h"
#include "app/FrameLoop.h"
#include "services/NativeShare.h"
#include "platform/services/App.h"
#include "platform/core/Debug.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlSystem.h"

namespace thwackery {

int RunDesktop(GameSession& s, const Options& o) {
    platform::SdlDesktop desktop;
    std::string error;
    if (!desktop.Open(platform::SdlDesktop::kTitle, platform::SdlDesktop::kDefaultWidth, platform::SdlDesktop::kDefaultHeight,
                      &error)) {
        std::cerr << "thwackery: " << error << "\n";
        return 2;
    }
    if (!desktop.OpenAudio(s.mixer, &error)) std::cerr << "thwackery: no sound: " << error << "\n";
    // The desktop has no share sheet: sharing puts the text on the clipboard (the game shows a notice);
    // store pages open in the system's browser.
    platform::App::SetClipboardHandler(platform::SdlSetClipboardText);
    NativeShare::SetHandler([](const NativeShare& share) {
        if (!platform::App::SetClipboardText(share.text())) platform::Debug::LogWarning("share: the clipboard is not available");
    });
    platform::App::SetUrlOpener([](const std::string& url) {
        if (!platform::OpenWithSystemOpener(url)) platform::Debug::LogWarning("cannot open " + url + ": xdg-open is not available");
    });
    s.LoadFirstScene(o.scene);

    FrameLoop loop(s.world, desktop);
    std::unique_ptr<Bot> bot;  // --bot on the desktop: watch it play
    if (o.botSkill) bot = std::make_unique<Bot>(*o.botSkill, o.seed);
    loop.addInput = [&](platform::RawInput& raw, double dt) {
        if (bot) bot->AddTo(raw, s.world, dt);
    };
    loop.Run();
    desktop.Close();
    return 0;
}

}  // namespace thwackery
