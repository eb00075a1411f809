/*
 * Finds the buttons a tap could press by laying out the UI and asking what lies at each button's
 * centre. ScreenKey joins them with the scene's name into a line that Player::Settle compares from
 * frame to frame.
 */
#include "tools/explore/Screen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"

namespace explore {

std::vector<std::string> ShownButtons(platform::World& world) {
    // A layout pass of its own, so that watching the screen leaves the game's caches as its frames left them.
    static platform::UiLayoutPass pass;
    // The pass is static and outlives the call, so it has to begin anew on the current world.
    pass.Begin(world);
    std::vector<std::pair<std::uint32_t, std::string>> shown;
    const float w = static_cast<float>(world.screen().width()), h = static_cast<float>(world.screen().height());
    for (platform::Button* b : world.FindObjectsOfType<platform::Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable || b->gameObject().destroying()) continue;
        const platform::Rect r = pass.ScreenRect(b->gameObject());
        const platform::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        if (centre.x < 0 || centre.y < 0 || centre.x >= w || centre.y >= h) continue;
        if (platform::Ui::ButtonAt(pass, centre) != b) continue;  // covered there by something else
        shown.emplace_back(world.HierarchyOrder(b->gameObject()), b->gameObject().UniquePath());
    }
    // Pairs sort by hierarchy order first, and by path where that is equal.
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> paths;
    for (auto& [order, path] : shown) paths.push_back(std::move(path));
    return paths;
}

std::string ScreenKey(platform::World& world) {
    std::vector<std::string> buttons = ShownButtons(world);
    // Sorted by path, so that a mere change in hierarchy order doesn't make a new key.
    std::sort(buttons.begin(), buttons.end());
    std::string key = world.scenes().activeName() + ":";
    for (const std::string& b : buttons) key += " " + b;
    return key;
}

}  // namespace explore
