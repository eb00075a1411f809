// Tests of the caches kept over the scene (platform/core/Scenes.h lists them with what makes each stale): the hierarchy
// numbering, the memos kept by place and the ray cast through them, the kept world transforms and the lists
// of enabled components, with the tree changed between passes in each way a game changes it, and within a pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/EngineTypes.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/HierarchyMemo.h"
#include "platform/ui/Ui.h"
#include "tests/platform/EngineFixture.h"
#include "tests/platform/HierarchyCheck.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;
using enginetest::HierarchyNumberingProblem;

// Kept across scene loads; a scene that brings another one destroys its own on its first frame, as the game's
// music and banner objects do.
class KeepOne : public Component {
protected:
    void Awake() override {
        for (GameObject* r : world().roots())
            if (r != &gameObject() && r->name == gameObject().name && !r->destroying()) {
                world().Destroy(&gameObject());
                return;
            }
        world().DontDestroyOnLoad(&gameObject());
    }
};

constexpr int kTiles = 6;
constexpr float kTileW = 150, kTileH = 100;

class SceneCachesTest : public EngineFixture {
protected:
    SceneCachesTest() {
        RegisterEngineTypes();
        world.scenes().SetBuilder([](World& w, const std::string& name) { Build(w, name); });
        world.scenes().LoadNow("Grid");
    }

    // A kept object first, then a canvas with a row of tiles side by side, each a ray-cast target.
    static void Build(World& w, const std::string& scene) {
        w.CreateObject("Music")->AddComponent<KeepOne>();
        GameObject* canvas = w.CreateObject(scene + "Canvas", nullptr, true);
        canvas->AddComponent<Canvas>();
        GameObject* row = w.CreateObject("Row", canvas, true);
        row->rect.anchorMin = {0, 0};
        row->rect.anchorMax = {1, 1};
        row->rect.size = {0, 0};
        // A scene loaded beside another has its row higher up, clear of the other's.
        const float y = scene == "Extra" ? 400 : 100;
        for (int i = 0; i < kTiles; ++i) AddTile(w, row, scene + "Tile" + std::to_string(i), i, y);
    }
    static GameObject* AddTile(World& w, GameObject* parent, const std::string& name, int slot, float y = 100) {
        GameObject* tile = w.CreateObject(name, parent, true);
        tile->rect.anchorMin = tile->rect.anchorMax = {0, 0};
        tile->rect.pivot = {0, 0};
        tile->rect.anchoredPosition = {100 + 200.0f * static_cast<float>(slot), y};
        tile->rect.size = {kTileW, kTileH};
        tile->AddComponent<Image>();
        return tile;
    }

    // A frame with a touch on the screen, so that the ray cast's memo makes a pass too.
    void StepWithTouch() {
        Down(5, 5);
        Step();
        Up(5, 5);
        Step();
    }

    // Every active image on a canvas is what a ray cast at its centre meets first.
    void ExpectEveryTileHitAtItsCentre() {
        for (Component* c : world.Enabled(kind::Graphic)) {
            if (!Ui::CanvasOf(c->gameObject())) continue;  // not drawn, not hit
            const Rect r = Ui::ScreenRect(c->gameObject());
            const auto hits = Ui::RaycastAll({r.x + r.w / 2, r.y + r.h / 2});
            ASSERT_FALSE(hits.empty()) << c->gameObject().Path();
            EXPECT_EQ(hits.front(), c) << c->gameObject().Path();
        }
    }

    // Every object's kept world position is the one its chain of local transforms gives now, and the list of
    // enabled graphics holds exactly the enabled images on active objects.
    void ExpectTransformsAndEnabledListsAgree() {
        std::vector<Component*> enabled;
        std::vector<const GameObject*> stack(world.roots().begin(), world.roots().end());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            const Vec3 kept = o->position(), walked = o->TransformPoint({0, 0, 0});
            EXPECT_TRUE(kept.x == walked.x && kept.y == walked.y && kept.z == walked.z) << o->Path();
            for (const auto& c : o->components())
                if (c->kinds() & kind::Graphic && c->isActiveAndEnabled()) enabled.push_back(c.get());
            for (const GameObject* child : o->children()) stack.push_back(child);
        }
        std::vector<Component*> listed = world.Enabled(kind::Graphic);
        std::sort(enabled.begin(), enabled.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, enabled);
    }

    // A memo of each object's path, worked out from its parent's, agrees with the object's own for all of them.
    void ExpectMemoOfPathsAgrees(HierarchyMemo<std::string>& memo) {
        memo.Begin(world);
        std::vector<const GameObject*> stack(world.roots().begin(), world.roots().end());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            EXPECT_EQ(memo.Get(*o, PathFromParent), o->Path());
            for (const GameObject* child : o->children()) stack.push_back(child);
        }
    }
    static std::string PathFromParent(const GameObject& o, const std::string* parent) {
        return parent ? *parent + "/" + o.name : o.name;
    }
};

TEST_F(SceneCachesTest, EveryCacheFollowsEveryChangeOfTheTree) {
    struct Case {
        const char* change;
        std::function<void(World&)> apply;
    };
    const std::vector<Case> cases = {
        {"the first tile destroyed", [](World& w) { w.Destroy(w.Find("GridCanvas/Row/GridTile0")); }},
        {"a middle tile and the last destroyed",
         [](World& w) {
             w.Destroy(w.Find("GridCanvas/Row/GridTile2"));
             w.Destroy(w.Find("GridCanvas/Row/GridTile5"));
         }},
        {"a tile moved to the top of the scene", [](World& w) { w.Find("GridCanvas/Row/GridTile1")->SetParent(nullptr); }},
        {"the row moved and a tile moved into a tile",
         [](World& w) {
             w.Find("GridCanvas/Row")->SetLocalPosition({30, 40, 0});
             w.Find("GridCanvas/Row/GridTile4")->SetParent(w.Find("GridCanvas/Row/GridTile1"), false);
         }},
        {"a tile moved under a canvas made after it",
         [](World& w) {
             GameObject* other = w.CreateObject("Other", nullptr, true);
             other->AddComponent<Canvas>()->sortingOrder = 1;
             w.Find("GridCanvas/Row/GridTile0")->SetParent(other, false);
         }},
        {"tiles made", [](World& w) { AddTile(w, w.Find("GridCanvas/Row"), "Extra", 7); }},
        {"a tile hidden", [](World& w) { w.Find("GridCanvas/Row/GridTile3")->SetActive(false); }},
        {"the scene loaded again (its kept object's duplicate destroyed on its first frame)",
         [](World& w) { w.scenes().Request("Level"); }},
        {"a scene loaded beside it", [](World& w) { w.scenes().Request("Extra", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        world.scenes().LoadNow("Grid");
        StepWithTouch();  // the memos' slots are sized for the scene as it was
        HierarchyMemo<std::string> paths("paths");
        ExpectMemoOfPathsAgrees(paths);

        c.apply(world);
        StepWithTouch();  // destruction and loads happen at the end of the frame
        StepWithTouch();  // a new scene's duplicate goes at the end of its first frame
        EXPECT_EQ(HierarchyNumberingProblem(world), "");
        ExpectMemoOfPathsAgrees(paths);
        ExpectTransformsAndEnabledListsAgree();
        ExpectEveryTileHitAtItsCentre();
    }
}

TEST_F(SceneCachesTest, AMemoAskedAboutAnObjectMadeDuringItsPassStartsOver) {
    HierarchyMemo<std::string> paths("paths");
    paths.Begin(world);
    GameObject* tile2 = world.Find("GridCanvas/Row/GridTile2");
    GameObject* tile3 = world.Find("GridCanvas/Row/GridTile3");
    EXPECT_EQ(paths.Get(*tile2, PathFromParent), "GridCanvas/Row/GridTile2");
    EXPECT_EQ(paths.Get(*tile3, PathFromParent), "GridCanvas/Row/GridTile3");

    // A child of tile 2 takes tile 3's place in the walk; what was worked out under the old places is stale.
    GameObject* badge = world.CreateObject("Badge", tile2, true);
    EXPECT_EQ(paths.Get(*badge, PathFromParent), "GridCanvas/Row/GridTile2/Badge");
    EXPECT_EQ(paths.Get(*tile3, PathFromParent), "GridCanvas/Row/GridTile3");

    world.Destroy(tile2);
    Step();
    EXPECT_EQ(paths.Get(*tile3, PathFromParent), "GridCanvas/Row/GridTile3");
    EXPECT_EQ(HierarchyNumberingProblem(world), "");
}

TEST_F(SceneCachesTest, APlaceOutsideACachesSlotsStopsACheckedBuildNamingTheCache) {
    GameObject* tile = world.Find("GridCanvas/Row/GridTile4");
    if constexpr (kCheckedBuild) {
        EXPECT_DEATH(CacheSlotOutOfRange("UI layouts", *tile, 40, 12),
                     "cache UI layouts: object GridCanvas/Row/GridTile4 is at place 40 but the cache has 12 slots");
    } else {
        CacheSlotOutOfRange("UI layouts", *tile, 40, 12);  // a release build carries on
        SUCCEED();
    }
}

}  // namespace
