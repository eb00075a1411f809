/*
 * Works out world rectangles for sprites and masks, and the sort key of a sprite; for that key
 * DrawOrderOf climbs the parents to the nearest enabled group and passes it to DrawOrderIn.
 */
#include "platform/render/SpriteRenderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) {
        Vec3 p = gameObject().position();
        return {p.x, p.y, 0, 0};
    }
    return WorldBoundsAt(gameObject().position(), gameObject().lossyScale());
}

Rect SpriteMask::WorldRect() const {
    Vec3 s = gameObject().lossyScale();
    Vec3 c = gameObject().TransformPoint({center.x, center.y, 0});
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

DrawOrder DrawOrderIn(const Component& c, const SortingGroup* group, int ownOrder, bool overUi) {
    const World& world = c.world();
    const std::uint64_t sequence = world.HierarchyKey(c);
    // Adding 1 keeps a group whose hierarchy key is 0 apart from ungrouped entries, which carry 0.
    // Group order 5 and own order 2 give primary 5, secondary 2; ungrouped, primary 2, secondary
    // 0.
    if (group) return {overUi, group->sortingOrder, world.HierarchyKey(*group) + 1, ownOrder, sequence};
    return {overUi, ownOrder, 0, 0, sequence};
}

const SortingGroup* SortingGroupOf(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (auto* g = p->GetComponent<SortingGroup>(); g && g->enabled()) return g;
    return nullptr;
}

DrawOrder DrawOrderOf(const SpriteRenderer& r) {
    return DrawOrderIn(r, SortingGroupOf(r.gameObject()), r.sortingOrder, r.overUi);
}

}  // namespace platform
