// Tests of scene objects' transforms: world values derived from the parent chain, re-parenting that keeps
// world or local values, and activity that follows the new parent.
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::Calls;
using enginetest::EngineFixture;
using enginetest::Probe;

void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class GameObjectTest : public EngineFixture {
protected:
    GameObjectTest() {
        parent = world.CreateObject("Parent");
        parent->localPosition = {1, 2, 0};
        parent->localRotation = 90;
        parent->localScale = {2, 2, 1};
    }
    GameObject* parent;
};

TEST_F(GameObjectTest, WorldValuesComeFromTheParentChain) {
    GameObject* child = world.CreateObject("Child", parent);
    child->localPosition = {1, 0, 0.5f};
    child->localRotation = 30;
    child->localScale = {0.5f, 3, 1};
    ExpectNear(child->position(), {1, 4, 0.5f});  // scaled to (2, 0), turned to (0, 2), moved by (1, 2)
    EXPECT_FLOAT_EQ(child->rotation(), 120);
    ExpectNear(child->lossyScale(), {1, 6, 1});
    // (0, 1): scaled to (0, 3), turned 30 degrees, moved to (-0.5, 2.598); then the parent's scale, turn and move.
    const float cos30 = 0.8660254f;
    ExpectNear(child->TransformPoint({0, 1, 0}), {1 - 6 * cos30, 1, 0.5f});

    GameObject* grandchild = world.CreateObject("Grandchild", child);
    EXPECT_EQ(grandchild->Path(), "Parent/Child/Grandchild");
    ExpectNear(grandchild->position(), child->position());
    grandchild->SetPosition({-2, 7, 3});
    ExpectNear(grandchild->position(), {-2, 7, 3});
}

TEST_F(GameObjectTest, ReparentingKeepsWorldValuesOrLocalOnesAsAsked) {
    GameObject* a = world.CreateObject("A");
    a->localPosition = {3, 3, 0};
    a->localRotation = 10;
    a->localScale = {4, 4, 1};
    a->SetParent(parent);
    ExpectNear(a->position(), {3, 3, 0});
    EXPECT_FLOAT_EQ(a->rotation(), 10);
    ExpectNear(a->lossyScale(), {4, 4, 1});
    ExpectNear(a->localPosition, {0.5f, -1, 0});

    GameObject* b = world.CreateObject("B");
    b->localPosition = {1, 0, 0};
    b->SetParent(parent, false);
    ExpectNear(b->localPosition, {1, 0, 0});
    ExpectNear(b->position(), {1, 4, 0});
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(b->SiblingIndex(), 1);

    b->SetParent(nullptr);
    ExpectNear(b->position(), {1, 4, 0});
    EXPECT_EQ(world.roots().back(), b);
    parent->SetParent(a);
    EXPECT_EQ(parent->parent(), nullptr) << "an object never goes under its own descendant";
}

TEST_F(GameObjectTest, ActivityFollowsTheNewParent) {
    GameObject* shelf = world.CreateObject("Shelf");
    shelf->SetActive(false);
    GameObject* box = world.CreateObject("Box");
    box->AddComponent<Probe>("box");
    Take();
    box->SetParent(shelf);
    EXPECT_FALSE(box->activeInHierarchy());
    EXPECT_TRUE(box->activeSelf());
    box->SetParent(parent);
    EXPECT_EQ(Take(), (Calls{"box:OnDisable", "box:OnEnable"}));
}

}  // namespace
