/*
 * Answers safe-area requests from a source kept in the current Context, or with the whole screen.
 */
#include "platform/ui/Screen.h"

#include "platform/core/Context.h"
#include "platform/core/World.h"

namespace platform {
namespace {
struct Installed {
    Screen::SafeAreaSource source;
};
Screen::SafeAreaSource& CurrentSource() { return Context::Current().Get<Installed>().source; }
}  // namespace

void Screen::SetSafeAreaSource(SafeAreaSource source) { CurrentSource() = std::move(source); }

Rect Screen::safeArea() {
    // The source runs on each call, and no current world is needed then.
    if (CurrentSource()) return CurrentSource()();
    const World& w = World::Current();
    return {0, 0, static_cast<float>(w.screen().width()), static_cast<float>(w.screen().height())};
}

}  // namespace platform
