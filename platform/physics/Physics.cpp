#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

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

namespace {

// The picture a hit area stands for: the first sprite renderer on its object, when it draws.
const SpriteRenderer* PictureOf(const BoxCollider& b) {
    const auto* sr = b.gameObject().GetComponent<SpriteRenderer>();
    return sr && sr->enabled() && sr->sprite ? sr : nullptr;
}

// A masked picture shows only inside its mask, and its hit area counts only there.
bool ShownAt(const SpriteRenderer* picture, Vec3 point) {
    const SpriteMask* m = picture ? picture->mask.get() : nullptr;
    if (!m || !m->isActiveAndEnabled()) return true;
    const Rect r = m->WorldRect();
    return point.x >= r.x && point.x <= r.x + r.w && point.y >= r.y && point.y <= r.y + r.h;
}

}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) {
    // The nearest hit; between equally near ones, the one whose picture is drawn in front, and between
    // those without pictures, the collider made first.
    std::optional<RaycastHit> best;
    const SpriteRenderer* bestPicture = nullptr;
    for (Component* c : World::Current().Enabled(kind::BoxCollider)) {
        auto* b = static_cast<BoxCollider*>(c);
        Vec3 centre, s;
        b->WorldBox(centre, s);
        auto t = IntersectBox(ray, centre, s);
        if (!t || *t > maxDistance) continue;
        const Vec3 point = ray.origin + ray.direction * *t;
        const SpriteRenderer* picture = PictureOf(*b);
        if (!ShownAt(picture, point)) continue;
        bool better = !best || *t < best->distance;
        if (best && *t == best->distance) {
            if (picture && bestPicture) better = DrawOrderOf(*bestPicture) < DrawOrderOf(*picture);
            else better = !picture && !bestPicture ? b->serial() < best->collider->serial() : picture != nullptr;
        }
        if (better) {
            best = RaycastHit{b, *t, point};
            bestPicture = picture;
        }
    }
    return best;
}

}  // namespace platform
