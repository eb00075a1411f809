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

// Compares each component within 1e-5, because turning by an angle leaves small float errors in
// values that are whole numbers on paper.
void ExpectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

class GameObjectTest : public EngineFixture {
protected:
    // Every test starts with this parent. Its quarter turn sends (x, y) to (-y, x) and its scale
    // doubles both, so a child's world place can be worked out by hand: scale first, then turn,
    // then move by (1, 2).
    GameObjectTest() {
        parent = world.CreateObject("Parent");
        parent->SetLocalPosition({1, 2, 0});
        parent->SetLocalRotation(90);
        parent->SetLocalScale({2, 2, 1});
    }
    GameObject* parent;
};

TEST_F(GameObjectTest, WorldValuesComeFromTheParentChain) {
    GameObject* child = world.CreateObject("Child", parent);
    child->SetLocalPosition({1, 0, 0.5f});
    child->SetLocalRotation(30);
    child->SetLocalScale({0.5f, 3, 1});
    ExpectNear(child->position(), {1, 4, 0.5f});  // scaled to (2, 0), turned to (0, 2), moved by (1, 2)
    EXPECT_FLOAT_EQ(child->rotation(), 120);
    // The scales multiply component by component and rotation plays no part: 2 * 0.5 = 1 and 2 * 3
    // = 6.
    ExpectNear(child->lossyScale(), {1, 6, 1});
    // (0, 1): scaled to (0, 3), turned 30 degrees, moved to (-0.5, 2.598); then the parent's scale, turn and move.
    const float cos30 = 0.8660254f;
    // The parent's scale makes (-0.5, 2.598) into (-1, 5.196), its turn gives (-5.196, -1), and
    // its move ends at (-4.196, 1), which is 1 - 6 * cos30. The z is the child's own 0.5.
    ExpectNear(child->TransformPoint({0, 1, 0}), {1 - 6 * cos30, 1, 0.5f});

    GameObject* grandchild = world.CreateObject("Grandchild", child);
    EXPECT_EQ(grandchild->Path(), "Parent/Child/Grandchild");
    ExpectNear(grandchild->position(), child->position());
    // Setting a world position has to undo the whole chain of moves, turns and uneven scales to
    // find the local one. Reading the position back shows that both directions agree.
    grandchild->SetPosition({-2, 7, 3});
    ExpectNear(grandchild->position(), {-2, 7, 3});
}

TEST_F(GameObjectTest, ReparentingKeepsWorldValuesOrLocalOnesAsAsked) {
    GameObject* a = world.CreateObject("A");
    a->SetLocalPosition({3, 3, 0});
    a->SetLocalRotation(10);
    a->SetLocalScale({4, 4, 1});
    // Without a second argument the world values are kept, so the local ones must be recomputed
    // against the parent.
    a->SetParent(parent);
    ExpectNear(a->position(), {3, 3, 0});
    EXPECT_FLOAT_EQ(a->rotation(), 10);
    ExpectNear(a->lossyScale(), {4, 4, 1});
    // From (3, 3), taking off the parent's move leaves (2, 1), turning back by 90 degrees gives
    // (1, -2), and halving gives (0.5, -1).
    ExpectNear(a->localPosition(), {0.5f, -1, 0});

    GameObject* b = world.CreateObject("B");
    b->SetLocalPosition({1, 0, 0});
    // With false the local (1, 0, 0) stays and the world place changes: doubled to (2, 0), turned
    // to (0, 2), moved to (1, 4).
    b->SetParent(parent, false);
    ExpectNear(b->localPosition(), {1, 0, 0});
    ExpectNear(b->position(), {1, 4, 0});
    EXPECT_EQ(parent->children(), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(b->SiblingIndex(), 1);

    // A null parent makes the object a root again, placed last among the roots, and its world
    // place is kept as with any other parent.
    b->SetParent(nullptr);
    ExpectNear(b->position(), {1, 4, 0});
    EXPECT_EQ(world.roots().back(), b);
    // The first object is already a child of this parent, so the request would close a loop. It is
    // refused and the parent remains a root.
    parent->SetParent(a);
    EXPECT_EQ(parent->parent(), nullptr) << "an object never goes under its own descendant";
}

// World values are kept between changes: after each change here, or anywhere above, an object reports
// exactly what a fresh copy of its chain (never asked before) reports.
TEST_F(GameObjectTest, KeptWorldValuesFollowEveryChangeAboveThem) {
    // Each change is a lambda without captures, so it fits a plain function pointer and can touch
    // only the four objects passed to it.
    struct Case {
        const char* change;
        void (*apply)(GameObject& top, GameObject& middle, GameObject& leaf, GameObject& other);
    };
    const Case cases[] = {
        {"the leaf moves", [](GameObject&, GameObject&, GameObject& leaf, GameObject&) { leaf.SetLocalPosition({4, 0, 1}); }},
        {"the middle moves", [](GameObject&, GameObject& middle, GameObject&, GameObject&) { middle.SetLocalPosition({0, -3, 2}); }},
        {"the top turns", [](GameObject& top, GameObject&, GameObject&, GameObject&) { top.SetLocalRotation(45); }},
        {"the top grows", [](GameObject& top, GameObject&, GameObject&, GameObject&) { top.SetLocalScale({3, 0.5f, 2}); }},
        {"the middle is placed in the world",
         [](GameObject&, GameObject& middle, GameObject&, GameObject&) { middle.SetPosition({-5, 5, 0}); }},
        {"the leaf moves under another object, keeping its world place",
         [](GameObject&, GameObject&, GameObject& leaf, GameObject& other) { leaf.SetParent(&other); }},
        {"the leaf moves under another object, keeping its local place",
         [](GameObject&, GameObject&, GameObject& leaf, GameObject& other) { leaf.SetParent(&other, false); }},
        {"the middle moves to the top of the scene, keeping its local place",
         [](GameObject&, GameObject& middle, GameObject&, GameObject&) { middle.SetParent(nullptr, false); }},
        {"the top moves while the middle is inactive",
         [](GameObject& top, GameObject& middle, GameObject&, GameObject&) {
             // Values kept by the middle and the leaf must go stale even when the object above
             // them moves while they are inactive.
             middle.SetActive(false);
             top.SetLocalPosition({7, 7, 7});
             middle.SetActive(true);
         }},
        {"the top moves twice, the leaf alone asked in between",
         [](GameObject& top, GameObject&, GameObject& leaf, GameObject&) {
             // Asking the leaf between the moves refreshes its kept values, so the second move has
             // to make them stale once more.
             top.SetLocalPosition({9, 0, 0});
             (void)leaf.position();
             top.SetLocalPosition({0, 9, 0});
         }},
        {"the other object, now above the leaf, moves after the leaf was asked",
         [](GameObject&, GameObject&, GameObject& leaf, GameObject& other) {
             // The leaf's values are kept under its new parent before that parent turns, so the
             // turn must reach objects that joined later.
             leaf.SetParent(&other, false);
             (void)leaf.position();
             other.SetLocalRotation(-30);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GameObject* top = world.CreateObject("Top");
        top->SetLocalPosition({1, 2, 3});
        top->SetLocalRotation(90);
        top->SetLocalScale({2, 2, 1});
        GameObject* middle = world.CreateObject("Middle", top);
        middle->SetLocalPosition({1, 0, 0});
        middle->SetLocalRotation(30);
        middle->SetLocalScale({0.5f, 3, 1});
        GameObject* leaf = world.CreateObject("Leaf", middle);
        leaf->SetLocalPosition({0, 1, 0});
        GameObject* other = world.CreateObject("Other");
        other->SetLocalPosition({-1, 0, 0});
        other->SetLocalScale({1, 4, 1});
        // Without these reads nothing would be kept before the change, and a value wrongly left
        // stale could not show up below.
        for (GameObject* o : {top, middle, leaf, other}) (void)o->position();  // every object's values kept

        c.apply(*top, *middle, *leaf, *other);

        // A fresh chain with the same local values.
        std::vector<const GameObject*> chain;
        // Walks up from the leaf but inserts at the front, so the root comes first and each copy
        // can be created under the one before it.
        for (const GameObject* o = leaf; o; o = o->parent()) chain.insert(chain.begin(), o);
        GameObject* copy = nullptr;
        for (const GameObject* o : chain) {
            copy = world.CreateObject("Copy", copy);
            copy->SetLocalPosition(o->localPosition());
            copy->SetLocalRotation(o->localRotation());
            copy->SetLocalScale(o->localScale());
        }
        // Exact equality is meant here, not a tolerance: both chains hold the same local values,
        // so the same arithmetic must give the same bits.
        EXPECT_EQ(leaf->position(), copy->position());
        EXPECT_EQ(leaf->lossyScale(), copy->lossyScale());
        EXPECT_EQ(leaf->rotation(), copy->rotation());
        EXPECT_EQ(leaf->TransformPoint({1, 1, 0}), copy->TransformPoint({1, 1, 0}));
        GameObject* copyRoot = copy;
        while (copyRoot->parent()) copyRoot = copyRoot->parent();
        // The middle is named as well as the top because one case makes it a root of its own. The
        // leaf needs no mention, as it ends up under the middle or the other object in every case.
        for (GameObject* o : {top, middle, other, copyRoot}) world.Destroy(o);
        Step();
    }
}

TEST_F(GameObjectTest, ActivityFollowsTheNewParent) {
    GameObject* shelf = world.CreateObject("Shelf");
    shelf->SetActive(false);
    GameObject* box = world.CreateObject("Box");
    box->AddComponent<Probe>("box");
    // Drops the calls recorded while the component was added, so the last check sees only those
    // caused by the two moves.
    Take();
    box->SetParent(shelf);
    EXPECT_FALSE(box->activeInHierarchy());
    EXPECT_TRUE(box->activeSelf());
    // The box's own flag stayed on under the inactive shelf, so moving it below an active parent
    // is enough to enable it again. No step runs in between: both calls come from the re-parenting
    // itself.
    box->SetParent(parent);
    EXPECT_EQ(Take(), (Calls{"box:OnDisable", "box:OnEnable"}));
}

}  // namespace
