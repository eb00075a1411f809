#include "app/desktop/DesktopRun.h"

#include <future>
#include <iostream>
#include <memory>

#include "app/Bot.h"
#include "app/FrameLoop.h"
#include "app/desktop/SceneDumpOnSignal.h"
#include "platform/core/Debug.h"
#include "platform/services/App.h"
#include "platform/services/Share.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlSystem.h"
#include "platform/sdl/SystemOpener.h"

namespace thwackery {

int RunDesktop(GameSession& s, const Options& o, const std::function<int()>& openContent) {
    // The content loads on a thread of its own while the window and its GL context open, the two slow parts of
    // starting; nothing else touches the session until it is ready.
    std::future<int> content = std::async(std::launch::async, openContent);
    platform::SdlDesktop desktop;
    const platform::Status opened = desktop.Open(platform::SdlDesktop::kTitle, platform::SdlDesktop::kDefaultWidth,
                                                 platform::SdlDesktop::kDefaultHeight);
    if (const int code = content.get(); code != 0) return code;
    if (!opened) {
        std::cerr << "thwackery: " << opened.error() << "\n";
        return 2;
    }
    if (const platform::Status sound = desktop.OpenAudio(s.mixer); !sound)
        std::cerr << "thwackery: no sound: " << sound.error() << "\n";
    // The desktop has no share sheet: sharing puts the text on the clipboard (the game shows a notice);
    // store pages open in the system's browser.
    platform::App::SetClipboardHandler(platform::SdlSetClipboardText);
    platform::Share::SetHandler([](const std::string&, const std::string& text) {
        if (!platform::App::SetClipboardText(text)) platform::Debug::LogWarning("share: the clipboard is not available");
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
    SceneDumpOnSignal dumpOnSignal;
    desktop.Run([&] {
        const bool more = loop.Frame();
        dumpOnSignal.AfterFrame(s.world);
        return more;
    });
    desktop.Close();
    return 0;
}

}  // namespace thwackery
