// Tests of the UI: rectangles laid out by anchors, pivots, anchored positions and stretching, canvas scaling
// at several screen sizes, ray casts at a point, buttons and the selected object.
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/ConfigError.h"
#include "platform/content/EngineTypes.h"
#include "platform/core/Time.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

// Checks the four fields separately, so one failure reports every side that is off. The default
// tolerance of a hundredth of a pixel absorbs float rounding, and a tolerance of 0 demands equal
// values.
void ExpectRect(Rect got, Rect want, float tolerance = 1e-2f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
    EXPECT_NEAR(got.h, want.h, tolerance);
}

// Takes the layout in canvas units. With equal anchors, size is the rectangle's own size. Where
// the anchors are apart, size is added to the span between them, so -100 across a 1920 parent
// gives 1820.
RectTransform Layout(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    RectTransform rt;
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = anchoredPosition;
    rt.size = size;
    rt.pivot = pivot;
    return rt;
}
// On the 1920 by 1080 reference the anchor is the corner (1920, 1080). The offset brings the
// centre pivot to (1830, 990), and half of 120 off each way gives the left and bottom edges, 1770
// and 930. Y grows upwards.
const RectTransform kTopRight = Layout({1, 1}, {1, 1}, {-90, -90}, {120, 120});
const RectTransform kStretch = Layout({0, 0}, {1, 1}, {0, 0}, {0, 0});
// The pivot is the lower-left corner here, so the offset places that corner and not the centre:
// 960 + 10 and 540 + 20.
const RectTransform kOffCentre = Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0, 0});

class UiTest : public EngineFixture {
protected:
    UiTest() {
        RegisterEngineTypes();
        // The canvas object is a root, so the paths of everything the tests build below it begin
        // with "Canvas/".
        canvasObject = world.CreateObject("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Canvas>();
    }
    GameObject* Widget(const char* name, GameObject* parent, const RectTransform& rt) {
        GameObject* o = world.CreateObject(name, parent, true);
        o->rect = rt;
        return o;
    }
    // The rectangle is already set when the image is added. A later sibling is drawn over an
    // earlier one, so the order of these calls in a test decides what lies on top.
    Image* ImageAt(const char* name, GameObject* parent, const RectTransform& rt) {
        return Widget(name, parent, rt)->AddComponent<Image>();
    }
    // Runs two frames, one for the press and one for the release. By the time it returns, a click
    // it caused has been delivered.
    void Tap(Vec2 p, long finger = 0) {
        Down(p.x, p.y, finger);
        Step();
        Up(p.x, p.y, finger);
        Step();
    }
    // Worked out from the current layout at every call, so the point follows a moved or rescaled
    // widget. The widget must still exist.
    static Vec2 Centre(const GameObject& o) {
        Rect r = Ui::ScreenRect(o);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    GameObject* canvasObject;
    Canvas* canvas;
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotsAndAnchoredPositions) {
    struct Case {
        const char* name;
        RectTransform rt;
        Rect screen;
    };
    // The expected values follow from anchors, size and pivot. Across only: the width is 1920 - 40
    // = 1880 with 20 left on each side, while the vertical anchors meet at 540, so the centre is
    // 510 and the bottom 460. With the pivot at the top-right, the point (300, 200) is that
    // corner, so the rectangle starts at (300 - 100, 200 - 50).
    const Case cases[] = {
        {"corner anchor with an offset", kTopRight, {1770, 930, 120, 120}},
        {"stretched over the parent", kStretch, {0, 0, 1920, 1080}},
        {"stretched with an inset", Layout({0, 0}, {1, 1}, {0, 0}, {-100, -50}), {50, 25, 1820, 1030}},
        {"pivot at the bottom-left", kOffCentre, {970, 560, 100, 50}},
        {"pivot at the top-right", Layout({0, 0}, {0, 0}, {300, 200}, {100, 50}, {1, 1}), {200, 150, 100, 50}},
        {"stretched across only", Layout({0, 0.5f}, {1, 0.5f}, {0, -30}, {-40, 100}), {20, 460, 1880, 100}},
        {"stretched with a pivot and offset", Layout({0, 0}, {1, 1}, {50, 10}, {-200, 0}, {0, 0}), {50, 10, 1720, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The widgets of earlier cases stay on the canvas. That does no harm, because a rectangle
        // is laid out from its parent and not from its siblings.
        ExpectRect(Ui::ScreenRect(*Widget(c.name, canvasObject, c.rt)), c.screen);
    }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentsRectangleAndScaleAboutTheirPivot) {
    // The panel's centre is (960 + 100, 540), and half its size off that gives (660, 340), the
    // origin the two children below are measured from.
    GameObject* panel = Widget("Panel", canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {800, 400}));
    ExpectRect(Ui::ScreenRect(*panel), {660, 340, 800, 400});
    ExpectRect(Ui::ScreenRect(*Widget("Corner", panel, Layout({0, 0}, {0, 0}, {20, 20}, {40, 40}, {0, 0}))), {680, 360, 40, 40});
    // An inset of 20 in all leaves 10 on each side: 660 + 10 and 800 - 20.
    ExpectRect(Ui::ScreenRect(*Widget("Fill", panel, Layout({0, 0}, {1, 1}, {0, 0}, {-20, -20}))), {670, 350, 780, 380});

    GameObject* big = Widget("Big", canvasObject, kTopRight);
    // Doubling happens about the centre pivot at (1830, 990): the half size grows from 60 to 120,
    // so the left edge moves from 1770 to 1710 and the bottom from 930 to 870.
    big->SetLocalScale({2, 2, 1});
    ExpectRect(Ui::ScreenRect(*big), {1710, 870, 240, 240});
    // Both the offset of 10 and the size of 20 are in the parent's units, so they appear on the
    // screen as 20 and 40.
    GameObject* inBig = Widget("InBig", big, Layout({0, 0}, {0, 0}, {10, 10}, {20, 20}, {0, 0}));
    ExpectRect(Ui::ScreenRect(*inBig), {1710 + 20, 870 + 20, 40, 40});  // a parent's scale carries down
}

// A row keeps its shown children side by side, spacing apart, the whole row centred: hiding one re-centres the rest.
TEST_F(UiTest, HorizontalLayoutCentresTheChildrenItShows) {
    GameObject* row = Widget("Row", canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 100}));
    auto* layout = row->AddComponent<HorizontalLayout>();
    layout->spacing = 20;
    // The two anchored x values are not where the children end up: the layout replaces them.
    // Different widths, and a left pivot on B against a centre pivot on A, show that edges and not
    // pivots are lined up.
    GameObject* a = Widget("A", row, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-300, 0}, {200, 80}));
    GameObject* b = Widget("B", row, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {300, 80}, {0, 0.5f}));
    // With both shown the row is 200 + 20 + 300 = 520 wide, so it starts 260 left of the centre at
    // 960, and B starts 220 after A. A child shown alone has no spacing: B's 300 starts at 960 -
    // 150, A's 200 at 960 - 100. The 0 of a hidden child is not read.
    struct Case {
        bool showA, showB;
        float aLeft, bLeft;  // screen x of the left edges, when shown
    } cases[] = {
        {true, true, 960 - 260, 960 - 260 + 220},
        {false, true, 0, 960 - 150},
        {true, false, 960 - 100, 0},
    };
    for (const Case& c : cases) {
        a->SetActive(c.showA);
        b->SetActive(c.showB);
        // Children are placed during a frame, so the change of visibility shows in the rectangles
        // only after this step.
        Step();
        if (c.showA) {
            EXPECT_NEAR(Ui::ScreenRect(*a).x, c.aLeft, 0.01f);
        }
        if (c.showB) {
            EXPECT_NEAR(Ui::ScreenRect(*b).x, c.bLeft, 0.01f);
        }
    }
}

// A panel pops in each time it is shown: smaller at first, then a little past its own scale, then exactly it,
// on real time, so a paused game (time scale 0) still sees it.
TEST_F(UiTest, PopInGrowsAPanelToItsOwnScaleOnRealTimeEachTimeItIsShown) {
    GameObject* panel = Widget("Panel", canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}));
    // A scale other than 1 tells a panel that returns to its own scale from one that merely ends
    // at 1.
    panel->SetLocalScale({2, 2, 1});
    auto* pop = panel->AddComponent<PopIn>();
    // Scaled time now stands still, so the growth checked below can come from real time alone.
    Time::SetTimeScale(0);
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        panel->SetActive(false);
        Step();
        panel->SetActive(true);
        // Read before any frame has run: the panel must already be small when it is shown, or it
        // would flash at full size first.
        EXPECT_FLOAT_EQ(panel->localScale().x, 2 * pop->from);
        float peak = 0;
        for (int frame = 0; frame < 30; ++frame) {
            Step();
            // The peak is kept over all the frames because the overshoot lies somewhere in the
            // middle and is gone by the last one.
            peak = std::max(peak, panel->localScale().x);
        }
        EXPECT_GT(peak, 2.0f) << "a little overshoot";
        // Compared exactly, so the pop has to finish by setting the scale it began with, not by
        // coming close to it. A drift would add up from one showing to the next.
        EXPECT_EQ(panel->localScale(), (Vec3{2, 2, 1})) << "and it rests at its own scale";
    }
    // Puts the clock's scale back. The checks above are EXPECTs, which do not leave the test, so
    // this line is reached even when one has failed.
    Time::SetTimeScale(1);
}

TEST_F(UiTest, CanvasFitsTheReferenceAreaInsideTheSafeAreaAndBackdropsReachTheScreensEdges) {
    struct Case {
        const char* shape;
        int w, h;
        ScreenInsets insets;
        Rect frame;  // the 16:9 reference area on the screen, in pixels
    };
    // The insets are given as left, right, top, bottom.
    const ScreenInsets notch{132, 0, 0, 63};  // a notch on the left and a home bar below
    // The frame is the largest 16:9 area that fits the safe area, centred in it. For "4:3 notched"
    // the safe area is 1308 by 1017. Width is the tighter side, so the scale is 1308 / 1920 =
    // 0.68125 and the height 735.75. Half of the spare 281.25 plus the 63 below gives y = 203.625.
    // For "19.5:9 notched" height is tighter: the width is 1808, and 132 + 200 gives x = 332.
    const Case cases[] = {
        {"4:3", 1440, 1080, {}, {0, 135, 1440, 810}},
        {"16:10", 1728, 1080, {}, {0, 54, 1728, 972}},
        {"16:9", 1920, 1080, {}, {0, 0, 1920, 1080}},
        {"16:9 half size", 960, 540, {}, {0, 0, 960, 540}},
        {"19.5:9", 2340, 1080, {}, {210, 0, 1920, 1080}},
        {"21:9", 2520, 1080, {}, {300, 0, 1920, 1080}},
        {"portrait", 1080, 1920, {}, {0, 656.25f, 1080, 607.5f}},
        {"4:3 notched", 1440, 1080, notch, {132, 203.625f, 1308, 735.75f}},
        {"16:9 notched", 1920, 1080, notch, {132, 68.625f, 1788, 1005.75f}},
        {"19.5:9 notched", 2340, 1080, notch, {332, 63, 1808, 1017}},
        {"portrait notched", 1080, 1920, notch, {132, 724.875f, 948, 533.25f}},
    };
    GameObject* button = Widget("Button", canvasObject, kTopRight);
    GameObject* full = Widget("Full", canvasObject, kStretch);
    // Full is the one widget here with a graphic, so the ray cast at the end of the loop must list
    // it alone.
    full->AddComponent<Image>();
    GameObject* off = Widget("Off", canvasObject, kOffCentre);
    // A panel slid above the frame, as a transition waits: it reaches the screen's sides but not down to the frame.
    GameObject* slid = Widget("Slid", canvasObject, Layout({0, 0}, {1, 1}, {0, 1200}, {0, 0}));
    // A shade stretched over a centred dialog covers the dialog only: the dialog has no margin to bleed into.
    GameObject* dialog = Widget("Dialog", canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}));
    GameObject* inDialog = Widget("Shade", dialog, kStretch);
    // The same widgets are used for all shapes and no frame is run in between, so rectangles must
    // follow a new size or new insets at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        world.screen().SetSize(c.w, c.h);
        world.screen().SetSafeInsets(c.insets);
        const Rect f = c.frame;
        const float s = f.w / 1920, w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        // A check of the table itself: width and height of a frame must give the same scale, or
        // the expectations below would contradict each other.
        EXPECT_NEAR(f.h / 1080, s, 1e-5f) << "the frame keeps the reference's proportions";
        ExpectRect(canvas->Frame(), f);
        EXPECT_NEAR(canvas->ScaleFactor(), s, 1e-5f);
        // In reference units the button's left edge is 90 + 60 = 150 from the frame's right side.
        // It keeps to the frame, while the stretched backdrop below reaches the screen's edges.
        ExpectRect(Ui::ScreenRect(*button), {f.x + f.w - 150 * s, f.y + f.h - 150 * s, 120 * s, 120 * s});
        ExpectRect(Ui::ScreenRect(*full), {0, 0, w, h});
        ExpectRect(Ui::ScreenRect(*off), {f.x + f.w / 2 + 10 * s, f.y + f.h / 2 + 20 * s, 100 * s, 50 * s});
        // On the 4:3 screen s is 0.75, so the panel starts at 135 + 900 = 1035. It takes the
        // screen's whole width but keeps the frame's height of 810.
        ExpectRect(Ui::ScreenRect(*slid), {0, f.y + 1200 * s, w, f.h});
        const Rect d{f.x + f.w / 2 - 200 * s, f.y + f.h / 2 - 100 * s, 400 * s, 200 * s};
        ExpectRect(Ui::ScreenRect(*dialog), d);
        ExpectRect(Ui::ScreenRect(*inDialog), d);
        // The screen's corner is off the frame on most shapes, and the backdrop is still hit there.
        EXPECT_EQ(Ui::RaycastAll({0.5f, 0.5f}), (std::vector<Graphic*>{full->GetComponent<Image>()}));
    }
    canvas->referenceResolution = {800, 600};
    // The last case left the notch set. Without clearing it the safe width would be 1468 and the
    // scale 1.835 instead of 2.
    world.screen().SetSafeInsets({});
    world.screen().SetSize(1600, 1200);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
}

TEST_F(UiTest, TheSafeAreaTakesNoNegativeUnknownOrOversizedInset) {
    struct Case {
        const char* what;
        ScreenInsets insets;
        Rect safe;
    };
    const float nan = std::nanf("");
    // Left and bottom insets move the origin, and opposite insets add up: 1920 - 10 - 20 = 1890
    // and 1080 - 30 - 40 = 1010. Negative and NaN insets count as 0. Oversized ones are cut so
    // that one pixel is left, hence the origin (1919, 1079).
    const Case cases[] = {
        {"none", {}, {0, 0, 1920, 1080}},
        {"each edge", {10, 20, 30, 40}, {10, 40, 1890, 1010}},
        {"negative and unknown", {-5, nan, nan, -1}, {0, 0, 1920, 1080}},
        {"more than the screen", {5000, 5000, 2000, 2000}, {1919, 1079, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.screen().SetSafeInsets(c.insets);
        // Tolerance 0: insets are whole pixels here, so the result must be exact.
        ExpectRect(world.screen().safeRect(), c.safe, 0);
        // Even a safe area of one pixel has to give a positive scale, as a scale of 0 would
        // collapse the whole canvas.
        EXPECT_GT(canvas->ScaleFactor(), 0);
    }
}

TEST_F(UiTest, RaycastFindsTargetsTopmostFirstAndIgnoresHiddenOnes) {
    Image* background = ImageAt("Background", canvasObject, kStretch);
    // Covers 860 to 1060 across and 490 to 590 up. The icon below covers 890 to 930 across, so x =
    // 910 hits both and x = 960 hits the button's picture alone.
    GameObject* playObject = Widget("Play", canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}));
    auto* play = playObject->AddComponent<Image>();
    Image* icon = ImageAt("Icon", playObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, {-50, 0}, {40, 40}));
    Widget("Label", playObject, kStretch)->AddComponent<Text>();  // texts are not targets unless asked
    // This image and the next two fill the screen and come after Play, so if one of them counted
    // it would head every list. Each is left out for a different reason: inactive object, disabled
    // component, not a raycast target.
    ImageAt("Hidden", canvasObject, kStretch)->gameObject().SetActive(false);
    ImageAt("Disabled", canvasObject, kStretch)->SetEnabled(false);
    ImageAt("Glass", canvasObject, kStretch)->raycastTarget = false;

    // A second canvas: its sorting order, not its place in the hierarchy, puts it above or below the first.
    GameObject* popupCanvas = world.CreateObject("Popup", nullptr, true);
    auto* popupOrder = popupCanvas->AddComponent<Canvas>();
    popupOrder->sortingOrder = 1;
    Image* popup = ImageAt("Dialog", popupCanvas, Layout({0, 0}, {0, 0}, {0, 0}, {300, 300}, {0, 0}));

    // The first canvas lists from front to back, a child before its parent and a later sibling
    // before an earlier one. The label covers this point too and is absent.
    EXPECT_EQ(Ui::RaycastAll({960, 540}), (std::vector<Graphic*>{play, background}));
    EXPECT_EQ(Ui::RaycastAll({910, 540}), (std::vector<Graphic*>{icon, play, background}));
    EXPECT_EQ(Ui::RaycastAll({100, 100}), (std::vector<Graphic*>{popup, background}));
    EXPECT_EQ(Ui::RaycastAll({1500, 900}), (std::vector<Graphic*>{background}));
    EXPECT_TRUE(Ui::RaycastAll({-5, 540}).empty()) << "off the screen";
    // With a negative order the whole second canvas drops below the first, and the same two
    // graphics come back in reverse.
    popupOrder->sortingOrder = -1;
    EXPECT_EQ(Ui::RaycastAll({100, 100}), (std::vector<Graphic*>{background, popup}));

    popupCanvas->SetActive(false);
    EXPECT_EQ(Ui::RaycastAll({100, 100}), (std::vector<Graphic*>{background}));
    playObject->SetActive(false);
    EXPECT_EQ(Ui::RaycastAll({910, 540}), (std::vector<Graphic*>{background})) << "an inactive parent hides its children";
}

class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        // Lies behind both buttons, so a release beside them still lands on a graphic, though not
        // on a button.
        ImageAt("Background", canvasObject, kStretch);
        play = MakeButton("Play", {-300, 0});
        quit = MakeButton("Quit", {300, 0});
        // Both listeners write to the one list, which therefore shows the order of clicks as well
        // as their number.
        play->onClick.AddListener([this] { clicks.push_back("Play"); });
        quit->onClick.AddListener([this] { clicks.push_back("Quit"); });
    }
    Button* MakeButton(const char* name, Vec2 at) {
        GameObject* o = Widget(name, canvasObject, Layout({0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 100}));
        // Ray casts return graphics, so the image is what gives the button a surface to press.
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    Vec2 playAt() const { return Centre(play->gameObject()); }
    Vec2 quitAt() const { return Centre(quit->gameObject()); }
    // The world owns both buttons. After a test destroys one, its pointer must not be used.
    Button *play, *quit;
    std::vector<std::string> clicks;
};

TEST_F(ButtonTest, PressAndReleaseOnTheSameButtonClicksAndSelectsIt) {
    EXPECT_EQ(Ui::selected(), nullptr);
    Down(playAt().x, playAt().y);
    Step();
    EXPECT_TRUE(clicks.empty()) << "a press alone does not click";
    // Moved by (20, -10), which is still inside the 200 by 100 button: the release has to be on
    // the same button, not at the same point.
    Up(playAt().x + 20, playAt().y - 10);
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(Ui::selected(), &play->gameObject());

    Tap(quitAt());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Quit"}));
    EXPECT_EQ(Ui::selected(), &quit->gameObject());
}

TEST_F(ButtonTest, DownAndUpInOneFrameStillClicksOnTheNextFrame) {
    Down(playAt().x, playAt().y);
    Up(playAt().x, playAt().y);
    // This frame handles the press. The release that arrived with it is held back for the next
    // frame, so that a quick tap is not lost.
    Step();
    EXPECT_TRUE(clicks.empty());
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonTest, ReleaseAnywhereElseDoesNotClick) {
    struct Case {
        const char* name;
        Vec2 down, up;
    };
    const Case cases[] = {
        {"released on another button", playAt(), quitAt()},
        {"released on the background", playAt(), {960, 900}},
        {"pressed elsewhere, released on the button", {960, 900}, playAt()},
    };
    // The cases share one list of clicks that is not cleared, so a stray click in one case also
    // fails those after it. Selection must stay empty as well: a press without a click selects
    // nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Down(c.down.x, c.down.y);
        Step();
        // The finger moves in a frame of its own, so the pointer has already left its first target
        // when the release comes.
        Move(c.up.x, c.up.y);
        Step();
        Up(c.up.x, c.up.y);
        Step();
        EXPECT_TRUE(clicks.empty());
        EXPECT_EQ(Ui::selected(), nullptr);
    }
    Down(playAt().x, playAt().y);
    Step();
    Move(quitAt().x, quitAt().y);
    Step();
    Move(playAt().x, playAt().y);
    Step();
    Up(playAt().x, playAt().y);
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"})) << "leaving and coming back before the release still clicks";
}

TEST_F(ButtonTest, CancelledTouchAndUnusableButtonsDoNotClick) {
    Down(playAt().x, playAt().y);
    Step();
    // Ends the touch right on the button, where an ordinary release would have clicked.
    Cancel(playAt().x, playAt().y);
    Step();
    // Three ways to make a button unusable, each undone before the next so that each is tested by
    // itself.
    play->interactable = false;
    Tap(playAt());
    play->interactable = true;
    play->SetEnabled(false);
    Tap(playAt());
    play->SetEnabled(true);
    play->gameObject().SetActive(false);
    Tap(playAt());
    EXPECT_TRUE(clicks.empty());
    play->gameObject().SetActive(true);
    // Shows that the taps above were aimed at the right point: the same tap clicks once the button
    // is whole again.
    Tap(playAt());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
}

TEST_F(ButtonTest, PressThroughATextOrAChildImageClicksTheButtonBelow) {
    Widget("Label", &play->gameObject(), kStretch)->AddComponent<Text>()->text = "Play";
    // The icon covers 10 to 40 from the button's lower-left corner, so the tap at (20, 20) below
    // hits the child image first and has to pass on to its parent's button.
    ImageAt("Icon", &quit->gameObject(), Layout({0, 0}, {0, 0}, {10, 10}, {30, 30}, {0, 0}));
    Tap(playAt());
    Rect q = Ui::ScreenRect(quit->gameObject());
    Tap({q.x + 20, q.y + 20});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Quit"}));
}

TEST_F(ButtonTest, TwoFingersClickTwoButtons) {
    // Each finger keeps its own pressed button. The fingers lift in the opposite order, so the
    // clicks follow the releases, and the last one decides the selection.
    Down(playAt().x, playAt().y, 1);
    Down(quitAt().x, quitAt().y, 2);
    Step();
    Up(quitAt().x, quitAt().y, 2);
    Step();
    Up(playAt().x, playAt().y, 1);
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Quit", "Play"}));
    EXPECT_EQ(Ui::selected(), &play->gameObject());
}

TEST_F(ButtonTest, ButtonDestroyedWhilePressedNeverClicksAndIsNoLongerSelected) {
    Tap(playAt());
    ASSERT_EQ(Ui::selected(), &play->gameObject());
    // Copied before the button is destroyed, because playAt() reads the button.
    Vec2 at = playAt();
    Down(at.x, at.y);
    Step();
    world.Destroy(&play->gameObject());
    Step();
    // The release falls where the button was. The list keeps the one click of the first tap, and
    // the selection has let go of the destroyed object.
    Up(at.x, at.y);
    Step();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(Ui::selected(), nullptr);
}

TEST_F(ButtonTest, ConfigurationErrorInAClickHandlerIsLoggedAndTheAppGoesOn) {
    bool fail = true;
    // Runs after the fixture's own listener, so "Play" is already in the list when this one
    // throws. That is why the failing tap counts among the clicks below.
    play->onClick.AddListener([&] {
        if (fail) throw ConfigError("no catalogue entry \"Gloves\"");
    });
    Tap(playAt());
    // One line must name the component, the object's path, the event and the message together.
    EXPECT_EQ(LogLinesWith({"Button", "Canvas/Play", "onClick", "no catalogue entry \"Gloves\""}).size(), 1u)
        << testing::PrintToString(log.lines());
    fail = false;
    Tap(playAt());
    Tap(quitAt());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play", "Quit"}));
}

// Around a picture smaller than a fingertip (132 of the screen's 1080 pixels) the button's touch area takes a
// press; the picture itself never changes. Screen pixels here: the canvas is at its reference size.
class TouchAreaTest : public UiTest {
protected:
    TouchAreaTest() {
        ImageAt("Backdrop", canvasObject, kStretch);  // a raycast target behind every button, like a dialog's panel
        MakeButton("Small", {400, 300}, {80, 80});
        MakeButton("Left", {800, 300}, {100, 100});   // 10 pixels between Left and Right, whose areas overlap
        MakeButton("Right", {910, 300}, {100, 100});
        MakeButton("Large", {1300, 300}, {200, 200});
        MakeButton("Wide", {400, 700}, {400, 60});    // long enough one way, short the other
        MakeButton("Locked", {800, 700}, {80, 80})->interactable = false;
        MakeButton("Covered", {1300, 700}, {80, 80});
        // A shade drawn over Covered's picture and around it, as a dialog's backdrop over the buttons below.
        ImageAt("Shade", canvasObject, Layout({0, 0}, {0, 0}, {1200, 600}, {200, 200}, {0, 0}));
    }
    // Anchored to the lower-left corner with a centre pivot, so the given centre is also its place
    // on the screen in pixels.
    Button* MakeButton(const char* name, Vec2 centre, Vec2 size) {
        GameObject* o = Widget(name, canvasObject, Layout({0, 0}, {0, 0}, centre, size));
        o->AddComponent<Image>();
        return o->AddComponent<Button>();
    }
    static std::string NameAt(Vec2 p) {
        const Button* b = Ui::ButtonAt(p);
        return b ? b->gameObject().name : "";
    }
};

TEST_F(TouchAreaTest, ASmallPictureGetsAFingertipsAreaAndTheNearestButtonWins) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* button;  // "" for none
    };
    // An area reaches 66 pixels from the centre where the picture is shorter than 132. Small takes
    // presses up to x = 466, so 465 hits and 467 misses. Left's area ends at 866 and Right's
    // begins at 844. At 853 the distances to their pictures are 3 and 7, at 855 they are 5 and 5.
    // At 849 the press is on Left's picture, which comes before any area. Wide grows in height
    // alone, up to y = 766.
    const Case cases[] = {
        {"on the small picture", {400, 300}, "Small"},
        {"just outside the small picture, inside 132 pixels", {400 + 40 + 25, 300}, "Small"},
        {"at the corner of its area", {400 + 65, 300 - 65}, "Small"},
        {"just outside its area", {400 + 67, 300}, ""},
        {"between neighbours, nearer the left", {853, 300}, "Left"},
        {"between neighbours, nearer the right", {858, 300}, "Right"},
        {"halfway between them: the one drawn in front", {855, 300}, "Right"},
        {"on the left one's picture, inside the right one's area", {849, 300}, "Left"},
        {"just outside a picture already large enough", {1300 + 100 + 3, 300}, ""},
        {"above a wide but short picture", {400, 700 + 30 + 30}, "Wide"},
        {"beside it, where it is long enough", {400 + 200 + 3, 700}, ""},
        {"around a button that takes no press", {800 + 40 + 10, 700}, ""},
        {"around a button under a shade", {1300 + 40 + 10, 700}, ""},
        {"on a button under a shade", {1300, 700}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NameAt(c.at), c.button) << c.what;

    // A tap there clicks it, and the picture stays its own size.
    Button* small = world.Find("Canvas/Small")->GetComponent<Button>();
    int clicks = 0;
    small->onClick.AddListener([&] { ++clicks; });
    // The point (465, 280) is outside the picture, which ends at x = 440, so this click comes
    // through the touch area.
    Tap({400 + 40 + 25, 300 - 20});
    EXPECT_EQ(clicks, 1);
    ExpectRect(Ui::ScreenRect(small->gameObject()), {360, 260, 80, 80});
}

TEST_F(TouchAreaTest, TheLeastSideFollowsTheScreensHeight) {
    // On a screen half as high every picture and the least side are half as large.
    world.screen().SetSize(960, 540);
    // The least side is now 66, so the area reaches 33 from the centre at x = 200. 232.5 is inside
    // and 233.5 is outside.
    EXPECT_EQ(NameAt({(400 + 40 + 25) / 2.0f, 150}), "Small");
    EXPECT_EQ(NameAt({(400 + 67) / 2.0f, 150}), "");
}

}  // namespace

namespace {

TEST(TextTest, SetNumberWritesOnlyWhatReadsOtherwise) {
    Text t;
    t.text = "07";
    t.SetNumber(7);
    EXPECT_EQ(t.text, "7") << "a number written another way is written again";
    // Covers zero, a negative, a value beyond 32 bits and the smallest long long, which cannot be
    // negated without overflow. It is written as a difference because its digits alone do not fit
    // a long long.
    for (long long v : {0LL, -45LL, 1234567890123LL, -9223372036854775807LL - 1}) {
        t.SetNumber(v);
        EXPECT_EQ(t.text, std::to_string(v));
    }
}

}  // namespace
