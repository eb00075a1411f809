// Tests of the play scene's layout at the reference resolution: the tips, announcements and the new-mole ribbon
// clear of the HUD they sit beside, and their texts readable at their own size in their boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "level/UITutorial.h"
#include "tests/level/PlayFixture.h"

namespace thwackery::testing {
namespace {

class PlaySceneLayoutTest : public PlayFixture {
protected:
    platform::Rect On(const char* path) const { return platform::Ui::ScreenRect(Obj(path)); }
    // The screen rectangle around the text's drawn glyphs this frame; empty when it drew none.
    platform::Rect Glyphs(const char* path) const {
        const void* text = &Get<platform::Text>(path);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const platform::DrawQuad& q : world->drawList().quads) {
            if (q.source != text) continue;
            for (const platform::DrawVertex& v : q.v) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
        }
        return x0 < x1 ? platform::Rect{x0, y0, x1 - x0, y1 - y0} : platform::Rect{};
    }
    static bool Overlap(platform::Rect a, platform::Rect b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
};

TEST_F(PlaySceneLayoutTest, OverlaysLeaveTheHudTheyExplainInSight) {
    StartLevel(2);
    Step();
    struct Case {
        const char* overlay;
        const char* hud;
    } cases[] = {
        {"Canvas/GoldenGloveTip", "Canvas/Hud/GloveTimer"},  // the tip about the glove beside its timer
        {"Canvas/AnnounceGoldenGlove", "Canvas/Hud/GloveTimer"},
        {"Canvas/DynamiteTip", "Canvas/DynamiteButton"},
        {"Canvas/GoldenGloveTip", "Canvas/Hud/StarBar"},
        {"Canvas/DynamiteTip", "Canvas/Hud/StarBar"},
        {"Canvas/AnnounceGoldenGlove", "Canvas/Hud/StarBar"},
        {"Canvas/AnnounceDynamite", "Canvas/Hud/StarBar"},
        {"Canvas/TutorialPanel/Ribbon", "Canvas/Hud/StarBar"},
        {"Canvas/GoldenGloveTip", "Canvas/Hud/LevelPanel"},
        {"Canvas/GoldenGloveTip", "Canvas/Hud/PunchesPanel"},
        {"Canvas/DynamiteTip", "Canvas/PauseButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overlay) + " over " + c.hud);
        const platform::Rect o = On(c.overlay), h = On(c.hud);
        ASSERT_GT(o.w * o.h, 0);
        EXPECT_FALSE(Overlap(o, h)) << "(" << o.x << ", " << o.y << ") " << o.w << " x " << o.h << " against (" << h.x
                                    << ", " << h.y << ") " << h.w << " x " << h.h;
    }
}

TEST_F(PlaySceneLayoutTest, OverlayTextsFitTheirBoxesAtTheirOwnSize) {
    StartLevel(2);
    Step();
    Obj("Canvas/HelpTutorial").SetActive(true);
    Get<UITutorial>("Canvas/HelpTutorial").OnCloseAndNext();  // the score page, which fills its combo lines
    for (const char* tip : {"Canvas/GoldenGloveTip", "Canvas/DynamiteTip"}) Obj(tip).SetActive(true);
    for (const char* path : {"Canvas/GoldenGloveTip/Text", "Canvas/DynamiteTip/Text", "Canvas/TutorialPanel/Ribbon/Text",
                             "Canvas/HelpTutorial/PageScore/GloveLine", "Canvas/HelpTutorial/PageScore/DynamiteLine"}) {
        SCOPED_TRACE(path);
        const platform::Text& text = Get<platform::Text>(path);
        ASSERT_FALSE(text.text.empty());
        // In the text's own units: the canvas maps its 1080 reference rows onto the screen's height, and a
        // page or tip may still be popping in.
        float k = On("Canvas").h / 1080.0f;
        for (const platform::GameObject* o = &Obj(path); o; o = o->parent()) k *= o->localScale().x;
        const platform::Rect box = On(path);
        const platform::Vec2 size{box.w / k, box.h / k};
        EXPECT_EQ(content->font().FitSize(text.text, text.fontSize, size, text.wrap, text.minFontSize), text.fontSize)
            << "\"" << text.text << "\" shrinks to fit " << size.x << " x " << size.y;
    }
}

TEST_F(PlaySceneLayoutTest, OverlayTextsKeepRoomInsideTheirPanels) {
    // The drawn glyphs, not just the text's box, keep clear of the panel's edge (its frame and a margin).
    StartLevel(2);
    StepSeconds(1);
    Obj("Canvas/HelpTutorial").SetActive(true);
    Step();
    Get<UITutorial>("Canvas/HelpTutorial").OnCloseAndNext();
    for (const char* tip : {"Canvas/GoldenGloveTip", "Canvas/DynamiteTip"}) Obj(tip).SetActive(true);
    StepSeconds(0.5);  // every panel popped in
    struct Case {
        const char* text;
        const char* panel;
        float side, edge;  // the least room, in reference units, at the left and right, and at the top and bottom
    } cases[] = {
        {"Canvas/HelpTutorial/PageScore/GloveLine", "Canvas/HelpTutorial/PageScore", 60, 40},
        {"Canvas/HelpTutorial/PageScore/DynamiteLine", "Canvas/HelpTutorial/PageScore", 60, 40},
        {"Canvas/GoldenGloveTip/Text", "Canvas/GoldenGloveTip", 40, 16},
        {"Canvas/DynamiteTip/Text", "Canvas/DynamiteTip", 40, 16},
    };
    const float k = On("Canvas").h / 1080.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const platform::Rect g = Glyphs(c.text);
        ASSERT_GT(g.w, 0) << "drawn";
        const platform::Rect p = On(c.panel);
        const float left = (g.x - p.x) / k, right = (p.x + p.w - g.x - g.w) / k;
        const float bottom = (g.y - p.y) / k, top = (p.y + p.h - g.y - g.h) / k;
        EXPECT_GE(std::min(left, right), c.side) << "left " << left << ", right " << right;
        EXPECT_GE(std::min(top, bottom), c.edge) << "top " << top << ", bottom " << bottom;
    }
}

TEST_F(PlaySceneLayoutTest, TheFirstLevelsHintsKeepClearOfTheBalloonAndThePlayButton) {
    StartLevel(1);
    StepSeconds(1);  // the balloon popped in
    ASSERT_TRUE(Obj("Canvas/TutorialPanel/Hints").activeInHierarchy());
    const float k = On("Canvas").h / 1080.0f;
    const platform::Rect g = Glyphs("Canvas/TutorialPanel/Hints");
    ASSERT_GT(g.w, 0) << "drawn";
    const platform::Rect button = On("Canvas/TutorialPanel/PlayButton"), balloon = On("Canvas/TutorialPanel/Balloon");
    EXPECT_GE((g.y - button.y - button.h) / k, 16) << "room above the play button";
    EXPECT_GE((balloon.y - g.y - g.h) / k, 8) << "room under the balloon's tail";
}

}  // namespace
}  // namespace thwackery::testing
