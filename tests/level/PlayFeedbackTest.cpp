// Tests of the feedback of play on the shipped scene: a punch that leaves a helmet standing flashes and jolts
// the mole, and a glove's picture lingers where it withdrew and fades out, with the glove's own timing kept.
#include <cmath>

#include "level/GloveAfterimage.h"
#include "level/MoleHitFlash.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

class PlayFeedbackTest : public PlayFixture {};

TEST_F(PlayFeedbackTest, APunchThatLeavesAHelmetStandingFlashesAndJoltsTheMole) {
    LevelManager& lm = StartCustomLevel(Level(1, 60, 3.0f, Only(MoleType::Quaterback), {At(0, -0.8f)}));
    HoleAndMoleBehavior* hole = WaitForRisenMole(lm);
    ASSERT_NE(hole, nullptr);
    platform::SpriteRenderer& picture = *hole->mole;
    const float restX = picture.gameObject().localPosition().x;
    Touch(ScreenPointOf(*hole));
    EXPECT_EQ(lm.Score(), 0) << "the first punch does not finish a helmet";
    EXPECT_LT(picture.color.g, 0.8f) << "the mole flashes";
    EXPECT_NE(picture.gameObject().localPosition().x, restX) << "and jolts";
    StepSeconds(0.25);
    EXPECT_EQ(picture.color, (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(picture.gameObject().localPosition().x, restX);
    Touch(ScreenPointOf(*hole));
    EXPECT_EQ(lm.Score(), 1) << "the second one does";
    EXPECT_EQ(picture.color, (platform::Color{1, 1, 1, 1})) << "a finishing punch shows the POW, not the flash";
}

TEST_F(PlayFeedbackTest, AGlovePictureLingersWhereTheGloveWithdrewAndFades) {
    LevelManager& lm = StartCustomLevel(Level(1, 60, 3.0f, Only(MoleType::Dumb), {At(0, -0.8f)}));
    (void)lm;
    platform::GameObject& glove = Obj("LeftGlove");
    auto& copy = Get<platform::SpriteRenderer>("LeftGloveAfterimage");
    Touch(kSky.x + 300, 400);  // a miss on the left half of the screen
    ASSERT_TRUE(glove.activeSelf());
    StepSeconds(0.12);
    ASSERT_FALSE(glove.activeSelf()) << "the glove withdraws after 0.1 s, as before";
    EXPECT_TRUE(copy.enabled());
    EXPECT_EQ(copy.sprite, Get<platform::SpriteRenderer>("LeftGlove").sprite);
    const float firstAlpha = copy.color.a;
    EXPECT_GT(firstAlpha, 0.5f);
    StepSeconds(0.1);
    EXPECT_LT(copy.color.a, firstAlpha) << "fading";
    StepSeconds(0.3);
    EXPECT_FALSE(copy.enabled()) << "and gone";
}

}  // namespace
}  // namespace thwackery::testing
