#include "tools/explore/Screen.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Ui.h"

namespace explore {
namespace {
// The button a press at the point reaches, as the UI input finds it: on the topmost graphic's object or above.
// The look goes through layouts of its own, so that watching the screen leaves the game's caches as the
// game's own frames left them.
const platform::Button* ButtonAt(platform::UiLayoutPass& pass, const std::vector<platform::Ui::CanvasGraphic>& drawn,
                                 platform::Vec2 p) {
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget || !pass.ScreenRect(it->graphic->gameObject()).Contains(p)) continue;
        for (const platform::GameObject* o = &it->graphic->gameObject(); o; o = o->parent())
            if (auto* b = o->GetComponent<platform::Button>()) return b;
        return nullptr;
    }
    return nullptr;
}
}  // namespace

std::vector<std::string> ShownButtons(platform::World& world) {
    static platform::UiLayoutPass pass;
    static std::vector<platform::Ui::CanvasGraphic> drawn;
    pass.Begin(world);
    platform::Ui::CanvasGraphics(pass, drawn);
    std::vector<std::pair<std::uint32_t, std::string>> shown;
    const float w = static_cast<float>(world.screenWidth()), h = static_cast<float>(world.screenHeight());
    for (platform::Button* b : world.FindObjectsOfType<platform::Button>()) {
        if (!b->isActiveAndEnabled() || !b->interactable || b->gameObject().destroying()) continue;
        const platform::Rect r = pass.ScreenRect(b->gameObject());
        const platform::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        if (centre.x < 0 || centre.y < 0 || centre.x >= w || centre.y >= h) continue;
        if (ButtonAt(pass, drawn, centre) != b) continue;
        shown.emplace_back(world.HierarchyOrder(b->gameObject()), b->gameObject().UniquePath());
    }
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> paths;
    for (auto& [order, path] : shown) paths.push_back(std::move(path));
    return paths;
}

std::string ScreenKey(platform::World& world) {
    std::vector<std::string> buttons = ShownButtons(world);
    std::sort(buttons.begin(), buttons.end());
    std::string key = world.activeSceneName() + ":";
    for (const std::string& b : buttons) key += " " + b;
    return key;
}

}  // namespace explore
