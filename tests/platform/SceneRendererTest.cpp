// Tests of the scene renderer through the frame's draw list: sprites by sorting group and order, what is
// left out, where a sprite lands on the screen, and UI drawn over the world in hierarchy order.
#include "platform/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "tests/platform/EngineFixture.h"

namespace {

using namespace platform;
using enginetest::EngineFixture;

// Pixels per world unit on the plane z = 0 seen from (0, 0, -3) with a 60 degree view on a 1080 px high screen.
const float kPixelsPerUnit = 540.0f / (3 * std::tan(3.14159265f / 6));

// The camera sits three units in front of the plane z = 0, so kPixelsPerUnit holds for whatever a
// test places on that plane. A test sets up its components, runs a frame with Step and then reads
// the quads that frame left in world.drawList().
class SceneRendererTest : public EngineFixture {
protected:
    SceneRendererTest() {
        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->SetLocalPosition({0, 0, -3});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
        // On its 200 x 100 page the sprite spans u from 10/200 = 0.05 to 110/200 = 0.55 and v from
        // 20/100 = 0.2 to 70/100 = 0.7. The texture coordinates expected further down come from
        // these numbers.
        sprite.id = "lawn/grass";
        sprite.page = 1;
        sprite.x = 10;
        sprite.y = 20;
        sprite.w = 100;
        sprite.h = 50;
        sprite.pageW = 200;
        sprite.pageH = 100;
        // Works the texture coordinates out from the fields above, so it has to follow them, and
        // has to be called again when a test changes the stored size.
        sprite.SetTexCoords();
    }
    // Without a parent the object goes to the top level of the hierarchy, after those created
    // before it. That makes the order of these calls the tie-break between equal sorting orders.
    SpriteRenderer* Sprite(const char* name, int order, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        auto* r = o->AddComponent<SpriteRenderer>();
        // The renderers point at the fixture's one sprite instead of holding their own, so a
        // change a test makes to it shows in all sprites made here.
        r->sprite = &sprite;
        r->sortingOrder = order;
        return r;
    }
    // The components that emitted this frame's quads, in drawing order.
    std::vector<const void*> Drawn() {
        // The list is filled by the frame, so changes made before this call show in the result. A
        // component that emits several quads appears once for each.
        Step();
        std::vector<const void*> out;
        for (const DrawQuad& q : world.drawList().quads) out.push_back(q.source);
        return out;
    }
    Camera* camera;
    SpriteInfo sprite;
};

// Sorting order decides first. Among the three at order 0 the hierarchy is walked parent first, so
// E, a child of A, comes before C although it was created later.
TEST_F(SceneRendererTest, SpritesDrawBySortingOrderThenHierarchyOrder) {
    auto* a = Sprite("A", 0);
    auto* b = Sprite("B", -1);
    auto* c = Sprite("C", 0);
    // Being a child of A does not hold D near its parent: its order 5 puts it last.
    auto* d = Sprite("D", 5, &a->gameObject());
    auto* e = Sprite("E", 0, &a->gameObject());
    EXPECT_EQ(Drawn(), (std::vector<const void*>{b, a, e, c, d}));
    // The sorting order is read again in the next frame, so a plain assignment is enough to move C
    // to the front.
    c->sortingOrder = -2;
    EXPECT_EQ(Drawn(), (std::vector<const void*>{c, b, a, e, d}));
}

TEST_F(SceneRendererTest, SortingGroupDrawsItsRenderersTogetherAtItsOwnOrder) {
    auto* u0 = Sprite("U0", 0);
    auto* u1 = Sprite("U1", 1);
    GameObject* mole = world.CreateObject("Mole");
    // The group ties with U1 at order 1 and comes after it in the hierarchy, so its contents are
    // drawn between U1 and U2.
    mole->AddComponent<SortingGroup>()->sortingOrder = 1;
    auto* body = Sprite("Body", 10, mole);
    // Hat hangs below Body, not directly below the group's object: the group takes in deeper
    // descendants too. Inside it -5 sorts before 10, so the child is drawn before its parent.
    auto* hat = Sprite("Hat", -5, &body->gameObject());
    auto* u2 = Sprite("U2", 2);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{u0, u1, hat, body, u2}))
        << "the group's renderers sort among themselves, then all at the group's order";
    // With the group off, the two renderers compete with the rest by their own orders: -5, 0, 1,
    // 2, 10.
    mole->GetComponent<SortingGroup>()->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{hat, u0, u1, u2, body}));
}

TEST_F(SceneRendererTest, HiddenSpritesAreLeftOut) {
    auto* shown = Sprite("Shown", 0);
    Sprite("Inactive", 0)->gameObject().SetActive(false);
    Sprite("Disabled", 0)->SetEnabled(false);
    // An enabled renderer with no sprite is valid and emits no quad.
    Sprite("Blank", 0)->sprite = nullptr;
    auto* behind = Sprite("Behind", 0);
    // The camera is at z = -3 and looks towards z = 0, so z = -4 is behind it.
    behind->gameObject().SetLocalPosition({0, 0, -4});
    GameObject* parent = world.CreateObject("HiddenParent");
    // The child is active itself; it is hidden because its parent is not.
    Sprite("Child", 0, parent);
    parent->SetActive(false);
    // Destroyed before the first frame runs, so it must not show up even once.
    world.Destroy(&Sprite("Doomed", 0)->gameObject());
    EXPECT_EQ(Drawn(), (std::vector<const void*>{shown}));
    EXPECT_EQ(world.drawList().clear, camera->backgroundColor);
}

// In this list y grows upwards from the bottom of the screen. Corner 0 is the bottom left, 1 the
// bottom right and 2 the top right, so corners 0 and 2 are enough to pin the whole rectangle.
TEST_F(SceneRendererTest, SpriteLandsWhereTheCameraSeesItWithItsAtlasCoordinates) {
    auto* r = Sprite("Grass", 0);
    r->color = {1, 0.5f, 0.25f, 0.75f};
    r->gameObject().SetLocalPosition({1, 0, 0});
    Step();
    ASSERT_EQ(world.drawList().quads.size(), 1u);
    const DrawQuad& q = world.drawList().quads[0];
    EXPECT_EQ(q.texture, TextureKind::Atlas);
    // For an atlas quad the index is the sprite's page.
    EXPECT_EQ(q.index, 1);
    EXPECT_EQ(q.color, r->color);
    // 1 x 0.5 units around (1, 0).
    const float left = 960 + 0.5f * kPixelsPerUnit, right = 960 + 1.5f * kPixelsPerUnit;
    // The sprite is half a unit high, a quarter to each side of the middle: about 540 - 78 = 462
    // to 540 + 78 = 618.
    const float bottom = 540 - 0.25f * kPixelsPerUnit, top = 540 + 0.25f * kPixelsPerUnit;
    EXPECT_NEAR(q.v[0].x, left, 0.05f);
    EXPECT_NEAR(q.v[0].y, bottom, 0.05f);
    EXPECT_NEAR(q.v[2].x, right, 0.05f);
    EXPECT_NEAR(q.v[2].y, top, 0.05f);
    // Texture rows run from the top, so the bottom-left corner takes the sprite's lower texture row.
    EXPECT_FLOAT_EQ(q.v[0].u, 0.05f);
    EXPECT_FLOAT_EQ(q.v[0].v, 0.7f);
    EXPECT_FLOAT_EQ(q.v[2].u, 0.55f);
    EXPECT_FLOAT_EQ(q.v[2].v, 0.2f);

    // Flipping swaps the u coordinates between the left and right corners, so the left one now
    // reads 0.55 and the right one 0.05.
    r->flipX = true;
    Step();
    EXPECT_FLOAT_EQ(world.drawList().quads[0].v[0].u, 0.55f);
    EXPECT_FLOAT_EQ(world.drawList().quads[0].v[1].u, 0.05f);
}

// A trimmed sprite stored at half size: its bounds stay those of its own 100 x 50 pixels, its quad covers only
// the stored part (from 10 % to 60 % across, the upper 80 % down), mirrored with the sprite when flipped.
TEST_F(SceneRendererTest, TrimmedSpriteDrawsOnlyItsStoredPartInsideItsOwnBounds) {
    // The stored part is 50 x 40 of the sprite's 100 x 50 pixels, kept at half size as 25 x 20
    // texels. That gives u from 0.05 to 0.05 + 25/200 = 0.175 and v from 0.2 to 0.2 + 20/100 =
    // 0.4.
    sprite.texW = 25;
    sprite.texH = 20;
    sprite.SetTexCoords();
    // Fractions of the full sprite, measured from its left edge and from its top edge downwards. A
    // bottom of 0.8 therefore leaves the lowest fifth empty.
    sprite.left = 0.1f;
    sprite.right = 0.6f;
    sprite.top = 0.0f;
    sprite.bottom = 0.8f;
    auto* r = Sprite("Grass", 0);
    // The bounds come from the sprite's own pixels, at 100 to a world unit, and neither the
    // trimming nor the smaller stored size changes them.
    EXPECT_FLOAT_EQ(r->WorldBounds().w, 1.0f);
    EXPECT_FLOAT_EQ(r->WorldBounds().h, 0.5f);
    struct Case {
        bool flip;
        float left, right;  // fractions of the bounds' width the quad spans
        float u0, u1;       // texture coordinates at the quad's left and right
    };
    // Flipping mirrors the span within the whole bounds: 0.1 to 0.6 becomes 1 - 0.6 = 0.4 to 1 -
    // 0.1 = 0.9, and the u coordinates change ends. Mirroring the quad about its own middle would
    // leave it in the wrong place.
    for (const Case& c : {Case{false, 0.1f, 0.6f, 0.05f, 0.175f}, Case{true, 0.4f, 0.9f, 0.175f, 0.05f}}) {
        SCOPED_TRACE(c.flip ? "flipped" : "as drawn");
        r->flipX = c.flip;
        Step();
        ASSERT_EQ(world.drawList().quads.size(), 1u);
        const DrawQuad& q = world.drawList().quads[0];
        // The bottom-left corner of the full bounds. These are one unit wide, so a fraction of the
        // width times kPixelsPerUnit is already a distance in pixels.
        const float x0 = 960 - 0.5f * kPixelsPerUnit, y0 = 540 - 0.25f * kPixelsPerUnit;
        EXPECT_NEAR(q.v[0].x, x0 + c.left * kPixelsPerUnit, 0.05f);
        EXPECT_NEAR(q.v[1].x, x0 + c.right * kPixelsPerUnit, 0.05f);
        EXPECT_NEAR(q.v[0].y, y0 + 0.2f * 0.5f * kPixelsPerUnit, 0.05f) << "the lower 20 % holds nothing";
        EXPECT_NEAR(q.v[2].y, y0 + 0.5f * kPixelsPerUnit, 0.05f);
        EXPECT_FLOAT_EQ(q.v[0].u, c.u0);
        EXPECT_FLOAT_EQ(q.v[1].u, c.u1);
        EXPECT_FLOAT_EQ(q.v[0].v, 0.4f);
        EXPECT_FLOAT_EQ(q.v[2].v, 0.2f);
    }
}

// A sprite of one colour all over draws as a flat-colour quad in its colour times the renderer's: no page needed.
TEST_F(SceneRendererTest, FlatSpriteDrawsAsFlatColour) {
    sprite.flat = true;
    sprite.flatColour[0] = 0.5f;
    sprite.flatColour[1] = 1.0f;
    sprite.flatColour[2] = 0.25f;
    sprite.flatColour[3] = 0.5f;
    auto* r = Sprite("Backdrop", 0);
    r->color = {1, 0.5f, 1, 0.8f};
    Step();
    ASSERT_EQ(world.drawList().quads.size(), 1u);
    const DrawQuad& q = world.drawList().quads[0];
    EXPECT_EQ(q.texture, TextureKind::None);
    // Each channel is multiplied, alpha included: 0.5 x 1, 1 x 0.5, 0.25 x 1 and 0.5 x 0.8 = 0.4.
    EXPECT_EQ(q.color, (Color{0.5f, 0.5f, 0.25f, 0.4f}));
    EXPECT_NEAR(q.v[2].x - q.v[0].x, kPixelsPerUnit, 0.05f) << "the sprite's own size, as a textured one";
}

TEST_F(SceneRendererTest, MaskClipsItsSpritesToItsRectangle) {
    auto* r = Sprite("Mole", 0);
    GameObject* hole = world.CreateObject("Hole");
    auto* mask = hole->AddComponent<SpriteMask>();
    // The centre is relative to the mask's object, which stands at the origin: a height of 1
    // around 0.5 covers y from 0 to 1.
    mask->center = {0, 0.5f};
    mask->size = {4, 1};  // keeps y from 0 up: the upper half of the sprite
    // A mask acts on the renderers that refer to it. It need not be a parent of theirs, and the
    // two objects here are unrelated.
    r->mask = mask->ref<SpriteMask>();
    Step();
    ASSERT_EQ(world.drawList().quads.size(), 1u);
    const DrawQuad& q = world.drawList().quads[0];
    EXPECT_NEAR(q.v[0].y, 540, 0.05f);
    EXPECT_NEAR(q.v[2].y, 540 + 0.25f * kPixelsPerUnit, 0.05f);
    // Half the height is cut away from below, so the lower edge takes the texture row halfway
    // between 0.7 and 0.2.
    EXPECT_NEAR(q.v[0].v, 0.45f, 1e-5f) << "the texture is clipped with the quad";
    EXPECT_NEAR(q.v[2].v, 0.2f, 1e-5f);

    // The mask now covers y from 4.5 to 5.5 while the sprite ends at 0.25. With nothing left to
    // show, no quad is emitted, not even an empty one.
    mask->center = {0, 5};
    Step();
    EXPECT_TRUE(world.drawList().quads.empty()) << "wholly outside the mask";
}

// Masks are worked out once a frame each, however many sprites share them, and two masks on one object
// each clip their own sprites.
TEST_F(SceneRendererTest, EverySpriteIsClippedByItsOwnMask) {
    GameObject* hole = world.CreateObject("Hole");
    GameObject* farHole = world.CreateObject("FarHole");
    struct MaskAt {
        GameObject* on;
        Vec2 center, size;
    };
    // The sprites reach from -0.25 to 0.25, so the first mask leaves their upper half, the second
    // their lower half and the third nothing.
    const MaskAt maskAt[] = {
        {hole, {0, 0.5f}, {4, 1}},    // keeps y from 0 up
        {hole, {0, -0.5f}, {4, 1}},   // keeps y up to 0
        {farHole, {0, 5}, {4, 1}},    // nowhere near the sprites
    };
    std::vector<SpriteMask*> masks;
    for (const MaskAt& m : maskAt) {
        masks.push_back(m.on->AddComponent<SpriteMask>());
        masks.back()->center = m.center;
        masks.back()->size = m.size;
    }
    struct Case {
        int mask;               // index into masks, or -1 for none
        float bottom, top;      // screen y, in units of a quarter sprite above the middle of the screen
    };
    // Sprites sharing a mask are not neighbours, and an unmasked one stands between them. A result
    // carried over from the previous sprite would therefore give a wrong edge.
    const Case cases[] = {{0, 0, 1}, {1, -1, 0}, {0, 0, 1}, {-1, -1, 1}, {1, -1, 0}};
    std::vector<SpriteRenderer*> sprites;
    for (const Case& c : cases) {
        sprites.push_back(Sprite("Mole", 0));
        if (c.mask >= 0) sprites.back()->mask = masks[static_cast<std::size_t>(c.mask)]->ref<SpriteMask>();
    }
    SpriteRenderer* hidden = Sprite("Hidden", 0);
    hidden->mask = masks[2]->ref<SpriteMask>();
    // The second frame repeats the checks with nothing changed, so a mask result kept from the
    // first frame has to be still right or worked out anew.
    for (int frame = 0; frame < 2; ++frame) {
        Step();
        const float quarter = 0.25f * kPixelsPerUnit;
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            SCOPED_TRACE("sprite " + std::to_string(i) + ", frame " + std::to_string(frame));
            const DrawQuad* q = nullptr;
            // Looked up by source because the hidden sprite has no quad, and so positions in the
            // list need not match positions in the sprites vector.
            for (const DrawQuad& d : world.drawList().quads)
                if (d.source == sprites[i]) q = &d;
            ASSERT_NE(q, nullptr);
            EXPECT_NEAR(q->v[0].y, 540 + cases[i].bottom * quarter, 0.05f);
            EXPECT_NEAR(q->v[2].y, 540 + cases[i].top * quarter, 0.05f);
        }
        for (const DrawQuad& d : world.drawList().quads) EXPECT_NE(d.source, hidden) << "wholly outside its mask";
    }
    // The second mask now covers y from -0.75 to 0.25, which takes in the whole of sprite 1: its
    // top edge rises from 540 to about 618.
    hole->SetLocalPosition({0, 0.25f, 0});  // both masks of the hole move up a quarter unit
    Step();
    for (const DrawQuad& d : world.drawList().quads) {
        if (d.source == sprites[1]) {
            EXPECT_NEAR(d.v[2].y, 540 + 0.25f * kPixelsPerUnit, 0.05f) << "the mask moved with its object";
        }
    }
}

// Adds a root canvas to the camera and sprite of the base fixture. At this screen size one canvas
// unit is one pixel, and a rectangle left at its default position is centred at (960, 540).
class SceneRendererUiTest : public SceneRendererTest {
protected:
    SceneRendererUiTest() {
        canvasObject = world.CreateObject("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<Canvas>();
    }
    // The image gets no sprite. It still emits a quad, which is enough for tests of order and
    // position.
    Image* ImageAt(const char* name, GameObject* parent, Vec2 size) {
        GameObject* o = world.CreateObject(name, parent, true);
        o->rect.size = size;
        return o->AddComponent<Image>();
    }
    GameObject* canvasObject;
    Canvas* canvas;
};

TEST_F(SceneRendererUiTest, UiDrawsOverTheWorldInHierarchyOrderAndCanvasOrder) {
    Image* panel = ImageAt("Panel", canvasObject, {400, 400});
    Image* icon = ImageAt("Icon", &panel->gameObject(), {50, 50});
    Image* label = ImageAt("Label", canvasObject, {100, 20});
    ImageAt("Off", canvasObject, {10, 10})->SetEnabled(false);
    ImageAt("Away", canvasObject, {10, 10})->gameObject().SetActive(false);
    auto* grass = Sprite("Grass", 100);  // created after the UI, sorted highest: still under it

    GameObject* popupObject = world.CreateObject("Popup", nullptr, true);
    // A lower order than the first canvas, so the popup is drawn before the panel although it was
    // created after it.
    popupObject->AddComponent<Canvas>()->sortingOrder = -1;
    Image* popup = ImageAt("Dialog", popupObject, {10, 10});

    EXPECT_EQ(Drawn(), (std::vector<const void*>{grass, popup, panel, icon, label}));
    // Turning the canvas off hides all images below it, while the popup has a canvas of its own
    // and stays.
    canvas->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{grass, popup}));
    // Sprites need the camera to be placed on the screen, whereas UI is laid out from the screen
    // size alone.
    camera->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{popup})) << "without a main camera only the UI is drawn";
}

TEST_F(SceneRendererUiTest, ANestedCanvasOverridingTheSortingDrawsAtItsOwnOrderOverSpritesDrawnOverTheUi) {
    Image* hud = ImageAt("Hud", canvasObject, {100, 20});
    GameObject* dialogObject = world.CreateObject("Dialog", canvasObject, true);
    auto* dialog = dialogObject->AddComponent<Canvas>();
    Image* shade = ImageAt("Shade", dialogObject, {400, 400});
    Image* after = ImageAt("After", canvasObject, {10, 10});  // after the dialog in the hierarchy
    SpriteRenderer* pickup = Sprite("Pickup", 0);
    // Lifts the sprite out of the world pass: it is drawn after the root canvas, where Lawn stays
    // below the UI.
    pickup->overUi = true;
    SpriteRenderer* lawn = Sprite("Lawn", 0);
    // The same dialog is set up anew for each case. Without overrideSorting its order 10 and its
    // overSprites flag have no effect. With both set, the over-UI sprites are drawn just before
    // the dialog, so at order -1 Pickup also ends up below Hud and After, which belong to the root
    // canvas at a higher order.
    struct Case {
        const char* name;
        bool overrideSorting, overSprites;
        int order;
        std::vector<const void*> drawn;
    } cases[] = {
        {"a nested canvas draws with its root", false, true, 10, {lawn, hud, shade, after, pickup}},
        {"overriding, above its root", true, false, 10, {lawn, hud, after, shade, pickup}},
        {"overriding, over the sprites drawn over the UI", true, true, 10, {lawn, hud, after, pickup, shade}},
        {"overriding, below its root", true, true, -1, {lawn, pickup, shade, hud, after}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog->overrideSorting = c.overrideSorting;
        dialog->overSprites = c.overSprites;
        dialog->sortingOrder = c.order;
        EXPECT_EQ(Drawn(), c.drawn);
    }
    // overrideSorting is still set from the last case. Shade must not fall back to being drawn
    // with the root canvas when its own canvas is off.
    dialog->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{lawn, hud, after, pickup})) << "a disabled canvas overriding the sorting draws nothing";
}

TEST_F(SceneRendererUiTest, ImageFillAndAspectShapeItsQuad) {
    Image* bar = ImageAt("Bar", canvasObject, {400, 100});
    bar->sprite = &sprite;  // 100 x 50 pixels
    bar->fillMethod = FillMethod::Horizontal;
    // The bar is 400 wide around 960, so it starts at 760 and a quarter of it ends at 860. The u
    // range of 0.5 is cut by the same share, so the picture is cropped and not squeezed.
    bar->SetFillAmount(0.25f);
    Step();
    ASSERT_EQ(world.drawList().quads.size(), 1u);
    // A copy, because the frames below fill the list again; it is assigned afresh after the later
    // Step.
    DrawQuad q = world.drawList().quads[0];
    EXPECT_FLOAT_EQ(q.v[0].x, 760);
    EXPECT_FLOAT_EQ(q.v[1].x, 860) << "a quarter of the 400 px width";
    EXPECT_FLOAT_EQ(q.v[1].u, 0.05f + 0.25f * 0.5f) << "and a quarter of the sprite";

    // Amounts are clamped to the range 0 to 1: -1 is stored as 0, which draws nothing, and 3 is
    // stored as 1.
    bar->SetFillAmount(-1);
    EXPECT_EQ(bar->fillAmount(), 0);
    Step();
    EXPECT_TRUE(world.drawList().quads.empty());
    bar->SetFillAmount(3);
    EXPECT_EQ(bar->fillAmount(), 1);

    bar->fillMethod = FillMethod::None;
    // The image fits the largest 2:1 shape into the 100 x 100 rectangle, 100 x 50, and centres it,
    // which leaves 25 pixels free below and above.
    bar->preserveAspect = true;
    bar->gameObject().rect.size = {100, 100};
    Step();
    q = world.drawList().quads[0];
    EXPECT_FLOAT_EQ(q.v[2].x - q.v[0].x, 100);
    EXPECT_FLOAT_EQ(q.v[2].y - q.v[0].y, 50) << "a 2:1 sprite in a square keeps its shape";
    EXPECT_FLOAT_EQ(q.v[0].y, 540 - 25);

    bar->preserveAspect = false;
    // Writes the sprite's pixel size into the rectangle itself, unlike preserveAspect, which
    // shapes the quad and leaves the rectangle alone.
    bar->SetNativeSize();
    EXPECT_EQ(bar->gameObject().rect.size, (Vec2{100, 50}));
}


// The renderer keeps world transforms between frames and works each UI layout out once a frame: a change
// made between two frames moves the quads of everything under it, and nothing else.
TEST_F(SceneRendererUiTest, QuadsFollowChangesMadeBetweenFrames) {
    // Each case changes one thing and states how far the centres of the sprite and the icon move
    // and by what factor their widths grow. The half that should stay put is checked too, with
    // zeros and ones.
    struct Case {
        const char* change;
        // A plain function pointer, so the lambdas in the table cannot capture and have to reach
        // everything through their three arguments.
        void (*apply)(GameObject& holder, GameObject& elsewhere, GameObject& panel);
        Vec2 spriteMoves, iconMoves;  // screen pixels
        float spriteGrows, iconGrows;  // width factors
    };
    const float u = kPixelsPerUnit;
    const Case cases[] = {
        {"the sprite's holder moves", [](GameObject& h, GameObject&, GameObject&) { h.SetLocalPosition({1, 0, 0}); },
         {u, 0}, {0, 0}, 1, 1},
        {"the sprite's holder grows", [](GameObject& h, GameObject&, GameObject&) { h.SetLocalScale({2, 2, 1}); },
         {0, 0}, {0, 0}, 2, 1},
        {"the sprite moves under another holder, keeping its local place",
         [](GameObject& h, GameObject& e, GameObject&) { h.children()[0]->SetParent(&e, false); }, {-u, 0.5f * u}, {0, 0}, 1, 1},
        {"the holder moves while inactive",
         [](GameObject& h, GameObject&, GameObject&) {
             // The move happens while nothing under the holder is drawn, so it has to be picked up
             // when the holder comes back: one unit down is u pixels.
             h.SetActive(false);
             h.SetLocalPosition({0, -1, 0});
             h.SetActive(true);
         },
         {0, -u}, {0, 0}, 1, 1},
        {"the panel's rectangle moves",
         [](GameObject&, GameObject&, GameObject& p) { p.rect.anchoredPosition = {10, 20}; }, {0, 0}, {10, 20}, 1, 1},
        {"the panel grows", [](GameObject&, GameObject&, GameObject& p) { p.SetLocalScale({2, 2, 1}); }, {0, 0}, {0, 0}, 1, 2},
        {"the canvas's reference resolution halves",
         [](GameObject&, GameObject&, GameObject& p) { p.parent()->GetComponent<Canvas>()->referenceResolution = {960, 540}; },
         {0, 0}, {0, 0}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        GameObject* holder = world.CreateObject("Holder");
        SpriteRenderer* grass = Sprite("Grass", 0, holder);
        GameObject* elsewhere = world.CreateObject("Elsewhere");
        // Reparented without keeping its world place, the sprite lands here: one unit left and
        // half a unit up from the origin, hence the expected move of -u and 0.5 u.
        elsewhere->SetLocalPosition({-1, 0.5f, 0});
        Image* panel = ImageAt("Panel", canvasObject, {200, 100});
        Image* icon = ImageAt("Icon", &panel->gameObject(), {40, 40});
        // Returns a copy, since the quads before the change are compared with those after the next
        // frame. A missing quad is reported with ADD_FAILURE because the ASSERT macros cannot be
        // used in a function that returns a value.
        auto quadOf = [&](const void* source) {
            for (const DrawQuad& q : world.drawList().quads)
                if (q.source == source) return q;
            ADD_FAILURE() << "nothing drawn";
            return DrawQuad{};
        };
        auto centre = [](const DrawQuad& q) { return Vec2{(q.v[0].x + q.v[2].x) * 0.5f, (q.v[0].y + q.v[2].y) * 0.5f}; };
        auto width = [](const DrawQuad& q) { return q.v[2].x - q.v[0].x; };
        // This frame has to come before the change: it lets the renderer work out the transforms
        // and layouts that the change must then make stale.
        Step();
        const DrawQuad spriteBefore = quadOf(grass), iconBefore = quadOf(icon);

        c.apply(*holder, *elsewhere, panel->gameObject());
        Step();
        const DrawQuad spriteAfter = quadOf(grass), iconAfter = quadOf(icon);
        EXPECT_NEAR(centre(spriteAfter).x - centre(spriteBefore).x, c.spriteMoves.x, 1e-3f);
        EXPECT_NEAR(centre(spriteAfter).y - centre(spriteBefore).y, c.spriteMoves.y, 1e-3f);
        EXPECT_NEAR(width(spriteAfter) / width(spriteBefore), c.spriteGrows, 1e-5f);
        // The icon is centred on the panel and the panel on the canvas, so growing either scales
        // the icon about its own middle and leaves its centre in place.
        EXPECT_NEAR(centre(iconAfter).x - centre(iconBefore).x, c.iconMoves.x, 1e-3f);
        EXPECT_NEAR(centre(iconAfter).y - centre(iconBefore).y, c.iconMoves.y, 1e-3f);
        EXPECT_NEAR(width(iconAfter) / width(iconBefore), c.iconGrows, 1e-5f);
        // The sprite and icon go with their parents, and in the reparenting case the sprite goes
        // with the second holder. The canvas outlives the case, so its resolution is set back by
        // hand.
        for (GameObject* o : {holder, elsewhere, &panel->gameObject()}) world.Destroy(o);
        canvas->referenceResolution = {1920, 1080};
        Step();
    }
}

// A text font from the system's DejaVu package (the tests measure against its metrics).
const Font* SharedFont() {
    // Both are function-local statics, so the file is read on the first call and later tests get
    // the same font. A failed load is remembered as well and gives a null pointer, which the
    // callers stop at.
    static Font font;
    static const bool loaded = font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf").ok();
    return loaded ? &font : nullptr;
}

TEST_F(SceneRendererUiTest, TextsDrawInHierarchyOrderAndFollowChangesToTheirLook) {
    world.services().SetFont(SharedFont());
    ASSERT_NE(world.services().font(), nullptr);
    Image* panel = ImageAt("Panel", canvasObject, {400, 200});
    GameObject* labelObject = world.CreateObject("Label", &panel->gameObject(), true);
    labelObject->rect.size = {400, 100};
    auto* label = labelObject->AddComponent<Text>();
    label->text = "ab";
    Image* badge = ImageAt("Badge", canvasObject, {10, 10});

    // The pointers lead into the current draw list, so the glyphs are collected again after each
    // Step and not kept across one.
    auto glyphs = [&] {
        std::vector<const DrawQuad*> out;
        for (const DrawQuad& q : world.drawList().quads)
            if (q.source == label) out.push_back(&q);
        return out;
    };
    EXPECT_EQ(Drawn(), (std::vector<const void*>{panel, label, label, badge})) << "one quad a glyph, between its neighbours";
    ASSERT_EQ(glyphs().size(), 2u);
    EXPECT_EQ(glyphs()[0]->texture, TextureKind::Font);

    label->text = "abc";
    Step();
    ASSERT_EQ(glyphs().size(), 3u) << "a new text is laid out again";
    // From the left edge of the first glyph to the right edge of the third; it needs the text to
    // have three glyphs.
    auto width = [&] { return glyphs()[2]->v[2].x - glyphs()[0]->v[0].x; };
    const float fullWidth = width();
    label->color = {1, 0, 0, 1};
    Step();
    EXPECT_EQ(glyphs()[0]->color, label->color);
    const float before = glyphs()[0]->v[0].x;
    labelObject->rect.anchoredPosition = {100, 0};
    Step();
    EXPECT_NEAR(glyphs()[0]->v[0].x, before + 100, 0.01f) << "and so is a moved one";
    // The canvas scales with the screen: at half its reference resolution in both directions the
    // text comes out half as wide.
    world.screen().SetSize(960, 540);
    Step();
    EXPECT_NEAR(width(), fullWidth / 2, 1.0f) << "and one on a screen of half the size";
    label->text.clear();
    // The comma operator runs the frame before the glyphs are collected. An empty text leaves no
    // quads behind.
    EXPECT_TRUE((Step(), glyphs().empty()));
}

}  // namespace

namespace platform {
namespace {

// A text too long for its box shrinks into it (unless told not to), and an outline is the same glyphs drawn
// first, widened, in the outline colour.
TEST_F(SceneRendererUiTest, TextsShrinkIntoTheirBoxAndDrawTheirOutlineUnderneath) {
    world.services().SetFont(SharedFont());
    ASSERT_NE(world.services().font(), nullptr);
    GameObject* o = world.CreateObject("Title", canvasObject, true);
    o->rect.size = {300, 80};
    auto* title = o->AddComponent<Text>();
    title->text = "ENJOYING THWACKERY?";
    title->fontSize = 58;
    // Without wrapping the text stays on one line, so shrinking is what can bring it inside the
    // box's width.
    title->wrap = false;
    // Gives the width and the number of the glyph quads proper. Outline quads are skipped because
    // they would count each glyph twice.
    auto extent = [&] {
        float x0 = 1e9f, x1 = -1e9f;
        int n = 0;
        for (const DrawQuad& q : world.drawList().quads)
            if (q.source == title && q.outline == 0) {
                x0 = std::min(x0, q.v[0].x);
                x1 = std::max(x1, q.v[1].x);
                ++n;
            }
        return std::pair<float, int>{x1 - x0, n};
    };
    const Rect box = Ui::ScreenRect(*o);
    // Glyph quads reach past the ink by the distance field's padding, at most 10 pixels either side here.
    constexpr float kPadding = 20;
    Step();
    const float fitted = extent().first;
    EXPECT_LE(fitted, box.w + kPadding) << "shrunk into its 300-pixel box";
    // Counted without an outline, as the yardstick for the quad count once there is one.
    const int glyphs = extent().second;
    title->shrinkToFit = false;
    Step();
    EXPECT_GT(extent().first, box.w * 1.5f) << "left at its size it spills out";
    title->shrinkToFit = true;

    title->outlineColor = {0.2f, 0.1f, 0, 1};
    title->outlineWidth = 4;
    Step();
    std::vector<const DrawQuad*> quads;
    for (const DrawQuad& q : world.drawList().quads)
        if (q.source == title) quads.push_back(&q);
    // The outline adds a second quad for each glyph. The whole outline pass comes first, so no
    // glyph's outline covers the face of its neighbour.
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(2 * glyphs));
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const bool outlinePass = i < static_cast<std::size_t>(glyphs);
        EXPECT_EQ(quads[i]->outline > 0, outlinePass) << i;
        EXPECT_EQ(quads[i]->color, outlinePass ? title->outlineColor : title->color) << i;
    }
    // The width is given in canvas units and reaches the quad in screen pixels, hence the canvas's
    // scale factor.
    EXPECT_FLOAT_EQ(quads[0]->outline, 4.0f * Ui::CanvasOf(*o)->ScaleFactor());
    // Room for the outline is taken from the space the text is fitted to, so the glyphs themselves
    // end up narrower than without one.
    EXPECT_LT(extent().first, fitted) << "the outline stays inside the box too";
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A button held down draws smaller and darker, with what is on it; released it draws as before.
TEST_F(SceneRendererUiTest, AButtonHeldDownDrawsSmallerAndDarkerWithItsChildren) {
    Image* button = ImageAt("Button", canvasObject, {200, 100});
    button->gameObject().AddComponent<Button>();
    Image* icon = ImageAt("Icon", &button->gameObject(), {50, 50});
    Image* other = ImageAt("Other", canvasObject, {10, 10});
    // Moved 500 pixels aside, since by default it would lie over the middle of the button, where
    // the press goes.
    other->gameObject().rect.anchoredPosition = {500, 0};
    auto quadOf = [&](const void* source) {
        for (const DrawQuad& q : world.drawList().quads)
            if (q.source == source) return q;
        return DrawQuad{};
    };
    auto width = [](const DrawQuad& q) { return q.v[1].x - q.v[0].x; };
    Step();
    const DrawQuad up = quadOf(button), iconUp = quadOf(icon), otherUp = quadOf(other);
    // The press lands in the middle of the button, which the icon also covers: a child image does
    // not keep the button from going down.
    Down(960, 540);
    Step();
    const DrawQuad down = quadOf(button);
    EXPECT_LT(width(down), width(up));
    EXPECT_NEAR((down.v[0].x + down.v[1].x) / 2, (up.v[0].x + up.v[1].x) / 2, 0.01f) << "about its middle";
    EXPECT_LT(down.color.r, up.color.r);
    EXPECT_LT(width(quadOf(icon)), width(iconUp)) << "what is on the button goes with it";
    EXPECT_EQ(width(quadOf(other)), width(otherUp)) << "nothing else changes";
    // Released at the same point. One frame is enough to restore size and colour exactly, so the
    // comparisons below allow no tolerance.
    Up(960, 540);
    Step();
    EXPECT_EQ(width(quadOf(button)), width(up));
    EXPECT_EQ(quadOf(button).color, up.color);
}

}  // namespace
}  // namespace platform

namespace {

// The renderer goes by the world's lists of enabled components, which change order as components come
// and go; the draw order must still be the hierarchy's, and follow re-parenting.
TEST_F(SceneRendererTest, DrawOrderFollowsTheHierarchyThroughEnablingAndReparenting) {
    auto* a = Sprite("A", 0);
    auto* b = Sprite("B", 0);
    auto* c = Sprite("C", 0);
    // Two different ways out of the list of enabled components: A's renderer is switched off,
    // while C's stays on and its object goes inactive.
    a->SetEnabled(false);
    c->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{b}));
    c->gameObject().SetActive(true);
    a->SetEnabled(true);  // listed again last, drawn first: its place in the hierarchy
    EXPECT_EQ(Drawn(), (std::vector<const void*>{a, b, c}));
    // As a child of A, C now comes before B, the next object at the top level.
    c->gameObject().SetParent(&a->gameObject());
    EXPECT_EQ(Drawn(), (std::vector<const void*>{a, c, b})) << "a re-parented object draws in its new place";
    GameObject* late = world.CreateObject("Late", &a->gameObject());
    auto* first = late->AddComponent<SpriteRenderer>();
    // A renderer added to an object made after several frames takes its place from the hierarchy:
    // after C, its older sibling, and still before B.
    first->sprite = &sprite;
    EXPECT_EQ(Drawn(), (std::vector<const void*>{a, c, first, b}));
    world.Destroy(&c->gameObject());
    EXPECT_EQ(Drawn(), (std::vector<const void*>{a, first, b})) << "left out from the frame it is destroyed in";
    // A second frame with no change in between: once the destroyed object is gone, the remaining
    // order must hold.
    EXPECT_EQ(Drawn(), (std::vector<const void*>{a, first, b}));
}

// A canvas inside another canvas's tree draws as part of the outer one, in hierarchy order; a disabled
// outer canvas hides both.
TEST_F(SceneRendererUiTest, NestedCanvasesDrawWithTheirRootCanvas) {
    Image* before = ImageAt("Before", canvasObject, {10, 10});
    GameObject* inner = world.CreateObject("Inner", canvasObject, true);
    inner->AddComponent<Canvas>()->sortingOrder = -5;  // nested: its own order does not count
    Image* inside = ImageAt("Inside", inner, {10, 10});
    Image* after = ImageAt("After", canvasObject, {10, 10});
    GameObject* top = world.CreateObject("Top", nullptr, true);
    // This canvas stands at the top level, so here the order does count, and 1 puts it after the
    // first canvas.
    top->AddComponent<Canvas>()->sortingOrder = 1;
    Image* over = ImageAt("Over", top, {10, 10});
    EXPECT_EQ(Drawn(), (std::vector<const void*>{before, inside, after, over}));
    // The inner canvas is still enabled itself, but its image goes with the outer one; the
    // separate canvas is not affected.
    canvas->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<const void*>{over}));
}

}  // namespace
