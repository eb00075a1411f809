#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

void BoxCollider::WorldBox(Vec3& worldCenter, Vec3& worldSize) const {
    Vec3 s = gameObject().lossyScale();
    worldCenter = gameObject().TransformPoint(center);
    worldSize = {std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)};
}

std::optional<float> Physics::IntersectBox(const Ray& ray, Vec3 c, Vec3 size) {
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float lo[3] = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.z - size.z * 0.5f};
    const float hi[3] = {c.x + size.x * 0.5f, c.y + size.y * 0.5f, c.z + size.z * 0.5f};
    float tmin = 0, tmax = INFINITY;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            // Parallel to this slab: inside it or never (a zero-thick slab counts its own plane as inside).
            if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        // With lo == hi both are the plane crossing; the interval shrinks to that one distance.
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    // The nearest hit; between equally near ones, the collider made first.
    std::optional<RaycastHit> best;
    for (Component* c : World::Current().Enabled(kind::BoxCollider)) {
        auto* b = static_cast<BoxCollider*>(c);
        Vec3 centre, s;
        b->WorldBox(centre, s);
        auto t = IntersectBox(ray, centre, s);
        if (!t || *t > maxDistance) continue;
        if (!best || *t < best->distance || (*t == best->distance && b->serial() < best->collider->serial()))
            best = RaycastHit{b, *t, ray.origin + ray.direction * *t};
    }
    return best;
}

}  // namespace platform
