// UI: canvases, images, texts and buttons laid out by UI rectangles over the world.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Constants.h"
#include "platform/core/DrawList.h"
#include "platform/core/Event.h"
#include "platform/core/HierarchyMemo.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/render/Sprite.h"

namespace platform {

class GameObject;
class World;

// Maps a reference resolution onto the screen: its UI is laid out in the frame, the largest rectangle of the
// reference's proportions centred in the screen's safe area, so the whole reference area is always shown.
class Canvas : public Component {
public:
    static constexpr ComponentKinds kKind = kind::Canvas;
    using KindOf = Canvas;
    Canvas() { AddKinds(kKind); }
    Vec2 referenceResolution{kScreenWidth, kScreenHeight};
    int sortingOrder = 0;  // canvases draw in this order, lowest first
    // A canvas inside another canvas's UI is laid out as part of it and, unless it overrides the sorting,
    // draws with it; overriding, it draws at its own sorting order among all canvases (a dialog over its HUD).
    bool overrideSorting = false;
    // Drawn over every sprite, those drawn over the UI too (a dialog over a pickup flying over the HUD).
    bool overSprites = false;
    template <class V>
    void Reflect(V& v) {
        v("referenceResolution", referenceResolution);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("overSprites", overSprites);
    }
    // Screen pixels per reference unit: the frame's size over the reference resolution.
    float ScaleFactor() const;
    // The frame in screen pixels, origin bottom-left.
    Rect Frame() const;

private:
    void Refit() const;
    // The last frame and factor and what they were worked out from: the safe area and reference seldom change.
    mutable float fitFor_[6] = {0, 0, 0, 0, 0, 0};
    mutable Rect frame_;
    mutable float scale_ = 1;
};

// Something drawn on a canvas and hit by UI ray casts.
class Graphic : public Component {
public:
    static constexpr ComponentKinds kKind = kind::Graphic;
    using KindOf = Graphic;
    Graphic() { AddKinds(kKind); }
    Color color;
    bool raycastTarget = true;
};

enum class FillMethod { None, Horizontal };

class Image : public Graphic {
public:
    static constexpr ComponentKinds kKind = kind::Image;
    using KindOf = Image;
    Image() { AddKinds(kKind); }
    Sprite sprite = nullptr;
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;
    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("raycastTarget", raycastTarget);
        v("fillMethod", fillMethod);
        v("fillAmount", fillAmount_);
        v("preserveAspect", preserveAspect);
    }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

private:
    float fillAmount_ = 1;  // horizontal fill fraction, 0..1
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // reference pixels, the font's em size
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool shrinkToFit = true;   // a text too big for its box is drawn smaller, down to minFontSize
    float minFontSize = 16;    // reference pixels
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;    // reference pixels around every glyph, drawn under the text; 0 for none
    static constexpr ComponentKinds kKind = kind::Text;
    using KindOf = Text;
    Text() {
        AddKinds(kKind);
        raycastTarget = false;
    }
    template <class V>
    void Reflect(V& v) {
        v("text", text);
        v("fontSize", fontSize);
        v("color", color);
        v("alignment", alignment);
        v("wrap", wrap);
        v("raycastTarget", raycastTarget);
        v("shrinkToFit", shrinkToFit);
        v("minFontSize", minFontSize);
        v("outlineColor", outlineColor);
        v("outlineWidth", outlineWidth);
    }
    // Shows a whole number; writes the text only when it reads otherwise (HUD counters set every frame).
    void SetNumber(long long value);
    // The renderer's glyph quads of the last layout, reused while nothing that shapes them changes.
    struct LayoutCache {
        bool valid = false;
        std::string text;
        float size = 0;
        Rect box;
        Color color;
        TextAlign alignment = TextAlign::MiddleCenter;
        bool wrap = true;
        bool shrinkToFit = true;
        float minSize = 0;
        Color outlineColor;
        float outline = 0;
        std::vector<DrawQuad> quads;
    } layoutCache;
};

// Raises onClick when a touch that began on it ends on it; the clicked button becomes the selected object.
class Button : public Component {
public:
    static constexpr ComponentKinds kKind = kind::Button;
    using KindOf = Button;
    Button() { AddKinds(kKind); }
    bool interactable = true;
    Event<> onClick;
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("onClick", onClick);
    }
};

// Lays its active children out in a row centred on its own rectangle, spacing apart, every frame: a row of
// buttons some of which may be hidden stays centred. The children are anchored at the middle of its width.
class HorizontalLayout : public Component {
public:
    float spacing = 0;  // canvas units between neighbours
    template <class V>
    void Reflect(V& v) {
        v("spacing", spacing);
    }
    // Places the children now (Update calls it).
    void Arrange();

protected:
    void Update() override { Arrange(); }
};

// Grows its object from a little smaller to its own scale, with a slight overshoot, each time it is shown: a
// dialog or panel popping in. Runs on real time, so it pops in while the game is paused too.
class PopIn : public Component {
public:
    float duration = 0.2f;  // seconds of real time
    float from = 0.8f;      // starting scale, a fraction of the object's own
    template <class V>
    void Reflect(V& v) {
        v("duration", duration);
        v("from", from);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Vec3 rest_{1, 1, 1};
    double startedAt_ = 0;
    bool running_ = false;
};

// An object's UI layout: its rectangle in canvas units in its parent's unscaled space, and the mapping from
// its own unscaled space to screen pixels (x * sx + ox, y * sy + oy).
struct UiLayout {
    Rect local;  // where the object's children are laid out
    float sx = 1, sy = 1, ox = 0, oy = 0;
    bool canvasAtOrAbove = false;  // a canvas on the object or above it
    // Where the object is drawn and hit, in the same units: its rectangle, with each stretched edge that lies on
    // its parent's edge carried out to the parent's bleed edge. A canvas's bleed is the whole screen, so
    // backdrops and shades reach past the reference area to the screen's edges.
    Rect bleed;
};

// A graphic, its root canvas and the canvas it draws with, an entry of the Ui's drawing-order list.
struct CanvasGraphic {
    Graphic* graphic;
    Canvas* canvas;  // its root canvas
    Canvas* layer;   // the canvas it draws with (its root's, or a nested one that overrides the sorting)
};

// The layouts of one pass over a scene that does not change during it (a frame's drawing, a ray cast):
// each object's layout is worked out once, from its parent's, instead of from the top for every graphic.
// It also holds the lists the Ui calls through it fill and empty, so a warm pass allocates nothing.
class UiLayoutPass {
public:
    void Begin(const World& world) { memo_.Begin(world); }
    const World& world() const { return memo_.world(); }
    // The same rectangle as Ui::ScreenRect.
    Rect ScreenRect(const GameObject& object);
    // The topmost canvas on the object or above it (root), and the canvas it draws with (layer: the nearest
    // one on it or above it that overrides the sorting, else its root); both null when there is none or an
    // object on the way is being destroyed.
    struct Canvases {
        Canvas* root;
        Canvas* layer;
    };
    Canvases CanvasesOf(const GameObject& object);

private:
    struct Entry {
        UiLayout layout;
        Canvas* rootCanvas = nullptr;
        Canvas* sortingCanvas = nullptr;
        bool destroying = false;
    };
    const Entry& Of(const GameObject& object);
    HierarchyMemo<Entry> memo_{"UI layouts"};

    // The Ui calls' scratch: each holds nothing between calls.
    friend class Ui;
    struct KeyedGraphic {
        CanvasGraphic entry;
        int canvasOrder;
        std::uint32_t canvasPlace;
        std::uint64_t place;
    };
    std::vector<KeyedGraphic> keyed_;          // CanvasGraphics's sort
    std::vector<CanvasGraphic> drawOrder_;     // RaycastAll's
    std::vector<Graphic*> hits_;               // ButtonAt's
};

class Ui {
public:
    // The object's rectangle in screen pixels (origin bottom-left), laid out from its canvas down.
    static Rect ScreenRect(const GameObject& object);
    // The canvas an object belongs to (nearest ancestor with one), or null.
    static Canvas* CanvasOf(const GameObject& object);
    // Every graphic under the screen point, topmost first (active, enabled, ray-cast targets).
    static std::vector<Graphic*> RaycastAll(Vec2 screenPoint);
    // The same into a caller's list, which keeps its capacity from call to call.
    static void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& hits);
    // The same through a caller's layout pass, begun on the world: a look at the screen that leaves the ray
    // cast's own layouts as the frames left them.
    static void RaycastAll(UiLayoutPass& pass, Vec2 screenPoint, std::vector<Graphic*>& hits);
    // The button a press at the point reaches: the first button on the topmost graphic's object or above it,
    // when that one is active, enabled and interactable (null when it is not). Where the topmost graphic is
    // no button's, or there is none, the nearest usable button drawn in front of it whose touch area
    // (TouchTarget.h: its picture grown to a fingertip's size) holds the point; else null.
    static Button* ButtonAt(Vec2 screenPoint);
    static Button* ButtonAt(UiLayoutPass& pass, Vec2 screenPoint);
    // The enabled graphics under enabled root canvases and enabled canvases they draw with, in drawing order: by the canvas each draws with
    // (its root, or a nested canvas overriding the sorting), those by sorting order then hierarchy, each
    // canvas's graphics in hierarchy order. Fills a caller's list from the world's list of graphics.
    using CanvasGraphic = platform::CanvasGraphic;
    static void CanvasGraphics(UiLayoutPass& pass, std::vector<CanvasGraphic>& out);
    // The selected UI object (the last clicked button), or null.
    static GameObject* selected();
    static void SetSelected(GameObject* object);
};

}  // namespace platform

template <>
struct platform::EnumTraits<platform::FillMethod> {
    static constexpr std::array<std::pair<platform::FillMethod, std::string_view>, 2> values{
        {{platform::FillMethod::None, "None"}, {platform::FillMethod::Horizontal, "Horizontal"}}};
};
template <>
struct platform::EnumTraits<platform::TextAlign> {
    static constexpr std::array<std::pair<platform::TextAlign, std::string_view>, 9> values{{
        {platform::TextAlign::UpperLeft, "UpperLeft"},
        {platform::TextAlign::UpperCenter, "UpperCenter"},
        {platform::TextAlign::UpperRight, "UpperRight"},
        {platform::TextAlign::MiddleLeft, "MiddleLeft"},
        {platform::TextAlign::MiddleCenter, "MiddleCenter"},
        {platform::TextAlign::MiddleRight, "MiddleRight"},
        {platform::TextAlign::LowerLeft, "LowerLeft"},
        {platform::TextAlign::LowerCenter, "LowerCenter"},
        {platform::TextAlign::LowerRight, "LowerRight"},
    }};
};
