#include "platform/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/TouchTarget.h"

namespace platform {
namespace {

// A child's layout inside its parent's.
UiLayout ChildLayout(const GameObject& o, const UiLayout& p) {
    const RectTransform& rt = o.rect;
    Rect pr = p.local;
    if (!o.isUI()) return {pr, p.sx, p.sy, p.ox, p.oy, p.canvasAtOrAbove};
    Vec2 aMin{pr.x + pr.w * rt.anchorMin.x, pr.y + pr.h * rt.anchorMin.y};
    Vec2 aMax{pr.x + pr.w * rt.anchorMax.x, pr.y + pr.h * rt.anchorMax.y};
    Vec2 size{aMax.x - aMin.x + rt.size.x, aMax.y - aMin.y + rt.size.y};
    Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                  aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    Rect r{pivotPos.x - size.x * rt.pivot.x, pivotPos.y - size.y * rt.pivot.y, size.x, size.y};
    // Own scale about the pivot, composed onto the parent's mapping.
    const Vec3 s = o.localScale();
    const float ownOx = pivotPos.x * (1 - s.x), ownOy = pivotPos.y * (1 - s.y);
    return {r, p.sx * s.x, p.sy * s.y, p.sx * ownOx + p.ox, p.sy * ownOy + p.oy, p.canvasAtOrAbove};
}

// An object's layout from its parent's (null at the top of the scene). A canvas that is not inside another
// canvas's UI starts a layout of its own, as does an object at the top of the scene: the screen.
UiLayout LayoutFrom(const GameObject& o, const UiLayout* parent) {
    const Canvas* canvas = o.GetComponent<Canvas>();
    const bool canvasAbove = parent && parent->canvasAtOrAbove;
    const GameObject* up = o.parent();
    if ((canvas && (!up || !up->isUI() || !canvasAbove)) || !up) {
        const World& w = o.world();
        const float width = static_cast<float>(w.screenWidth()), height = static_cast<float>(w.screenHeight());
        if (canvas) {
            const float s = canvas->ScaleFactor();
            return {{0, 0, width / s, height / s}, s, s, 0, 0, true};
        }
        return {{0, 0, width, height}, 1, 1, 0, 0, canvasAbove};
    }
    UiLayout l = ChildLayout(o, *parent);
    l.canvasAtOrAbove = canvasAbove || canvas;
    return l;
}

// The layout worked out from the top of the scene down to the object.
UiLayout LayoutOf(const GameObject& o) {
    if (!o.parent()) return LayoutFrom(o, nullptr);
    const UiLayout parent = LayoutOf(*o.parent());
    return LayoutFrom(o, &parent);
}

Rect ScreenRectOf(const UiLayout& l) {
    const Vec2 a{l.local.x * l.sx + l.ox, l.local.y * l.sy + l.oy};
    const Vec2 b{(l.local.x + l.local.w) * l.sx + l.ox, (l.local.y + l.local.h) * l.sy + l.oy};
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The first canvas on each path down from an active object; canvases nested in it belong to it.
void CollectRootCanvases(const GameObject* o, std::vector<Canvas*>& out) {
    if (!o->activeSelf() || o->destroying()) return;
    if (auto* c = o->GetComponent<Canvas>()) {
        out.push_back(c);
        return;
    }
    for (auto* child : o->children()) CollectRootCanvases(child, out);
}

}  // namespace

float Canvas::ScaleFactor() const {
    const World& w = gameObject().world();
    const float key[4] = {static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight()), referenceResolution.x,
                          referenceResolution.y};
    if (std::equal(key, key + 4, scaleFor_)) return scale_;
    std::copy(key, key + 4, scaleFor_);
    float lw = std::log2(static_cast<float>(w.screenWidth()) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(w.screenHeight()) / referenceResolution.y);
    scale_ = std::exp2((lw + lh) * 0.5f);
    return scale_;
}

void Text::SetNumber(long long value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;  // 24 digits fit any value
    std::string_view shown(digits, static_cast<std::size_t>(end - digits));
    if (text != shown) text.assign(shown);
}

void Image::SetNativeSize() {
    if (sprite) gameObject().rect.size = {static_cast<float>(sprite->w), static_cast<float>(sprite->h)};
}

Rect Ui::ScreenRect(const GameObject& object) { return ScreenRectOf(LayoutOf(object)); }

const UiLayoutPass::Entry& UiLayoutPass::Of(const GameObject& o) {
    return memo_.Get(o, [](const GameObject& object, const Entry* parent) {
        Entry e;
        e.layout = LayoutFrom(object, parent ? &parent->layout : nullptr);
        // The topmost canvas on the way down; none counts where an object on the way is being destroyed.
        e.destroying = object.destroying() || (parent && parent->destroying);
        e.rootCanvas = parent && parent->rootCanvas ? parent->rootCanvas : object.GetComponent<Canvas>();
        return e;
    });
}

Rect UiLayoutPass::ScreenRect(const GameObject& o) { return ScreenRectOf(Of(o).layout); }

Canvas* UiLayoutPass::RootCanvas(const GameObject& o) {
    const Entry& e = Of(o);
    return e.destroying ? nullptr : e.rootCanvas;
}

Canvas* Ui::CanvasOf(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

const std::vector<Canvas*>& Ui::RootCanvases(const World& w) {
    static std::vector<Canvas*> canvases;  // reused: the UI is walked every frame
    canvases.clear();
    for (const GameObject* r : w.roots()) {
        if (r->destroying()) continue;
        CollectRootCanvases(r, canvases);
    }
    // Insertion sort: stable, allocation-free, and there are only a few canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    return canvases;
}

void Ui::CanvasGraphics(UiLayoutPass& pass, std::vector<CanvasGraphic>& out) {
    const World& w = pass.world();
    struct Keyed {
        CanvasGraphic entry;
        int canvasOrder;
        std::uint32_t canvasPlace;
        std::uint64_t place;
    };
    static std::vector<Keyed> keyed;  // scratch: holds nothing between calls
    keyed.clear();
    for (Component* c : w.Enabled(kind::Graphic)) {
        // Its root canvas is the topmost one above it; nothing on the way may be being destroyed.
        Canvas* root = pass.RootCanvas(c->gameObject());
        if (!root || !root->enabled()) continue;
        keyed.push_back({{static_cast<Graphic*>(c), root}, root->sortingOrder, w.HierarchyOrder(root->gameObject()), w.HierarchyKey(*c)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
        if (a.canvasPlace != b.canvasPlace) return a.canvasPlace < b.canvasPlace;
        return a.place < b.place;
    });
    out.clear();
    for (const Keyed& k : keyed) out.push_back(k.entry);
}

namespace {
// The ray cast's own layouts, begun on the current world at every call.
UiLayoutPass& RaycastPass() {
    static UiLayoutPass pass;
    pass.Begin(World::Current());
    return pass;
}
}  // namespace

void Ui::RaycastAll(Vec2 p, std::vector<Graphic*>& hits) { RaycastAll(RaycastPass(), p, hits); }

namespace {
std::vector<Ui::CanvasGraphic>& DrawOrder() {
    static std::vector<Ui::CanvasGraphic> drawOrder;  // scratch: holds nothing between calls
    return drawOrder;
}
std::vector<Graphic*>& ButtonHits() {
    static std::vector<Graphic*> hits;  // scratch: holds nothing between calls
    return hits;
}
// The first button on the graphic's object or above it.
Button* OwnerButton(const Graphic& g) {
    for (GameObject* o = &g.gameObject(); o; o = o->parent())
        if (auto* b = o->GetComponent<Button>()) return b;
    return nullptr;
}
bool Usable(const Button* b) { return b && b->isActiveAndEnabled() && b->interactable; }

// A press that reaches no button's picture goes to the nearest button whose touch area (TouchTarget.h) holds
// the point, among those drawn in front of everything under it (a dialog's backdrop keeps the buttons below
// it to their pictures); between equally near ones the one drawn in front. `from` is the place in the draw
// order after the topmost graphic under the point.
Button* NearestTouchArea(UiLayoutPass& pass, const std::vector<Ui::CanvasGraphic>& order, std::size_t from, Vec2 p) {
    const float side = MinTouchSide(static_cast<float>(pass.world().screenHeight()));
    Button* best = nullptr;
    float bestDistance = 0;
    for (std::size_t i = from; i < order.size(); ++i) {
        const Graphic* g = order[i].graphic;
        if (!g->raycastTarget) continue;
        const Rect picture = pass.ScreenRect(g->gameObject());
        if (!TouchArea(picture, side).Contains(p)) continue;
        Button* b = OwnerButton(*g);
        if (!Usable(b)) continue;
        const float distance = DistanceTo(picture, p);
        if (!best || distance <= bestDistance) {
            best = b;
            bestDistance = distance;
        }
    }
    return best;
}
}  // namespace

void Ui::RaycastAll(UiLayoutPass& pass, Vec2 p, std::vector<Graphic*>& hits) {
    std::vector<CanvasGraphic>& drawOrder = DrawOrder();
    CanvasGraphics(pass, drawOrder);
    hits.clear();
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (pass.ScreenRect(g->gameObject()).Contains(p)) hits.push_back(g);
    }
}

Button* Ui::ButtonAt(Vec2 p) { return ButtonAt(RaycastPass(), p); }

Button* Ui::ButtonAt(UiLayoutPass& pass, Vec2 p) {
    std::vector<Graphic*>& hits = ButtonHits();
    RaycastAll(pass, p, hits);
    std::size_t from = 0;
    if (!hits.empty()) {
        // A picture of a button under the point takes the press (a disabled one swallows it).
        if (Button* b = OwnerButton(*hits.front())) return Usable(b) ? b : nullptr;
        const std::vector<CanvasGraphic>& order = DrawOrder();
        while (from < order.size() && order[from].graphic != hits.front()) ++from;
        ++from;
    }
    return NearestTouchArea(pass, DrawOrder(), from, p);
}

std::vector<Graphic*> Ui::RaycastAll(Vec2 p) {
    std::vector<Graphic*> hits;
    RaycastAll(p, hits);
    return hits;
}

GameObject* Ui::selected() { return World::Current().ui.selected.get(); }
void Ui::SetSelected(GameObject* object) { World::Current().ui.selected = object ? object->ref() : Ref<GameObject>{}; }

void HorizontalLayout::Arrange() {
    float total = 0;
    int shown = 0;
    for (const GameObject* child : gameObject().children())
        if (child->activeSelf() && !child->destroying() && child->isUI()) {
            total += child->rect.size.x;
            ++shown;
        }
    if (shown == 0) return;
    float left = -(total + spacing * static_cast<float>(shown - 1)) * 0.5f;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf() || child->destroying() || !child->isUI()) continue;
        RectTransform& r = child->rect;
        r.anchoredPosition.x = left + r.size.x * r.pivot.x;
        left += r.size.x + spacing;
    }
}

void PopIn::Awake() { rest_ = gameObject().localScale(); }

void PopIn::OnEnable() {
    startedAt_ = Time::realtimeSinceStartup();
    running_ = true;
    gameObject().SetLocalScale({rest_.x * from, rest_.y * from, rest_.z});
}

void PopIn::Update() {
    if (!running_) return;
    const float t = duration > 0 ? static_cast<float>(Time::realtimeSinceStartup() - startedAt_) / duration : 1.0f;
    if (t >= 1) {
        gameObject().SetLocalScale(rest_);
        running_ = false;
        return;
    }
    // Ease out with a little overshoot ("back" easing), from `from` to 1.
    constexpr float kOvershoot = 1.6f;
    const float u = t - 1;
    const float eased = 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    const float k = from + (1 - from) * eased;
    gameObject().SetLocalScale({rest_.x * k, rest_.y * k, rest_.z});
}

}  // namespace platform
