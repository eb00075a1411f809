// Camera: the main camera. Perspective (looking along +z from its position) or orthographic; converts
// screen points (pixels, origin bottom-left) to world points and makes rays with the pinhole maths. Its aspect
// is the screen's.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/DrawList.h"
#include "platform/core/Math.h"

namespace platform {

// The camera's world-to-screen mapping for one screen size and camera position, worked out once and
// applied to many points (the renderer's frame).
struct ScreenProjection {
    Vec3 cam;
    float halfH = 1, halfW = 1;  // half the view's height and width at distance 1 (or in units)
    float screenW = 1, screenH = 1;
    bool orthographic = false;
    // Inline: the renderer applies it to several points of every sprite.
    Vec3 operator()(Vec3 world) const {
        Vec3 d = world - cam;
        float depth = d.z;
        float ox = d.x, oy = d.y;
        if (!orthographic) {
            if (depth == 0) return {0, 0, 0};
            ox /= depth;
            oy /= depth;
        }
        float nx = ox / halfW;
        float ny = oy / halfH;
        return {(nx + 1.0f) * 0.5f * screenW, (ny + 1.0f) * 0.5f * screenH, depth};
    }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    static constexpr ComponentKinds kKind = kind::Camera;
    using KindOf = Camera;
    Camera() { AddKinds(kKind); }
    float fieldOfView = 60;      // vertical, degrees (perspective)
    bool orthographic = false;
    float orthographicSize = 1.73f;  // half the view height in world units (orthographic)
    Color backgroundColor{0.35f, 0.7f, 0.95f, 1};

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
    }

    // The camera tagged "MainCamera" (the first active one), or null.
    static Camera* main();

    float aspect() const;
    // depth: distance along the view direction (+z) from the camera; negative depths lie behind it.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    ScreenProjection Projection() const;
    Ray ScreenPointToRay(Vec2 screen) const;

    // Half the view's height at distance 1 (perspective) or in units (orthographic). The authored field of view
    // or size is vertical; on a screen narrower than the reference proportions (16:9) the view keeps the
    // reference's width instead, so what is laid out for the reference stays in view on every screen.
    float HalfHeight() const;

private:
    // Offsets of a screen point on the plane at distance 1 (perspective) or in units (orthographic).
    Vec2 ViewOffset(Vec2 screen) const;
};

}  // namespace platform
