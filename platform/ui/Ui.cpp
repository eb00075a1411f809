#include "platform/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// Maps a canvas-unit rectangle of an object's parent space to screen pixels.
struct Xf {
    float sx = 1, sy = 1, ox = 0, oy = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + ox, p.y * sy + oy}; }
};

struct Layout {
    Rect local;  // canvas units, in the parent's unscaled space
    Xf xf;       // from this object's unscaled space to screen pixels
};

// The layout an object's chain starts from: a canvas that is not inside another canvas's UI, or the
// screen at the top of the scene.
bool StartsLayout(const GameObject& o, const Canvas* canvas, bool canvasAbove) {
    return (canvas && (!o.parent() || !o.parent()->isUI() || !canvasAbove)) || !o.parent();
}

Layout StartLayout(const GameObject& o, const Canvas* canvas) {
    const World& w = o.world();
    if (canvas) {
        float s = canvas->ScaleFactor();
        return {{0, 0, static_cast<float>(w.screenWidth()) / s, static_cast<float>(w.screenHeight()) / s}, {s, s, 0, 0}};
    }
    return {{0, 0, static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())}, {}};
}

// A child's layout inside its parent's.
Layout ChildLayout(const GameObject& o, const Layout& p) {
    const RectTransform& rt = o.rect;
    Rect pr = p.local;
    if (!o.isUI()) return {pr, p.xf};
    Vec2 aMin{pr.x + pr.w * rt.anchorMin.x, pr.y + pr.h * rt.anchorMin.y};
    Vec2 aMax{pr.x + pr.w * rt.anchorMax.x, pr.y + pr.h * rt.anchorMax.y};
    Vec2 size{aMax.x - aMin.x + rt.size.x, aMax.y - aMin.y + rt.size.y};
    Vec2 pivotPos{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                  aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    Rect r{pivotPos.x - size.x * rt.pivot.x, pivotPos.y - size.y * rt.pivot.y, size.x, size.y};
    // Own scale about the pivot, composed onto the parent's mapping.
    Xf own{o.localScale.x, o.localScale.y, pivotPos.x * (1 - o.localScale.x), pivotPos.y * (1 - o.localScale.y)};
    Xf xf{p.xf.sx * own.sx, p.xf.sy * own.sy, p.xf.sx * own.ox + p.xf.ox, p.xf.sy * own.oy + p.xf.oy};
    return {r, xf};
}

// From the nearest object up the chain that starts a layout, down to the object.
Layout LayoutOf(const GameObject& o) {
    struct Link {
        const GameObject* object;
        const Canvas* canvas;
        bool canvasAbove;  // a canvas on an object above this one
    };
    static std::vector<Link> chain;  // scratch: holds nothing between calls
    chain.clear();
    for (const GameObject* x = &o; x; x = x->parent()) chain.push_back({x, x->GetComponent<Canvas>(), false});
    bool seen = false;
    for (std::size_t i = chain.size(); i-- > 0;) {
        chain[i].canvasAbove = seen;
        seen = seen || chain[i].canvas;
    }
    std::size_t start = 0;
    while (!StartsLayout(*chain[start].object, chain[start].canvas, chain[start].canvasAbove)) ++start;
    Layout l = StartLayout(*chain[start].object, chain[start].canvas);
    for (std::size_t i = start; i-- > 0;) l = ChildLayout(*chain[i].object, l);
    return l;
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

Rect Ui::ScreenRect(const GameObject& object) {
    Layout l = LayoutOf(object);
    Vec2 a = l.xf.Apply({l.local.x, l.local.y});
    Vec2 b = l.xf.Apply({l.local.x + l.local.w, l.local.y + l.local.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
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

void Ui::CanvasGraphics(const World& w, std::vector<CanvasGraphic>& out) {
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
        Canvas* root = nullptr;
        bool destroying = false;
        for (const GameObject* o = &c->gameObject(); o && !destroying; o = o->parent()) {
            destroying = o->destroying();
            if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
        }
        if (destroying || !root || !root->enabled()) continue;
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

void Ui::RaycastAll(Vec2 p, std::vector<Graphic*>& hits) {
    static std::vector<CanvasGraphic> drawOrder;  // scratch: holds nothing between calls
    CanvasGraphics(World::Current(), drawOrder);
    hits.clear();
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget) continue;
        if (ScreenRect(g->gameObject()).Contains(p)) hits.push_back(g);
    }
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

void PopIn::Awake() { rest_ = gameObject().localScale; }

void PopIn::OnEnable() {
    startedAt_ = Time::realtimeSinceStartup();
    running_ = true;
    gameObject().localScale = {rest_.x * from, rest_.y * from, rest_.z};
}

void PopIn::Update() {
    if (!running_) return;
    const float t = duration > 0 ? static_cast<float>(Time::realtimeSinceStartup() - startedAt_) / duration : 1.0f;
    if (t >= 1) {
        gameObject().localScale = rest_;
        running_ = false;
        return;
    }
    // Ease out with a little overshoot ("back" easing), from `from` to 1.
    constexpr float kOvershoot = 1.6f;
    const float u = t - 1;
    const float eased = 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
    const float k = from + (1 - from) * eased;
    gameObject().localScale = {rest_.x * k, rest_.y * k, rest_.z};
}

}  // namespace platform
