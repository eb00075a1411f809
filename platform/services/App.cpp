/*
 * Keeps the application-wide state and the hooks through which the game reaches the system:
 * quitting, platform, device id, addresses and clipboard. All of it lives in one AppState fetched
 * from the current Context, so the static methods share it without globals of their own. The
 * opener and clipboard handlers have to be installed through their setters first; until then
 * OpenURL opens nothing and SetClipboardText returns false.
 */
#include "platform/services/App.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/Storage.h"

namespace platform {
namespace {
struct AppState {
    bool quit = false;
    RuntimePlatform platform = RuntimePlatform::Headless;
    bool authoring = false;
    bool startHookRan = false;
    std::string deviceId;
    std::function<void(const std::string&)> opener;
    std::function<bool(const std::string&)> clipboard;
    Event<bool> pause;
    Event<> quitting;
};
AppState& state() { return Context::Current().Get<AppState>(); }
// The length must match exactly: an id saved with a trailing newline has 33 bytes and is refused.
// Upper-case digits pass, though new ids are written in lower case.
bool IsDeviceId(const std::vector<uint8_t>& bytes) {
    if (bytes.size() != 32) return false;
    for (uint8_t b : bytes)
        if (!((b >= '0' && b <= '9') || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'))) return false;
    return true;
}
bool SafeUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("market://", 0) != 0) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    return true;
}
}  // namespace

// Only raises a flag for quitRequested to report; the quitting event is not raised here.
void App::Quit() { state().quit = true; }
bool App::quitRequested() { return state().quit; }
std::string App::version() { return THWACKERY_VERSION; }

// Looks in memory first, then in the data folder, and makes a new id only when both fail.
std::string App::deviceUniqueIdentifier() {
    auto& s = state();
    if (!s.deviceId.empty()) return s.deviceId;
    auto file = Storage::DataDir() / "device-id";
    auto bytes = Storage::ReadFile(file, 128);
    if (bytes && IsDeviceId(*bytes)) {
        s.deviceId.assign(bytes->begin(), bytes->end());
        return s.deviceId;
    }
    // Anything else in the file (a damaged or foreign one) is replaced, since the id goes into every event.
    std::error_code ec;
    // A file that is simply absent, as on a first run, gives no warning. The status is taken
    // without following links, so a dangling link still counts as present.
    if (bytes)
        Debug::LogWarning("device id in " + file.string() + " is not 32 hexadecimal digits; making a new one");
    else if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found)
        Debug::LogWarning("device id not read: " + bytes.error() + "; making a new one");
    // 128 random bits from the system's entropy source, as 32 hexadecimal digits.
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    // Each draw keeps its low 4 bits: 0x2b & 15 is 11, which gives 'b'.
    for (int i = 0; i < 32; ++i) s.deviceId += hex[rd() & 15u];
    // If the write fails the id still serves from memory, but the next run will make a different
    // one.
    if (Status kept = Storage::WriteFileAtomic(file, {reinterpret_cast<const uint8_t*>(s.deviceId.data()), s.deviceId.size()});
        !kept)
        Debug::LogWarning("device id not kept: " + kept.error());
    return s.deviceId;
}

RuntimePlatform App::platform() { return state().platform; }
void App::SetPlatform(RuntimePlatform p) { state().platform = p; }
bool App::hasBackKey() {
    auto p = state().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::Desktop || p == RuntimePlatform::Headless ||
           p == RuntimePlatform::Browser;
}

void App::OpenURL(const std::string& url) {
    if (!SafeUrl(url)) {
        Debug::LogWarning("not opening a malformed address: " + url);
        return;
    }
    if (state().opener) state().opener(url);
}
void App::SetUrlOpener(std::function<void(const std::string&)> opener) { state().opener = std::move(opener); }
// The handler is tested first because calling an empty std::function throws.
bool App::SetClipboardText(const std::string& text) { return state().clipboard && state().clipboard(text); }
void App::SetClipboardHandler(std::function<bool(const std::string&)> handler) { state().clipboard = std::move(handler); }
bool App::isAuthoring() { return state().authoring; }
void App::SetAuthoring(bool authoring) { state().authoring = authoring; }
Event<bool>& App::pauseChanged() { return state().pause; }
Event<>& App::quitting() { return state().quitting; }

void App::RunStartHookOnce(const std::function<void()>& hook) {
    if (state().startHookRan) return;
    // Set before the call, so a hook that throws or calls back into here is not run a second time.
    state().startHookRan = true;
    hook();
}

}  // namespace platform
