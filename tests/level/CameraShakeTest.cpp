// Tests of the camera shake on a small hand-built world: offsets, duration in real time, and the rest
// position it returns to.
#include "level/CameraShake.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Frame.h"
#include "platform/render/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

using platform::Vec3;

// Runs a world that holds little more than a camera and a shake component, and measures the shake
// by counting frames. Each step has the same length, so a duration in seconds converts directly
// into a number of frames. Tests start a shake, check that the offset stays within its amount, and
// wait until the camera is exactly at the expected rest position. The fixture keeps plain pointers
// to objects created in its world.
class CameraShakeTest : public ::testing::Test {
protected:
    // 1/64 is exact in binary, so adding up frame times brings no rounding error into the frame
    // counts.
    static constexpr double kDt = 1.0 / 64.0;
    CameraShakeTest() {
        world.MakeCurrent();
        // A fixed seed makes the random offsets the same on every run.
        platform::Random::Seed(99);
        camera = world.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->SetLocalPosition(kRest);
        camera->AddComponent<platform::Camera>();
        shake = world.CreateObject("Dynamite")->AddComponent<CameraShake>();
        Step(3);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) platform::RunFrame(world, platform::RawInput{}, kDt);
    }
    // Steps until the camera is back at `rest`; the number of frames that took, or -1.
    int FramesUntilAt(Vec3 rest, float amount) {
        // 200 frames are 3.125 s, well beyond the longest shake of one second, so a camera that
        // does not come back ends the loop instead of hanging the test.
        for (int frames = 0; frames < 200; ++frames) {
            // Equality is exact on purpose: the shake must restore the position itself, not come
            // close to it. A camera already at rest gives 0.
            if (camera->localPosition() == rest) return frames;
            EXPECT_LE((camera->localPosition() - rest).length(), amount * (1 + 1e-6f));
            Step();
        }
        return -1;
    }
    // No coordinate is zero, so a camera sent back to the origin would not pass for one at rest.
    static constexpr Vec3 kRest{0.25f, -0.5f, -3};
    platform::World world;
    platform::GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakesWithinTheAmountForTheDurationOfRealTimeAndEndsExactlyAtRest) {
    struct Case {
        float duration, amount;
        float timeScale;
    };
    // The last case freezes game time and still expects a full second of shaking, which shows that
    // the duration runs on real time.
    for (const Case c : {Case{1, 0.1f, 1}, Case{0.5f, 0.3f, 1}, Case{1, 0.1f, 0}}) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " at time scale " + std::to_string(c.timeScale));
        platform::Time::SetTimeScale(c.timeScale);
        shake->Shake(c.duration, c.amount);
        EXPECT_NE(camera->localPosition(), kRest) << "the first offset is applied at once";
        Step();
        int distinct = 0;
        Vec3 last = camera->localPosition();
        for (int i = 0; i < 10; ++i) {
            Step();
            distinct += camera->localPosition() != last;
            last = camera->localPosition();
        }
        EXPECT_GE(distinct, 9) << "a new offset every frame";
        // 11 counts the single step and the ten in the loop. If the camera does not return, the -1
        // gives 10, which is below even the shortest case's lower limit of 31.
        const int frames = 11 + FramesUntilAt(kRest, c.amount);
        const int expected = static_cast<int>(c.duration * 64);
        EXPECT_GE(frames, expected - 1);
        EXPECT_LE(frames, expected + 1);
        EXPECT_EQ(camera->localPosition(), kRest);
        Step(5);
        EXPECT_EQ(camera->localPosition(), kRest);
    }
}

TEST_F(CameraShakeTest, AShakeStartedDuringAnotherRestsWhereTheCameraWasDisplaced) {
    shake->Shake(1, 0.1f);
    Step(10);
    const Vec3 displaced = camera->localPosition();
    ASSERT_NE(displaced, kRest);
    shake->Shake(0.25f, 0.1f);
    // 0.25 s is 16 frames, give or take one. The second shake takes the displaced position as its
    // rest, so offsets are measured from there.
    const int frames = FramesUntilAt(displaced, 0.1f);
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17) << "the first shake was stopped";
    // The first shake had 54 of its 64 frames left; 80 frames outlast them, so a shake that was
    // still running would show.
    Step(80);
    EXPECT_EQ(camera->localPosition(), displaced);
}

}  // namespace
}  // namespace thwackery
