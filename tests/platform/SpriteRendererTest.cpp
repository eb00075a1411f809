// Tests of a sprite's world bounds, known without a renderer: its size in units around its pivot, times the world scale.
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.w, want.w, 1e-5f);
    EXPECT_NEAR(got.h, want.h, 1e-5f);
}

class SpriteRendererTest : public EngineFixture {
protected:
    SpriteRendererTest() {
        glove.id = "gloves/regular";
        glove.w = 120;
        glove.h = 80;
        glove.pixelsPerUnit = 100;
        glove.pivotX = 0.25f;
        glove.pivotY = 0;
        parent = world.CreateObject("Parent");
        object = world.CreateObject("Glove", parent);
        renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = &glove;
    }
    SpriteInfo glove;
    GameObject *parent, *object;
    SpriteRenderer* renderer;
};

TEST_F(SpriteRendererTest, BoundsAreTheSpritesUnitsAroundItsPivotTimesTheWorldScale) {
    ExpectRect(renderer->WorldBounds(), {-0.3f, 0, 1.2f, 0.8f});

    parent->SetLocalPosition({1, 2, 5});
    parent->SetLocalScale({2, 2, 1});
    object->SetLocalPosition({0.5f, 0, 0});
    object->SetLocalScale({1, 0.5f, 1});
    // Centre at (2, 2); 2.4 x 0.8 units, a quarter of the width left of the pivot, all of the height above.
    ExpectRect(renderer->WorldBounds(), {2 - 0.6f, 2, 2.4f, 0.8f});

    object->SetLocalScale({-1, -0.5f, 1});
    Rect mirrored = renderer->WorldBounds();
    EXPECT_FLOAT_EQ(mirrored.w, 2.4f) << "a mirrored object keeps its size";
    EXPECT_FLOAT_EQ(mirrored.h, 0.8f);
}

TEST_F(SpriteRendererTest, FlipMirrorsThePivotAndNoSpriteMeansAnEmptyRectangle) {
    renderer->flipX = true;
    ExpectRect(renderer->WorldBounds(), {-0.9f, 0, 1.2f, 0.8f});
    renderer->sprite = nullptr;
    object->SetLocalPosition({3, 4, 0});
    ExpectRect(renderer->WorldBounds(), {3, 4, 0, 0});
}

}  // namespace
