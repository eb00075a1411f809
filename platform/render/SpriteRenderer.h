// SpriteRenderer, SortingGroup and SpriteMask: world-space sprites, their draw order and a rectangular clip.
#pragma once
#include <cmath>
#include <compare>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/DrawList.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace platform {

// Clips the sprite renderers that refer to it to a rectangle of its own object's local space.
class SpriteMask : public Component {
public:
    static constexpr ComponentKinds kKind = kind::SpriteMask;
    using KindOf = SpriteMask;
    SpriteMask() { AddKinds(kKind); }
    Vec2 center{0, 0};
    Vec2 size{1, 1};
    template <class V>
    void Reflect(V& v) {
        v("center", center);
        v("size", size);
    }
    Rect WorldRect() const;
};

class SpriteRenderer : public Component {
public:
    static constexpr ComponentKinds kKind = kind::SpriteRenderer;
    using KindOf = SpriteRenderer;
    SpriteRenderer() { AddKinds(kKind); }
    Sprite sprite = nullptr;
    Color color;
    int sortingOrder = 0;       // within its sorting group, or among the ungrouped renderers
    bool flipX = false;
    Ref<SpriteMask> mask;       // when set, only the part inside the mask's rectangle is drawn
    bool overUi = false;        // drawn after the UI, over it (a pickup flying up over the HUD)

    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("sortingOrder", sortingOrder);
        v("flipX", flipX);
        v("mask", mask);
        v("overUi", overUi);
    }

    // The sprite's world rectangle: its size in units around its pivot, times the world scale.
    // Empty (zero size at the object's position) without a sprite.
    Rect WorldBounds() const;
    // The same for the object's world position and scale, when the caller has them already. Inline: the
    // renderer asks it of every sprite every frame.
    Rect WorldBoundsAt(Vec3 p, Vec3 s) const {
        if (!sprite) return {p.x, p.y, 0, 0};
        const float w = sprite->unitWidth() * std::fabs(s.x);
        const float h = sprite->unitHeight() * std::fabs(s.y);
        const float px = flipX ? 1.0f - sprite->pivotX : sprite->pivotX;
        return {p.x - w * px, p.y - h * sprite->pivotY, w, h};
    }
};

// Draws every renderer of its hierarchy together, at its own sorting order.
class SortingGroup : public Component {
public:
    static constexpr ComponentKinds kKind = kind::SortingGroup;
    using KindOf = SortingGroup;
    SortingGroup() { AddKinds(kKind); }
    int sortingOrder = 0;
    template <class V>
    void Reflect(V& v) {
        v("sortingOrder", sortingOrder);
    }
};

// Where a sprite comes in the drawing of the world; a later one is drawn over an earlier one. Those drawn
// over the UI come last; then come the sorting group's order (a renderer's own outside a group), the group
// itself (its renderers stay together), the order within the group and the hierarchy order.
struct DrawOrder {
    bool overUi = false;
    int primary = 0;
    std::uint64_t group = 0;  // identifies the sorting group (0: none)
    int secondary = 0;
    std::uint64_t sequence = 0;  // hierarchy order
    auto operator<=>(const DrawOrder&) const = default;
};
// The order of component c (a renderer or a particle system) of own order ownOrder in sorting group group
// (null: none), for a caller that knows the group already.
DrawOrder DrawOrderIn(const Component& c, const SortingGroup* group, int ownOrder, bool overUi);
// The nearest enabled sorting group on the object or above it (the first one an object has counts).
const SortingGroup* SortingGroupOf(const GameObject& o);
// A renderer's place in the drawing.
DrawOrder DrawOrderOf(const SpriteRenderer& r);

}  // namespace platform
