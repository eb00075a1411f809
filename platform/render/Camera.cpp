#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {
namespace {
constexpr float kPi = 3.14159265358979323846f;
}

Camera* Camera::main() { return World::Current().FindWithTag<Camera>("MainCamera"); }

float Camera::aspect() const {
    const World& w = gameObject().world();
    return static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight());
}

Vec2 Camera::ViewOffset(Vec2 screen) const {
    const World& w = gameObject().world();
    float nx = 2.0f * screen.x / static_cast<float>(w.screenWidth()) - 1.0f;
    float ny = 2.0f * screen.y / static_cast<float>(w.screenHeight()) - 1.0f;
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kPi / 180.0f);
    return {nx * halfH * aspect(), ny * halfH};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 o = ViewOffset({screen.x, screen.y});
    Vec3 cam = gameObject().position();
    if (orthographic) return {cam.x + o.x, cam.y + o.y, cam.z + screen.z};
    return {cam.x + o.x * screen.z, cam.y + o.y * screen.z, cam.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const World& w = gameObject().world();
    Vec3 cam = gameObject().position();
    Vec3 d = world - cam;
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kPi / 180.0f);
    float depth = d.z;
    float ox = d.x, oy = d.y;
    if (!orthographic) {
        if (depth == 0) return {0, 0, 0};
        ox /= depth;
        oy /= depth;
    }
    float nx = ox / (halfH * aspect());
    float ny = oy / halfH;
    return {(nx + 1.0f) * 0.5f * static_cast<float>(w.screenWidth()), (ny + 1.0f) * 0.5f * static_cast<float>(w.screenHeight()),
            depth};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    Vec2 o = ViewOffset(screen);
    Vec3 cam = gameObject().position();
    if (orthographic) return {{cam.x + o.x, cam.y + o.y, cam.z}, {0, 0, 1}};
    Vec3 d{o.x, o.y, 1};
    float len = d.length();
    return {cam, {d.x / len, d.y / len, d.z / len}};
}

}  // namespace platform
