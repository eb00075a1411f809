/*
 * Turns screen pixels into world points or rays and back, for a camera looking along +z.
 * HalfHeight decides how much is visible; ViewOffset and Projection both build on it and on the
 * aspect, so the two directions agree. Perspective offsets are for distance 1 and get scaled by
 * depth, while orthographic ones are already world units. Position and screen size are read afresh
 * on each call, so a ScreenProjection goes stale when either changes.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

// The first active object tagged "MainCamera" whose camera is enabled: among the enabled cameras, the
// one on the earliest made object.
Camera* Camera::main() {
    const World& w = World::Current();
    Camera* best = nullptr;
    for (Component* c : w.Enabled(kind::Camera)) {
        const GameObject& o = c->gameObject();
        // The GetComponent test skips a camera that is not the one its object returns for that
        // type.
        if (o.destroying() || o.tag != "MainCamera" || o.GetComponent<Camera>() != c) continue;
        if (!best || o.serial() < best->gameObject().serial()) best = static_cast<Camera*>(c);
    }
    return best;
}

float Camera::aspect() const {
    const World& w = gameObject().world();
    return static_cast<float>(w.screen().width()) / static_cast<float>(w.screen().height());
}

float Camera::HalfHeight() const {
    const float authored = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kPi / 180.0f);
    // A screen narrower than the reference sees the reference's full width, and more height instead.
    constexpr float kReferenceAspect = static_cast<float>(kScreenWidth) / static_cast<float>(kScreenHeight);
    const float a = aspect();
    // On a square screen with a 16:9 reference, an authored 1.73 becomes 1.73 x 1.778, about 3.08.
    return a < kReferenceAspect ? authored * (kReferenceAspect / a) : authored;
}

Vec2 Camera::ViewOffset(Vec2 screen) const {
    const World& w = gameObject().world();
    // Maps pixel 0 to -1 and the full width to +1.
    float nx = 2.0f * screen.x / static_cast<float>(w.screen().width()) - 1.0f;
    float ny = 2.0f * screen.y / static_cast<float>(w.screen().height()) - 1.0f;
    float halfH = HalfHeight();
    return {nx * halfH * aspect(), ny * halfH};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 o = ViewOffset({screen.x, screen.y});
    Vec3 cam = gameObject().position();
    if (orthographic) return {cam.x + o.x, cam.y + o.y, cam.z + screen.z};
    return {cam.x + o.x * screen.z, cam.y + o.y * screen.z, cam.z + screen.z};
}

ScreenProjection Camera::Projection() const {
    const World& w = gameObject().world();
    ScreenProjection p;
    p.cam = gameObject().position();
    p.halfH = HalfHeight();
    p.halfW = p.halfH * aspect();
    p.screenW = static_cast<float>(w.screen().width());
    p.screenH = static_cast<float>(w.screen().height());
    p.orthographic = orthographic;
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return Projection()(world); }

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec2 o = ViewOffset(screen);
    Vec3 cam = gameObject().position();
    if (orthographic) return {{cam.x + o.x, cam.y + o.y, cam.z}, {0, 0, 1}};
    Vec3 d{o.x, o.y, 1};
    float len = d.length();
    return {cam, {d.x / len, d.y / len, d.z / len}};
}

}  // namespace platform
