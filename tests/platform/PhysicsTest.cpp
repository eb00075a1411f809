// Tests of box hit areas and the ray test: the slab maths (zero-depth boxes are rectangles on their plane)
// and the nearest hit among the enabled boxes of active objects.
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/SpriteRenderer.h"

#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

// Scales the direction to length 1, so the distances the tests expect are plain world units along
// the ray. The direction passed in must not be zero, since its length is the divisor.
Ray MakeRay(Vec3 origin, Vec3 towards) {
    float len = towards.length();
    return {origin, {towards.x / len, towards.y / len, towards.z / len}};
}

TEST(PhysicsTest, SlabTestMeetsBoxesAndRectanglesOnTheirPlane) {
    struct Case {
        const char* name;
        Ray ray;
        Vec3 center, size;
        std::optional<float> distance;
    };
    // Starts at z = -3 and runs along +z, so the distance to a plane is its z plus 3: a rectangle
    // at z = 0 is met at 3, the front face of a unit box there (z = -0.5) at 2.5.
    const Ray forward{{0, 0, -3}, {0, 0, 1}};
    // The oblique rays cover 3 units of z: a slope of 0.1 reaches x = 0.3, inside the half width
    // of 0.5, while 0.2 reaches 0.6 and misses. The ray in the rectangle's own plane enters at its
    // edge x = -0.5, 4.5 from x = -5. From inside a box the answer is 0, not the negative distance
    // back to the entry face.
    const Case cases[] = {
        {"zero-depth rectangle straight ahead", forward, {0, 0, 0}, {1, 1, 0}, 3.0f},
        {"solid box: the entry face", forward, {0, 0, 0}, {1, 1, 1}, 2.5f},
        {"rectangle beside the ray", forward, {2, 0, 0}, {1, 1, 0}, std::nullopt},
        {"rectangle behind the origin", forward, {0, 0, -5}, {1, 1, 0}, std::nullopt},
        {"origin inside a box", forward, {0, 0, -3}, {1, 1, 1}, 0.0f},
        {"oblique ray inside the rectangle", MakeRay({0, 0, -3}, {0.1f, 0.05f, 1}), {0, 0, 0}, {1, 1, 0},
         3 * std::sqrt(1 + 0.01f + 0.0025f)},
        {"oblique ray past the rectangle's edge", MakeRay({0, 0, -3}, {0.2f, 0, 1}), {0, 0, 0}, {1, 1, 0}, std::nullopt},
        {"ray along the rectangle's own plane", MakeRay({-5, 0, 0}, {1, 0, 0}), {0, 0, 0}, {1, 1, 0}, 4.5f},
        {"ray parallel to the plane beside it", MakeRay({-5, 0, 0.1f}, {1, 0, 0}), {0, 0, 0}, {1, 1, 0}, std::nullopt},
        {"rectangle seen from behind", MakeRay({0, 0, 4}, {0, 0, -1}), {0, 0, 1}, {1, 1, 0}, 3.0f},
        {"rectangle on a side plane", MakeRay({-3, 0.2f, 0.2f}, {1, 0, 0}), {0, 0, 0}, {0, 1, 1}, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Physics::IntersectBox(c.ray, c.center, c.size);
        // An ASSERT, because the comparison below reads both optionals: going on after a mismatch
        // would read an empty one.
        ASSERT_EQ(t.has_value(), c.distance.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.distance, 1e-4f);
        }
    }
}

class PhysicsWorldTest : public EngineFixture {
protected:
    // Makes a root object, so position is a world position. The returned collider is what tests
    // compare with a hit's collider, and the way back to its object.
    BoxCollider* AddBox(const char* name, Vec3 position, Vec3 size) {
        GameObject* o = world.CreateObject(name);
        o->SetLocalPosition(position);
        auto* b = o->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
};

TEST_F(PhysicsWorldTest, RaycastReturnsTheNearestEnabledBoxOnAnActiveObject) {
    // From z = -3, Near lies at distance 2 and Far at 4. Aside would be nearest at 1, but it spans
    // x from 2.5 to 3.5 and the ray runs at x = 0.
    BoxCollider* near = AddBox("Near", {0, 0, -1}, {1, 1, 0});
    BoxCollider* far = AddBox("Far", {0, 0, 1}, {2, 2, 0});
    BoxCollider* aside = AddBox("Aside", {3, 0, -2}, {1, 1, 0});
    const Ray ray{{0, 0, -3}, {0, 0, 1}};

    auto hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, near);
    EXPECT_FLOAT_EQ(hit->distance, 2);
    EXPECT_EQ(hit->point, (Vec3{0, 0, -1}));

    // Switches off the component only; its object stays active. The ray must then pass through to
    // Far.
    near->SetEnabled(false);
    hit = Physics::Raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, far);
    EXPECT_FLOAT_EQ(hit->distance, 4);
    EXPECT_FALSE(Physics::Raycast(ray, 3.5f)) << "beyond the longest distance asked for";

    // The other way to take a box out: the collider stays enabled and its object goes inactive.
    // Near is still disabled, so nothing is left on this ray.
    far->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
    EXPECT_EQ(Physics::Raycast({{3, 0, -3}, {0, 0, 1}})->collider, aside);
}

TEST_F(PhysicsWorldTest, BoxFollowsItsObjectsPositionScaleAndCentre) {
    GameObject* parent = world.CreateObject("Parent");
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalScale({2, 2, 1});
    GameObject* o = world.CreateObject("Hole", parent);
    auto* b = o->AddComponent<BoxCollider>();
    // The centre is in the object's own space, so the parent's scale applies to it as well as to
    // the size: x = 1 + 2 * 0.5 = 2, width 2 * 1, height 2 * 0.5.
    b->center = {0.5f, 0, 0};
    b->size = {1, 0.5f, 0};
    // World box: centre (2, 0, 0), size (2, 1, 0): x from 1 to 3, y from -0.5 to 0.5.
    struct Case {
        float x, y;
        bool hit;
    };
    // Pairs of points just inside and just outside the right, top and left edges. With the scale
    // left out the box would end at x = 2, and the point at 2.9 would miss.
    for (Case c : {Case{2.9f, 0, true}, Case{3.1f, 0, false}, Case{1.1f, 0.45f, true}, Case{1.1f, 0.55f, false}, Case{0.9f, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(Physics::Raycast({{c.x, c.y, -3}, {0, 0, 1}}).has_value(), c.hit);
    }
}

TEST_F(PhysicsWorldTest, ScreenRayThroughAnObjectHitsItsRectangle) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->SetLocalPosition({0, 0, -3});
    auto* camera = cam->AddComponent<Camera>();
    BoxCollider* mole = AddBox("Mole", {1.5f, 0.8f, 0}, {0.4f, 0.4f, 0});
    // A large box one unit behind the camera, in line with the mole: a ray test that took negative
    // distances would find it.
    AddBox("Behind", {1.5f, 0.8f, -4}, {10, 10, 0});

    // Goes from world to screen and back as a ray. Only the screen x and y are passed on, so the
    // depth of the hit has to come from the box.
    Vec3 screen = camera->WorldToScreenPoint({1.5f, 0.8f, 0});
    auto hit = Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, mole);
    EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.8f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 0, 1e-4f);

    // The mole's right edge is at 1.5 + 0.2 = 1.7, so this point on the same plane is 0.05 outside
    // it.
    Vec3 beside = camera->WorldToScreenPoint({1.75f, 0.8f, 0});
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay({beside.x, beside.y})));
}

}  // namespace

namespace {

// Boxes at the same distance: the one made first wins, however often the boxes were switched off and on.
TEST_F(PhysicsWorldTest, EquallyNearBoxesGoToTheOneMadeFirst) {
    // Both rectangles lie at distance 3 and the ray goes through both, so only the tie rule
    // decides; the second is larger to show that size plays no part.
    BoxCollider* first = AddBox("First", {0, 0, 0}, {1, 1, 0});
    BoxCollider* second = AddBox("Second", {0, 0, 0}, {2, 2, 0});
    const Ray ray{{0, 0, -3}, {0, 0, 1}};
    EXPECT_EQ(Physics::Raycast(ray)->collider, first);
    // Coming back on must not place the first box after the second, as adding it anew to the end
    // of a list would.
    first->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->collider, second);
    first->SetEnabled(true);
    EXPECT_EQ(Physics::Raycast(ray)->collider, first);
    // The same check through the object's active state, now on the second box: being switched on
    // last must not put it ahead either.
    second->gameObject().SetActive(false);
    second->gameObject().SetActive(true);
    EXPECT_EQ(Physics::Raycast(ray)->collider, first);
}

}  // namespace

namespace {

// Boxes that stand for pictures: the one drawn in front wins a tie, whichever was made first, and a masked
// picture's box counts only inside the mask.
TEST_F(PhysicsWorldTest, EquallyNearBoxesGoToThePictureDrawnInFrontAndMasksClipTheirBoxes) {
    // Static, because the renderers keep a pointer to it and the fixture's world outlives the test
    // body. An empty picture is enough, as each box has its own size.
    static const SpriteInfo picture{};
    struct Case {
        const char* name;
        int firstGroup, secondGroup;  // sorting-group orders (-1: no group)
        int firstOrder, secondOrder;  // the renderers' own orders
        bool firstPicture;            // the first box's object draws a picture
        bool maskFirst;               // the first box's picture is masked away from the ray
        const char* winner;
    };
    // Group orders outrank the renderers' own: 5 against 6 loses although 9 is above 0. With equal
    // orders the later object wins, the reverse of the rule for boxes without pictures.
    const Case cases[] = {
        {"made first, drawn behind by its group", 5, 6, 9, 0, true, false, "second"},
        {"made first, drawn in front by its group", 7, 6, 0, 9, true, false, "first"},
        {"no groups: the renderers' own orders", -1, -1, 3, 2, true, false, "first"},
        {"same order: the later in the hierarchy", -1, -1, 1, 1, true, false, "second"},
        {"a picture over a box without one", -1, -1, 0, 0, false, false, "second"},
        {"in front, but masked away from the ray", 7, 6, 0, 0, true, true, "second"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Walks a copy of the root list, so destroying objects cannot disturb the loop. Boxes left
        // from the case before would lie at the same distance and join the tie.
        for (GameObject* root : std::vector<GameObject*>(world.roots())) world.Destroy(root);
        Step();
        auto make = [&](const char* name, int group, int order, bool hasPicture) {
            // Each box gets a holder of its own, with or without a group, so the hierarchy has the
            // same shape in every case.
            GameObject* holder = world.CreateObject(std::string(name) + "Group");
            if (group >= 0) holder->AddComponent<SortingGroup>()->sortingOrder = group;
            GameObject* o = world.CreateObject(name, holder);
            auto* b = o->AddComponent<BoxCollider>();
            b->size = {1, 1, 0};
            if (hasPicture) {
                auto* sr = o->AddComponent<SpriteRenderer>();
                sr->sprite = &picture;
                sr->sortingOrder = order;
            }
            return b;
        };
        // Made before the second in every case, so where "second" is expected, the order of making
        // has been overruled.
        BoxCollider* first = make("first", c.firstGroup, c.firstOrder, c.firstPicture);
        BoxCollider* second = make("second", c.secondGroup, c.secondOrder, true);
        // Needs firstPicture set as well, since the mask is put on the first box's renderer.
        if (c.maskFirst) {
            GameObject* maskObject = world.CreateObject("Mask");
            // The mask's object stands two units above the point where the ray meets the boxes.
            // The first picture's group, 7 against 6, would win the tie, so only the mask can hand
            // the hit to the second.
            maskObject->SetLocalPosition({0, 2, 0});
            first->gameObject().GetComponent<SpriteRenderer>()->mask = maskObject->AddComponent<SpriteMask>()->ref<SpriteMask>();
        }
        auto hit = Physics::Raycast({{0, 0, -3}, {0, 0, 1}});
        ASSERT_TRUE(hit);
        // Wrapped in a string to compare the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(hit->collider, std::string(c.winner) == "first" ? first : second);
    }
}

}  // namespace
