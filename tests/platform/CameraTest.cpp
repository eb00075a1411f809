// Tests of the camera: screen points to world points (and back) and screen rays, perspective and
// orthographic, with the screen origin at the bottom-left in pixels.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

// Checks the camera's mappings against points worked out by hand from its position, the view's
// half extents and the depth. The fixture's camera stands at z = -3 looking along +z, so depth 3
// lands on the plane z = 0. Perspective half extents grow with depth, while orthographic ones stay
// fixed. Most cases map a screen point to the world, and several are then mapped back to show that
// the two directions agree.
constexpr float kTan30 = 0.57735027f;       // half the view height at distance 1 for a 60 degree view
// Width is height times the aspect ratio: 0.57735 * 16 / 9 is about 1.0264.
constexpr float kWide = kTan30 * 16.0f / 9;  // half the view width at distance 1 on a 16:9 screen

// The default tolerance suits world units. Comparisons in pixels pass a wider one, since their
// values run into the thousands and float rounding grows with them.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public EngineFixture {
protected:
    CameraTest() {
        object = world.CreateObject("Main Camera");
        object->tag = "MainCamera";
        object->SetLocalPosition({0, 0, -3});
        camera = object->AddComponent<Camera>();
    }
    GameObject* object;
    Camera* camera;
};

TEST_F(CameraTest, PerspectiveScreenPointsMapThroughThePinhole) {
    struct Case {
        // In screen, x and y are pixels and z is the distance in front of the camera in world
        // units.
        Vec3 screen, world;
    };
    // For {480, 810, 6}, x is half way from the centre to the left edge and y half way to the top,
    // giving -0.5 and 0.5 of the half extents at depth 6. The world z is -3 + 6 = 3.
    const Case cases[] = {
        {{960, 540, 3}, {0, 0, 0}},  // the screen centre at depth 3 is the world origin
        {{1920, 1080, 3}, {3 * kWide, 3 * kTan30, 0}},
        {{0, 0, 3}, {-3 * kWide, -3 * kTan30, 0}},
        {{480, 810, 6}, {-0.5f * kWide * 6, 0.5f * kTan30 * 6, 3}},
        {{1920, 1080, -3}, {-3 * kWide, -3 * kTan30, -6}},  // behind the camera the picture is mirrored
        {{1440, 270, 0}, {0, 0, -3}},                       // depth 0 is the camera itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << "," << c.screen.y << " depth " << c.screen.z);
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        // At depth 0 every pixel gives the camera's own position, so no pixel can be recovered
        // from it.
        if (c.screen.z != 0) ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
}

TEST_F(CameraTest, MappingFollowsTheScreenShapeAndTheCamerasWorldPosition) {
    // The field of view is vertical down to 16:9; a narrower screen keeps the 16:9 view's width and sees more
    // height, so what lies in the 16:9 view is in view on every screen.
    struct Shape {
        int w, h;
        float halfW, halfH;  // of the view on the plane 3 units ahead
    };
    const Shape shapes[] = {
        {2520, 1080, 3 * kTan30 * 21 / 9, 3 * kTan30},  // 21:9
        {2340, 1080, 3 * kTan30 * 19.5f / 9, 3 * kTan30},  // 19.5:9
        {1920, 1080, 3 * kWide, 3 * kTan30},
        {1728, 1080, 3 * kWide, 3 * kWide * 10 / 16},  // 16:10
        {1440, 1080, 3 * kWide, 3 * kWide * 3 / 4},    // 4:3
        {1080, 1080, 3 * kWide, 3 * kWide},
        {1080, 1920, 3 * kWide, 3 * kWide * 16 / 9},  // portrait
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        world.screen().SetSize(s.w, s.h);
        const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
        ExpectNear(camera->ScreenToWorldPoint({w, h, 3}), {s.halfW, s.halfH, 0});
        ExpectNear(camera->WorldToScreenPoint({-s.halfW, -s.halfH, 0}), {0, 0, 3}, 1e-2f);
        const Ray r = camera->ScreenPointToRay({w, 0});
        ExpectNear(r.origin + r.direction * (3 / r.direction.z), {s.halfW, -s.halfH, 0});
    }
    world.screen().SetSize(1920, 1080);

    GameObject* rig = world.CreateObject("Rig");
    rig->SetLocalPosition({1, 2, 0});
    object->SetParent(rig, false);
    object->SetLocalPosition({0, 0, -5});
    ExpectNear(camera->ScreenToWorldPoint({960, 540, 5}), {1, 2, 0});
    ExpectNear(camera->ScreenToWorldPoint({1920, 540, 5}), {1 + 5 * kWide, 2, 0});
    ExpectNear(camera->WorldToScreenPoint({1, 2 + 5 * kTan30, 0}), {960, 1080, 5}, 1e-2f);
}

TEST_F(CameraTest, PerspectiveRaysStartAtTheCameraAndPassThroughTheScreenPoint) {
    Ray centre = camera->ScreenPointToRay({960, 540});
    ExpectNear(centre.origin, {0, 0, -3});
    ExpectNear(centre.direction, {0, 0, 1});

    for (Vec2 p : {Vec2{1920, 1080}, Vec2{0, 540}, Vec2{300, 900}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Ray r = camera->ScreenPointToRay(p);
        ExpectNear(r.origin, {0, 0, -3});
        EXPECT_NEAR(r.direction.length(), 1.0f, 1e-5f);
        ASSERT_GT(r.direction.z, 0);
        // The direction has length 1, so its z part tells how fast depth grows along the ray. The
        // assertion above keeps this from dividing by zero.
        float t = 3 / r.direction.z;  // distance to the plane z = 0
        ExpectNear(r.origin + r.direction * t, camera->ScreenToWorldPoint({p.x, p.y, 3}));
    }
}

TEST_F(CameraTest, OrthographicMapsWithoutPerspective) {
    camera->orthographic = true;
    camera->orthographicSize = 2;
    object->SetLocalPosition({1, 0, -10});
    ExpectNear(camera->ScreenToWorldPoint({960, 540, 4}), {1, 0, -6});
    ExpectNear(camera->ScreenToWorldPoint({1920, 1080, 4}), {1 + 2 * 16.0f / 9, 2, -6});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 40}), {1 - 2 * 16.0f / 9, -2, 30});  // depth does not widen the view
    ExpectNear(camera->WorldToScreenPoint({1, 2, 7}), {960, 1080, 17}, 1e-2f);
    world.screen().SetSize(1440, 1080);  // 4:3 keeps the 16:9 width
    ExpectNear(camera->ScreenToWorldPoint({1440, 1080, 4}), {1 + 2 * 16.0f / 9, 2 * 16.0f / 9 * 3 / 4, -6});
    world.screen().SetSize(1920, 1080);

    Ray r = camera->ScreenPointToRay({1920, 0});
    ExpectNear(r.origin, {1 + 2 * 16.0f / 9, -2, -10});
    ExpectNear(r.direction, {0, 0, 1});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), camera);
    GameObject* untagged = world.CreateObject("Other");
    untagged->AddComponent<Camera>();
    GameObject* spare = world.CreateObject("Spare");
    spare->tag = "MainCamera";
    auto* second = spare->AddComponent<Camera>();

    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    camera->SetEnabled(true);
    object->SetActive(false);
    // The untagged camera is still enabled and active here, so the tag is what rules it out.
    EXPECT_EQ(Camera::main(), second);
    spare->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
