#include "platform/ui/Screen.h"

#include "platform/core/World.h"

namespace platform {
namespace {
Screen::SafeAreaSource& CurrentSource() {
    static Screen::SafeAreaSource source;
    return source;
}
}  // namespace

void Screen::SetSafeAreaSource(SafeAreaSource source) { CurrentSource() = std::move(source); }

Rect Screen::safeArea() {
    if (CurrentSource()) return CurrentSource()();
    const World& w = World::Current();
    return {0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())};
}

}  // namespace platform
