// Physics: box hit areas and the nearest-hit ray test. A box of zero depth is a rectangle on its plane; a box
// on a sprite is hit only where the sprite shows.
#pragma once
#include <optional>

#include "platform/render/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class BoxCollider : public Component {
public:
    static constexpr ComponentKinds kKind = kind::BoxCollider;
    using KindOf = BoxCollider;
    BoxCollider() { AddKinds(kKind); }
    Vec3 center{0, 0, 0};  // local units
    Vec3 size{1, 1, 0};    // local units; any component may be 0
    template <class V>
    void Reflect(V& v) {
        v("center", center);
        v("size", size);
    }
    // World-space box: centre and size after the object's position and scale (no rotation).
    void WorldBox(Vec3& worldCenter, Vec3& worldSize) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    float distance = 0;
    Vec3 point;
};

class Physics {
public:
    // The nearest box hit by the ray within maxDistance, among enabled boxes on active objects. A box on an
    // object whose first sprite renderer draws stands for that picture: where a mask clips the picture the
    // box is not hit, and between equally near boxes the picture drawn in front wins (a box with a picture
    // over one without; between boxes without, the one made first).
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY);
    // The slab test for one axis-aligned box: the entry distance when the ray meets it.
    static std::optional<float> IntersectBox(const Ray& ray, Vec3 center, Vec3 size);
};

}  // namespace platform
