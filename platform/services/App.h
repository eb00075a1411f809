// App: app services the game uses: quit, version, device id, platform kind and back key, URLs,
// the authoring-environment flag, pause and quit notifications and a once-per-run start hook.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace platform {

enum class RuntimePlatform { Desktop, Headless, Browser, Android, IPhone };

class App {
public:
    static void Quit();
    static bool quitRequested();
    static std::string version();
    // Generated once and kept in the data folder.
    static std::string deviceUniqueIdentifier();
    static RuntimePlatform platform();
    static void SetPlatform(RuntimePlatform p);
    // Whether the platform has a system back key (Android's, Escape on the desktop build, the browser's back step).
    static bool hasBackKey();
    // Opens an address with the system's opener; the handler can be replaced (tests, headless).
    static void OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
    // Puts text on the system clipboard through the back end's handler; false when there is none.
    [[nodiscard]] static bool SetClipboardText(const std::string& text);
    static void SetClipboardHandler(std::function<bool(const std::string&)> handler);
    static bool isAuthoring();
    static void SetAuthoring(bool authoring);

    // Notifications raised by the frame loop.
    static Event<bool>& pauseChanged();  // true when the app goes to the background
    static Event<>& quitting();
    // Runs the hook once per run, the first time it is asked.
    static void RunStartHookOnce(const std::function<void()>& hook);
};

}  // namespace platform
