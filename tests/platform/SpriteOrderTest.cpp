// Tests of the sprites' drawing order the renderer keeps from frame to frame (platform/core/Scenes.h lists it with what makes
// it stale): after each way a game changes what places a sprite, the frame draws the renderers in the order
// each renderer's own DrawOrderOf gives, worked out without the kept list, on the frame of the change and on
// the frame after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/CacheCheck.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

constexpr int kMoles = 10;

class SpriteOrderTest : public EngineFixture {
public:  // the cases below change the scene through these
    SpriteOrderTest() {
        sprite.w = 10;
        sprite.h = 10;
        sprite.SetTexCoords();
    }

    // A camera, a lawn and a pickup outside any group, and moles in a row, each a sorting group holding a body
    // and eyes drawn over it; every third mole's eyes start hidden.
    void BuildScene() {
        for (GameObject* r : std::vector<GameObject*>(world.roots().begin(), world.roots().end())) world.Destroy(r);
        Step();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 0, -3});
        cam->AddComponent<Camera>();
        Renderer(world.CreateObject("Lawn"), -5);
        Renderer(world.CreateObject("Pickup"), 3);
        for (int i = 0; i < kMoles; ++i) {
            GameObject* mole = world.CreateObject("Mole" + std::to_string(i));
            mole->SetLocalPosition({-1.0f + 0.2f * static_cast<float>(i), 0, 0});
            mole->AddComponent<SortingGroup>()->sortingOrder = kMoles - i;
            Renderer(world.CreateObject("Body", mole), 0);
            Renderer(world.CreateObject("Eyes", mole), 1)->SetEnabled(i % 3 != 0);
        }
    }
    SpriteRenderer* Renderer(GameObject* o, int order) {
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = &sprite;
        r->sortingOrder = order;
        return r;
    }
    SpriteRenderer* RendererAt(const std::string& path) { return world.Find(path)->GetComponent<SpriteRenderer>(); }

    // The renderers the frame drew, in drawing order.
    std::vector<const void*> Drawn() const {
        std::vector<const void*> out;
        for (const DrawQuad& q : world.drawList().quads) out.push_back(q.source);
        return out;
    }
    // The renderers that are to be drawn, each placed by its own DrawOrderOf.
    std::vector<const void*> Expected() const {
        std::vector<const SpriteRenderer*> drawn;
        std::vector<const GameObject*> stack(world.roots().begin(), world.roots().end());
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (o->destroying()) continue;
            for (const auto& c : o->components())
                if (auto* r = As<SpriteRenderer>(c.get()); r && r->isActiveAndEnabled() && r->sprite) drawn.push_back(r);
            for (const GameObject* child : o->children()) stack.push_back(child);
        }
        std::sort(drawn.begin(), drawn.end(),
                  [](const SpriteRenderer* a, const SpriteRenderer* b) { return DrawOrderOf(*a) < DrawOrderOf(*b); });
        return {drawn.begin(), drawn.end()};
    }

    SpriteInfo sprite;
};

TEST_F(SpriteOrderTest, EveryChangeThatPlacesASpriteReordersTheFrame) {
    struct Case {
        const char* change;
        std::function<void(SpriteOrderTest&, World&)> apply;
    };
    const std::vector<Case> cases = {
        {"a renderer's own order", [](SpriteOrderTest& t, World&) { t.RendererAt("Pickup")->sortingOrder = -9; }},
        {"a part's order inside its group", [](SpriteOrderTest& t, World&) { t.RendererAt("Mole4/Body")->sortingOrder = 5; }},
        {"a group's order", [](SpriteOrderTest&, World& w) { w.Find("Mole7")->GetComponent<SortingGroup>()->sortingOrder = 0; }},
        {"every group's order turned round (more than a few moved)",
         [](SpriteOrderTest&, World& w) {
             for (int i = 0; i < kMoles; ++i)
                 w.Find("Mole" + std::to_string(i))->GetComponent<SortingGroup>()->sortingOrder = i;
         }},
        {"a renderer drawn over the UI", [](SpriteOrderTest& t, World&) { t.RendererAt("Lawn")->overUi = true; }},
        {"a sprite taken away", [](SpriteOrderTest& t, World&) { t.RendererAt("Mole2/Body")->sprite = nullptr; }},
        {"hidden eyes shown", [](SpriteOrderTest& t, World&) { t.RendererAt("Mole3/Eyes")->SetEnabled(true); }},
        {"eyes hidden and others shown",
         [](SpriteOrderTest& t, World&) {
             t.RendererAt("Mole1/Eyes")->SetEnabled(false);
             t.RendererAt("Mole6/Eyes")->SetEnabled(true);
         }},
        {"a mole deactivated", [](SpriteOrderTest&, World& w) { w.Find("Mole5")->SetActive(false); }},
        {"a renderer added to a live object",
         [](SpriteOrderTest& t, World& w) { t.Renderer(w.Find("Mole8"), -1); }},
        {"a mole destroyed", [](SpriteOrderTest&, World& w) { w.Destroy(w.Find("Mole4")); }},
        {"a body moved into another mole",
         [](SpriteOrderTest&, World& w) { w.Find("Mole2/Body")->SetParent(w.Find("Mole8"), false); }},
        {"an object made with a renderer", [](SpriteOrderTest& t, World& w) { t.Renderer(w.CreateObject("Spark"), 3); }},
        {"a sorting group disabled",
         [](SpriteOrderTest&, World& w) { w.Find("Mole1")->GetComponent<SortingGroup>()->SetEnabled(false); }},
        {"a sorting group added above a renderer",
         [](SpriteOrderTest&, World& w) { w.Find("Pickup")->AddComponent<SortingGroup>()->sortingOrder = -20; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        BuildScene();
        Step(2);  // the kept order settles on the scene as built
        ASSERT_EQ(Drawn(), Expected());
        c.apply(*this, world);
        Step();
        EXPECT_EQ(Drawn(), Expected()) << "on the frame of the change";
        Step();
        EXPECT_EQ(Drawn(), Expected()) << "on the frame after it";
    }
}

TEST_F(SpriteOrderTest, AKeptOrderThatDiffersFromTheWorldsStopsACheckedBuildNamingTheCache) {
    if constexpr (!kCheckedBuild) GTEST_SKIP() << "a release build carries on";
    BuildScene();
    EXPECT_DEATH(CacheStale("sprite order", *world.Find("Mole3/Body"), "its kept drawing order is not the one it has now"),
                 "cache sprite order: object Mole3/Body: its kept drawing order is not the one it has now");
}

}  // namespace
