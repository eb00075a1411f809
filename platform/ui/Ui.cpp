#include "platform/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/ScreenFrame.h"
#include "platform/ui/TouchTarget.h"

namespace platform {
namespace {

// One axis of a child's bleed: a stretched child's edge that lies on the parent's edge moves out to the
// parent's bleed edge; anything else keeps its own span.
void BleedAxis(float aMin, float aMax, float lo, float len, float parentLo, float parentLen, float parentBleedLo,
               float parentBleedLen, float& outLo, float& outLen) {
    constexpr float kOnEdge = 0.01f;  // reference units
    float from = lo, to = lo + len;
    if (aMin == 0 && aMax == 1) {  // only where the parent has a margin, so a frame that fills the screen moves nothing
        const float parentHi = parentLo + parentLen, parentBleedHi = parentBleedLo + parentBleedLen;
        if (parentBleedLo != parentLo && std::fabs(from - parentLo) < kOnEdge) from = parentBleedLo;
        if (parentBleedHi != parentHi && std::fabs(to - parentHi) < kOnEdge) to = parentBleedHi;
    }
    outLo = from;
    outLen = to - from;
}

Rect Bleed(const RectTransform& rt, Rect r, const UiLayout& p) {
    Rect b = r;
    BleedAxis(rt.anchorMin.x, rt.anchorMax.x, r.x, r.w, p.local.x, p.local.w, p.bleed.x, p.bleed.w, b.x, b.w);
    BleedAxis(rt.anchorMin.y, rt.anchorMax.y, r.y, r.h, p.local.y, p.local.h, p.bleed.y, p.bleed.h, b.y, b.h);
    return b;
}

// A child's layout inside its parent's.
UiLayout ChildLayout(const GameObject& o, const UiLayout& p) {
    const RectTransform& rt = o.rect;
    Rect pr = p.local;
    if (!o.isUI()) return {pr, p.sx, p.sy, p.ox, p.oy, p.canvasAtOrAbove, p.bleed};
    Vec2 aMin{pr.x + pr.w * rt.anchorMin.x, pr.y + pr.h * rt.anchorMin.y};
    Vec2 aMax{pr.x + pr.w * rt.anchorMax.x, pr.y + pr.h * rt.anchorMax.y};
    Vec2 size{aMax.x - aMin.x + rt.size.x, aMax.y - aMin.y + rt.size.y};
    Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                  aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    Rect r{pivotPos.x - size.x * rt.pivot.x, pivotPos.y - size.y * rt.pivot.y, size.x, size.y};
    // Own scale about the pivot, composed onto the parent's mapping.
    const Vec3 s = o.localScale();
    const float ownOx = pivotPos.x * (1 - s.x), ownOy = pivotPos.y * (1 - s.y);
    return {r, p.sx * s.x, p.sy * s.y, p.sx * ownOx + p.ox, p.sy * ownOy + p.oy, p.canvasAtOrAbove, Bleed(rt, r, p)};
}

// An object's layout from its parent's (null at the top of the scene). A canvas that is not inside another
// canvas's UI starts a layout of its own, as does an object at the top of the scene: the screen.
UiLayout LayoutFrom(const GameObject& o, const UiLayout* parent) {
    const Canvas* canvas = o.GetComponent<Canvas>();
    const bool canvasAbove = parent && parent->canvasAtOrAbove;
    const GameObject* up = o.parent();
    if ((canvas && (!up || !up->isUI() || !canvasAbove)) || !up) {
        const World& w = o.world();
        const float width = static_cast<float>(w.screen().width()), height = static_cast<float>(w.screen().height());
        if (canvas) {
            const float s = canvas->ScaleFactor();
            const Rect f = canvas->Frame();
            return {{f.x / s, f.y / s, f.w / s, f.h / s}, s, s, 0, 0, true, {0, 0, width / s, height / s}};
        }
        return {{0, 0, width, height}, 1, 1, 0, 0, canvasAbove, {0, 0, width, height}};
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
    const Rect& r = l.bleed;
    const Vec2 a{r.x * l.sx + l.ox, r.y * l.sy + l.oy};
    const Vec2 b{(r.x + r.w) * l.sx + l.ox, (r.y + r.h) * l.sy + l.oy};
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace

void Canvas::Refit() const {
    const Rect safe = gameObject().world().screen().safeRect();
    const float key[6] = {safe.x, safe.y, safe.w, safe.h, referenceResolution.x, referenceResolution.y};
    if (std::equal(key, key + 6, fitFor_)) return;
    std::copy(key, key + 6, fitFor_);
    frame_ = FitReference(safe, referenceResolution);
    const bool sized = referenceResolution.x > 0 && referenceResolution.y > 0;
    scale_ = sized ? std::min(frame_.w / referenceResolution.x, frame_.h / referenceResolution.y) : 1.0f;
    if (!(scale_ > 0)) scale_ = 1;
}

float Canvas::ScaleFactor() const {
    Refit();
    return scale_;
}

Rect Canvas::Frame() const {
    Refit();
    return frame_;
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
        Canvas* own = object.GetComponent<Canvas>();
        e.rootCanvas = parent && parent->rootCanvas ? parent->rootCanvas : own;
        e.sortingCanvas = own && (own == e.rootCanvas || own->overrideSorting) ? own : parent ? parent->sortingCanvas : nullptr;
        return e;
    });
}

Rect UiLayoutPass::ScreenRect(const GameObject& o) { return ScreenRectOf(Of(o).layout); }

UiLayoutPass::Canvases UiLayoutPass::CanvasesOf(const GameObject& o) {
    const Entry& e = Of(o);
    if (e.destroying) return {nullptr, nullptr};
    return {e.rootCanvas, e.sortingCanvas};
}

Canvas* Ui::CanvasOf(const GameObject& object) { return object.GetComponentInParent<Canvas>(); }

void Ui::CanvasGraphics(UiLayoutPass& pass, std::vector<CanvasGraphic>& out) {
    const World& w = pass.world();
    std::vector<UiLayoutPass::KeyedGraphic>& keyed = pass.keyed_;
    keyed.clear();
    for (Component* c : w.Enabled(kind::Graphic)) {
        // Its root canvas is the topmost one above it; nothing on the way may be being destroyed.
        const auto [root, layer] = pass.CanvasesOf(c->gameObject());
        if (!root || !root->enabled()) continue;
        if (!layer->enabled()) continue;
        keyed.push_back({{static_cast<Graphic*>(c), root, layer}, layer->sortingOrder, w.HierarchyOrder(layer->gameObject()),
                         w.HierarchyKey(*c)});
    }
    std::sort(keyed.begin(), keyed.end(), [](const UiLayoutPass::KeyedGraphic& a, const UiLayoutPass::KeyedGraphic& b) {
        if (a.canvasOrder != b.canvasOrder) return a.canvasOrder < b.canvasOrder;
        if (a.canvasPlace != b.canvasPlace) return a.canvasPlace < b.canvasPlace;
        return a.place < b.place;
    });
    out.clear();
    for (const UiLayoutPass::KeyedGraphic& k : keyed) out.push_back(k.entry);
}

namespace {
// The layouts of the ray casts that come without a pass of their own, kept by their world.
struct RaycastLayouts : UiLayoutPass {};
UiLayoutPass& RaycastPass() {
    World& world = World::Current();
    UiLayoutPass& pass = world.Kept<RaycastLayouts>();
    pass.Begin(world);
    return pass;
}
}  // namespace

void Ui::RaycastAll(Vec2 p, std::vector<Graphic*>& hits) { RaycastAll(RaycastPass(), p, hits); }

namespace {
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
    const float side = MinTouchSide(static_cast<float>(pass.world().screen().height()));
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
    std::vector<CanvasGraphic>& drawOrder = pass.drawOrder_;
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
    std::vector<Graphic*>& hits = pass.hits_;
    RaycastAll(pass, p, hits);
    const std::vector<CanvasGraphic>& order = pass.drawOrder_;
    std::size_t from = 0;
    if (!hits.empty()) {
        // A picture of a button under the point takes the press (a disabled one swallows it).
        if (Button* b = OwnerButton(*hits.front())) return Usable(b) ? b : nullptr;
        while (from < order.size() && order[from].graphic != hits.front()) ++from;
        ++from;
    }
    return NearestTouchArea(pass, order, from, p);
}

std::vector<Graphic*> Ui::RaycastAll(Vec2 p) {
    std::vector<Graphic*> hits;
    RaycastAll(p, hits);
    return hits;
}

GameObject* Ui::selected() { return World::Current().ui().selected.get(); }
void Ui::SetSelected(GameObject* object) { World::Current().ui().selected = object ? object->ref() : Ref<GameObject>{}; }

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
