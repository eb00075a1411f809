// Tests of the play-area content check: the hole's footprint measured from the shipped template, the shipped
// levels inside the shipped play area, a hole moved onto the HUD or off the screen named by its JSON path, and
// the play scene's tips, announcements and buttons, with the buttons' touch areas, kept off the holes.
#include "level/PlayAreaCheck.h"

#include <gtest/gtest.h>

#include "platform/content/ContentError.h"
#include "tests/level/PlayFixture.h"

namespace thwackery {
namespace {

// The message of the content error the call throws; empty when it throws none.
template <class F>
std::string ContentErrorOf(F call) {
    try {
        call();
    } catch (const platform::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(PlayAreaCheck, FootprintIsTheHoleWithItsMoleAtItsHighest) {
    platform::Content& content = testing::PlayFixture::SharedContent();
    const platform::Rect f = HoleFootprint(content);
    // At the hole scale of 0.5: the hole picture is 2.6 units wide, the rim reaches 0.76 below the centre, and the
    // mole (2.3 units tall, pivot at its feet) peaks at -0.3 in its rise, so its head is 2.0 above the centre.
    EXPECT_NEAR(f.w, 1.3f, 1e-3f);
    EXPECT_NEAR(f.x, -0.65f, 1e-3f);
    EXPECT_NEAR(f.y, -0.38f, 1e-3f);
    EXPECT_NEAR(f.y + f.h, 1.2f, 1e-3f);  // the POW picture (1.4 + 1.0) reaches above the mole's head (1.0)
}

TEST(PlayAreaCheck, ShippedLevelsFitTheShippedPlayArea) {
    platform::Content& content = testing::PlayFixture::SharedContent();
    EXPECT_NO_THROW(CheckPlayArea(content));
    const auto problems = HolesOutside(*content.Asset<LevelSettings>("LevelSettings"), HoleFootprint(content),
                                       *content.Asset<PlayArea>("PlayArea"));
    EXPECT_TRUE(problems.empty()) << problems.front().message;
    const auto covering = OverlaysOverHoles(*content.Asset<LevelSettings>("LevelSettings"), HoleFootprint(content),
                                            MeasureOverlays(content, *content.Asset<PlayArea>("PlayArea")),
                                            *content.Asset<PlayArea>("PlayArea"));
    EXPECT_TRUE(covering.empty()) << covering.front().message;
    const PlayArea& area = *content.Asset<PlayArea>("PlayArea");
    ASSERT_FALSE(area.buttons.empty()) << "the pause button's touch area is checked";
    const auto pressing = TouchAreasOverHoles(*content.Asset<LevelSettings>("LevelSettings"), HoleFootprint(content),
                                              MeasureTouchAreas(content, area), area);
    EXPECT_TRUE(pressing.empty()) << pressing.front().message;
}

// A button smaller than a fingertip presses in a band around its picture: a hole under that band, clear of the
// picture itself, is named.
TEST(PlayAreaCheck, AButtonsTouchAreaOverAHoleIsNamedThoughItsPictureIsClear) {
    platform::Content& content = testing::PlayFixture::SharedContent();
    PlayArea area = *content.Asset<PlayArea>("PlayArea");
    area.overlays = {"Canvas/HelpTutorial/CloseButton"};  // 120 reference pixels: smaller than a fingertip
    area.buttons = area.overlays;
    const platform::Rect picture = MeasureOverlays(content, area).at(0).world;
    const platform::Rect touch = MeasureTouchAreas(content, area).at(0).world;
    ASSERT_LT(touch.y, picture.y);
    ASSERT_GT(touch.w, picture.w);

    // A hole whose footprint's top lies between the touch area's bottom and the picture's.
    const platform::Rect footprint{-0.65f, -0.38f, 1.3f, 1.58f};
    LevelSettings levels;
    levels.levels.resize(1);
    levels.levels[0].level = 7;
    levels.levels[0].levelObjectPositions = {
        testing::At(picture.x + picture.w / 2, (picture.y + touch.y) / 2 - (footprint.y + footprint.h))};
    EXPECT_TRUE(OverlaysOverHoles(levels, footprint, MeasureOverlays(content, area), area).empty())
        << "the picture itself is clear of the hole";
    const auto problems = TouchAreasOverHoles(levels, footprint, MeasureTouchAreas(content, area), area);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].jsonPath, "/buttons/0");
    EXPECT_EQ(problems[0].message.rfind("level 7: the touch area of Canvas/HelpTutorial/CloseButton", 0), 0u)
        << problems[0].message;

    area.buttons = {"Canvas/NoSuchButton"};
    const std::string error = ContentErrorOf([&] { MeasureTouchAreas(content, area); });
    EXPECT_NE(error.find("/buttons/0"), std::string::npos) << error;
}

TEST(PlayAreaCheck, OverlaysAreMeasuredOnTheLawnAsTheCameraShowsThem) {
    platform::Content& content = testing::PlayFixture::SharedContent();
    PlayArea area = *content.Asset<PlayArea>("PlayArea");
    area.overlays = {"Canvas/DynamiteButton", "Canvas/PauseMenu/Shade"};
    const auto overlays = MeasureOverlays(content, area);
    ASSERT_EQ(overlays.size(), 2u);
    // The shade fills the screen: the camera's view of the lawn's plane, centred on the origin, 16:9.
    const platform::Rect shade = overlays[1].world;
    EXPECT_NEAR(shade.x, -shade.w / 2, 1e-3f);
    EXPECT_NEAR(shade.y, -shade.h / 2, 1e-3f);
    EXPECT_NEAR(shade.w / shade.h, 16.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(overlays[1].alpha, 0.6f, 1e-3f);
    // The button sits in the bottom-right corner, opaque.
    const platform::Rect button = overlays[0].world;
    EXPECT_GT(button.x, 0);
    EXPECT_LT(button.y, 0);
    EXPECT_NEAR(button.x + button.w, shade.x + shade.w - 30.0f / 1080 * shade.h, 1e-3f);
    EXPECT_EQ(overlays[0].alpha, 1.0f);

    area.overlays = {"Canvas/NoSuchTip"};
    const std::string error = ContentErrorOf([&] { MeasureOverlays(content, area); });
    EXPECT_NE(error.find("/overlays/0"), std::string::npos) << error;
    EXPECT_NE(error.find("Canvas/NoSuchTip"), std::string::npos) << error;
}

TEST(PlayAreaCheck, AnOpaqueOverlayOverAHoleIsNamedByLevelAndEntry) {
    const platform::Rect footprint{-0.65f, -0.38f, 1.3f, 1.58f};
    PlayArea area;
    area.overlayMaxAlpha = 0.6f;
    LevelSettings levels;
    levels.levels.resize(2);
    levels.levels[0].level = 1;
    levels.levels[0].levelObjectPositions = {testing::At(-2, 0)};
    levels.levels[1].level = 2;
    levels.levels[1].levelObjectPositions = {testing::At(-2, 0), testing::At(2, -1),
                                             testing::At(0, 0, LevelObjectType::Grass1)};
    struct Case {
        const char* what;
        platform::Rect tip;
        float alpha;
        int coveredLevel;  // 0: none
    };
    const Case cases[] = {
        {"between the holes", {-1.2f, -1.5f, 2.4f, 0.5f}, 1, 0},
        {"over a grass tuft only", {-0.3f, 0.2f, 0.6f, 0.3f}, 1, 0},
        {"just clear of the second level's hole", {0.34f, -1.2f, 1.0f, 0.5f}, 1, 0},
        {"onto the second level's hole", {0.36f, -1.2f, 1.0f, 0.5f}, 1, 2},
        {"over both levels' hole", {-2.2f, 0.3f, 0.4f, 0.4f}, 1, 1},
        {"translucent over a hole", {-2.2f, 0.3f, 0.4f, 0.4f}, 0.6f, 0},
        {"a little too opaque over a hole", {-2.2f, 0.3f, 0.4f, 0.4f}, 0.61f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<PlayOverlay> overlays = {{"Canvas/Button", {3.5f, -2, 0.3f, 0.3f}, 1},
                                                   {"Canvas/Tip", c.tip, c.alpha}};
        const auto problems = OverlaysOverHoles(levels, footprint, overlays, area);
        if (!c.coveredLevel) {
            EXPECT_TRUE(problems.empty()) << problems.front().message;
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].jsonPath, "/overlays/1");
        EXPECT_EQ(problems[0].message.rfind("level " + std::to_string(c.coveredLevel) + ": Canvas/Tip", 0), 0u)
            << problems[0].message;
    }
}

TEST(PlayAreaCheck, HolesOutsideAreNamedByLevelAndPath) {
    const platform::Rect footprint{-0.65f, -0.38f, 1.3f, 1.58f};
    PlayArea area;
    area.min = {-3.8f, -2.1f};
    area.max = {3.8f, 1.25f};
    LevelSettings levels;
    levels.levels.resize(2);
    levels.levels[0].level = 1;
    levels.levels[1].level = 2;
    auto at = [](float x, float y, LevelObjectType type = LevelObjectType::HoleAndMole) {
        LevelObjectPosition p;
        p.position = {x, y};
        p.type = type;
        return p;
    };
    levels.levels[0].levelObjectPositions = {at(0, 0), at(-3.5f, 1.2f, LevelObjectType::Grass1), at(0, 0.05f)};
    struct Case {
        platform::Vec2 hole;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0.05f}, true},      // the mole's POW just under the HUD
        {{0, 0.1f}, false},      // ... and just into it
        {{0, -1.7f}, true},      // the rim just above the bottom edge
        {{0, -1.75f}, false},    // ... and cut by it
        {{3.15f, -0.8f}, true},  // the hole just inside the right edge
        {{-3.2f, -0.8f}, false}, // ... and over the left edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hole.x) + ", " + std::to_string(c.hole.y));
        levels.levels[1].levelObjectPositions = {at(1, -1), at(c.hole.x, c.hole.y)};
        const auto problems = HolesOutside(levels, footprint, area);
        if (c.inside) {
            EXPECT_TRUE(problems.empty());
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].jsonPath, "/levels/1/levelObjectPositions/1/position");
        EXPECT_NE(problems[0].message.find("level 2:"), std::string::npos) << problems[0].message;
    }
    // A grass tuft is no hole: it may sit anywhere.
    levels.levels[1].levelObjectPositions = {at(0, 3.0f, LevelObjectType::Grass2)};
    EXPECT_TRUE(HolesOutside(levels, footprint, area).empty());
}

}  // namespace
}  // namespace thwackery
