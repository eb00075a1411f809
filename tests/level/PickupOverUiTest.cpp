// Tests of where a pickup in flight draws on the shipped play scene: over the HUD it flies across, under
// every dialog and its shade (the pause menu, the exit question) and under the scene's fade.
#include <gtest/gtest.h>

#include <string>

#include "tests/frontend/FrontendFixture.h"

namespace thwackery::testing {
namespace {

class PickupOverUiTest : public FrontendFixture {
protected:
    // Where the first quad of the component lands in this frame's draw list; -1 when it drew none.
    int DrawnAt(const void* source) const {
        const auto& quads = world->drawList().quads;
        for (std::size_t i = 0; i < quads.size(); ++i)
            if (quads[i].source == source) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PickupOverUiTest, APickupInFlightDrawsOverTheHudAndUnderEveryDialog) {
    LevelManager& lm = StartLevel(2);
    Step();
    auto* hole = world->FindObjectOfType<HoleAndMoleBehavior>();
    ASSERT_NE(hole, nullptr);
    auto* picture = hole->gameObject().Find("Loot/LootPicture")->GetComponent<platform::SpriteRenderer>();
    ASSERT_TRUE(picture->overUi) << "the pickup flies over the HUD";
    picture->sprite = Get<platform::Image>("Canvas/PauseButton").sprite;  // any sprite: the pickup shown
    const void* hud = &Get<platform::Image>("Canvas/Hud/StarBar/Fill");
    const void* fade = &Get<platform::Image>("SceneFade/Cover");
    Step();
    ASSERT_GE(DrawnAt(picture), 0);
    EXPECT_GT(DrawnAt(picture), DrawnAt(hud)) << "in play";
    EXPECT_LT(DrawnAt(picture), DrawnAt(fade)) << "the scene's fade covers it";

    lm.OnPause();
    Step();
    struct Case {
        const char* step;  // the button pressed first, or none
        const char* shade;
    } cases[] = {
        {nullptr, "Canvas/PauseMenu/Shade"},
        {"Canvas/PauseMenu/Panel/ExitButton", "Canvas/AreYouSure/Shade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shade);
        if (c.step) {
            Click(c.step);
            Step();
        }
        const void* shade = &Get<platform::Image>(c.shade);
        ASSERT_GE(DrawnAt(shade), 0);
        ASSERT_GE(DrawnAt(picture), 0);
        EXPECT_GT(DrawnAt(picture), DrawnAt(hud));
        EXPECT_LT(DrawnAt(picture), DrawnAt(shade));
    }
}

}  // namespace
}  // namespace thwackery::testing
