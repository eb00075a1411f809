#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/core/GameObject.h"
#include "platform/core/HierarchyMemo.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteOrder.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {
namespace {

// The sprite drawn into r (its whole own rectangle); only the part with stored pixels gets a quad.
DrawQuad SpriteQuad(Sprite s, Rect r, Color color, const void* source, bool flipX) {
    DrawQuad q;
    q.texture = TextureKind::Atlas;
    q.index = s->page;
    q.color = color;
    q.source = source;
    float u0 = s->u0, u1 = s->u1;
    const float v0 = s->v0, v1 = s->v1;
    float left = s->left, right = s->right;
    if (flipX) {
        std::swap(u0, u1);
        left = 1.0f - s->right;
        right = 1.0f - s->left;
    }
    const float x0 = r.x + r.w * left, x1 = r.x + r.w * right;
    const float y0 = r.y + r.h * (1.0f - s->bottom), y1 = r.y + r.h * (1.0f - s->top);
    q.v[0] = {x0, y0, u0, v1};
    q.v[1] = {x1, y0, u1, v1};
    q.v[2] = {x1, y1, u1, v0};
    q.v[3] = {x0, y1, u0, v0};
    if (s->flat) {  // one colour all over: no texture to sample
        q.texture = TextureKind::None;
        q.index = 0;
        q.color = {color.r * s->flatColour[0], color.g * s->flatColour[1], color.b * s->flatColour[2],
                   color.a * s->flatColour[3]};
    }
    return q;
}

// Clips an axis-aligned quad to a rectangle, moving its texture coordinates with it.
bool ClipQuad(DrawQuad& q, Rect clip) {
    float x0 = q.v[0].x, x1 = q.v[1].x, y0 = q.v[0].y, y1 = q.v[2].y;
    float nx0 = std::max(x0, clip.x), nx1 = std::min(x1, clip.x + clip.w);
    float ny0 = std::max(y0, clip.y), ny1 = std::min(y1, clip.y + clip.h);
    if (nx0 >= nx1 || ny0 >= ny1) return false;
    auto lerpU = [&](float x) { return q.v[0].u + (q.v[1].u - q.v[0].u) * (x - x0) / (x1 - x0); };
    auto lerpV = [&](float y) { return q.v[0].v + (q.v[3].v - q.v[0].v) * (y - y0) / (y1 - y0); };
    float u0 = lerpU(nx0), u1 = lerpU(nx1), v0 = lerpV(ny0), v1 = lerpV(ny1);
    q.v[0] = {nx0, ny0, u0, v0};
    q.v[1] = {nx1, ny0, u1, v0};
    q.v[2] = {nx1, ny1, u1, v1};
    q.v[3] = {nx0, ny1, u0, v1};
    return true;
}

// Turns a quad's corners about a screen point.
void RotateQuad(DrawQuad& q, Vec2 centre, float degrees) {
    if (degrees == 0) return;
    float rad = degrees * 3.14159265f / 180.0f, cs = std::cos(rad), sn = std::sin(rad);
    for (auto& v : q.v) {
        float dx = v.x - centre.x, dy = v.y - centre.y;
        v.x = centre.x + dx * cs - dy * sn;
        v.y = centre.y + dx * sn + dy * cs;
    }
}

// Each particle is its sprite at its size, colour and spin, around its position.
void DrawParticles(const ParticleSystem& ps, const Camera* cam, const ScreenProjection& project, DrawList& out) {
    Sprite spr = ps.sprite;
    for (const auto& p : ps.particles()) {
        float size = ps.SizeAt(p);
        float w = spr->unitWidth() * size, h = spr->unitHeight() * size;
        Vec3 lo = project({p.position.x - w * 0.5f, p.position.y - h * 0.5f, p.position.z});
        Vec3 hi = project({p.position.x + w * 0.5f, p.position.y + h * 0.5f, p.position.z});
        if (lo.z <= 0 && !cam->orthographic) continue;
        DrawQuad q = SpriteQuad(spr, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, ps.ColorAt(p), &ps, false);
        RotateQuad(q, {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, p.rotation);
        out.quads.push_back(q);
    }
}

// What the renderer keeps for its world from frame to frame, so a warm frame allocates nothing: the world
// sprites in drawing order, the world rectangles of the masks that clip them (shared by a mole's parts: each
// worked out once a frame, kept by the mask's object), and the UI's graphics list and layout pass.
struct RendererState {
    SpriteOrder order;
    struct MaskArea {
        const SpriteMask* mask = nullptr;  // the first mask of its object asked about
        Rect rect;
    };
    HierarchyMemo<MaskArea> masks{"mask rectangles"};
    std::vector<Ui::CanvasGraphic> graphics;
    UiLayoutPass layouts;
    Rect MaskRect(const SpriteMask* m) {
        const MaskArea& area = masks.GetOwn(m->gameObject(), [m](const GameObject&) { return MaskArea{m, m->WorldRect()}; });
        return area.mask == m ? area.rect : m->WorldRect();  // a second mask on one object: not kept
    }
};

// Draws the sorted sprites below the UI, or (overUi) those over it.
void DrawSprites(RendererState& frame, const Camera* cam, const ScreenProjection& project, DrawList& out, bool overUi) {
    const std::vector<SpriteOrder::Entry>& entries = frame.order.entries();
    const std::size_t split = frame.order.firstOverUi();
    const std::size_t from = overUi ? split : 0, to = overUi ? entries.size() : split;
    for (std::size_t i = from; i < to; ++i) {
        const SpriteOrder::Entry& s = entries[i];
        if (!s.drawn) continue;
        if (!s.renderer) {  // particles are never over the UI
            DrawParticles(*s.particles, cam, project, out);
            continue;
        }
        SpriteRenderer* sr = s.renderer;
        const Vec3 p = sr->gameObject().position();
        const Rect b = sr->WorldBoundsAt(p, sr->gameObject().lossyScale());
        Vec3 lo = project({b.x, b.y, p.z});
        Vec3 hi = project({b.x + b.w, b.y + b.h, p.z});
        if (lo.z <= 0 && !cam->orthographic) continue;  // behind the camera
        DrawQuad q = SpriteQuad(sr->sprite, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, sr->color, sr, sr->flipX);
        if (SpriteMask* m = sr->mask.get(); m && m->isActiveAndEnabled()) {
            Rect mr = frame.MaskRect(m);
            Vec3 mlo = project({mr.x, mr.y, p.z});
            Vec3 mhi = project({mr.x + mr.w, mr.y + mr.h, p.z});
            if (!ClipQuad(q, {mlo.x, mlo.y, mhi.x - mlo.x, mhi.y - mlo.y})) continue;
        }
        // Rotated about the object's screen position.
        if (float rot = sr->gameObject().rotation(); rot != 0) RotateQuad(q, project(p).xy(), rot);
        out.quads.push_back(q);
    }
}

// Brings the world's sprites' order up to date, then draws those below the UI.
void DrawWorld(World& world, RendererState& frame, const Camera* cam, const ScreenProjection& project, DrawList& out) {
    frame.masks.Begin(world);
    frame.order.Update(world);
    DrawSprites(frame, cam, project, out, false);
}

HAlign HorizontalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return HAlign::Left;
        case TextAlign::UpperRight: case TextAlign::MiddleRight: case TextAlign::LowerRight: return HAlign::Right;
        default: return HAlign::Center;
    }
}
VAlign VerticalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return VAlign::Top;
        case TextAlign::LowerLeft: case TextAlign::LowerCenter: case TextAlign::LowerRight: return VAlign::Bottom;
        default: return VAlign::Middle;
    }
}

void DrawImage(Image* img, Rect r, DrawList& out) {
    if (img->sprite && img->preserveAspect && img->sprite->h > 0 && r.h > 0) {
        float sa = static_cast<float>(img->sprite->w) / static_cast<float>(img->sprite->h);
        if (r.w / r.h > sa) {
            float w = r.h * sa;
            r = {r.x + (r.w - w) * img->gameObject().rect.pivot.x, r.y, w, r.h};
        } else {
            float h = r.w / sa;
            r = {r.x, r.y + (r.h - h) * img->gameObject().rect.pivot.y, r.w, h};
        }
    }
    DrawQuad q;
    if (img->sprite) {
        q = SpriteQuad(img->sprite, r, img->color, img, false);
    } else {
        q.texture = TextureKind::None;
        q.color = img->color;
        q.source = img;
        q.v[0] = {r.x, r.y, 0, 0};
        q.v[1] = {r.x + r.w, r.y, 0, 0};
        q.v[2] = {r.x + r.w, r.y + r.h, 0, 0};
        q.v[3] = {r.x, r.y + r.h, 0, 0};
    }
    if (img->fillMethod == FillMethod::Horizontal) {
        if (img->fillAmount() <= 0) return;
        if (img->fillAmount() < 1 && !ClipQuad(q, {r.x, r.y, r.w * img->fillAmount(), r.h})) return;
    }
    out.quads.push_back(q);
}

// A button held down is drawn a little smaller and darker, with everything on it.
constexpr float kPressedScale = 0.93f, kPressedShade = 0.82f;

bool HeldDown(const World& world, const GameObject& o) {
    const Button* button = o.GetComponent<Button>();
    if (!button || !button->interactable) return false;
    for (const auto& [finger, pressed] : world.ui().pressed)
        if (pressed.get() == button) return true;
    return false;
}

void PressQuads(DrawList& out, std::size_t first, Rect around) {
    const float cx = around.x + around.w * 0.5f, cy = around.y + around.h * 0.5f;
    for (std::size_t i = first; i < out.quads.size(); ++i) {
        DrawQuad& q = out.quads[i];
        for (DrawVertex& v : q.v) {
            v.x = cx + (v.x - cx) * kPressedScale;
            v.y = cy + (v.y - cy) * kPressedScale;
        }
        q.outline *= kPressedScale;
        q.color.r *= kPressedShade;
        q.color.g *= kPressedShade;
        q.color.b *= kPressedShade;
    }
}

void DrawText(Text* text, Rect r, const Font* font, float scale, DrawList& out) {
    // Glyph quads are laid out again only when the text, its box or its look changed.
    Text::LayoutCache& cache = text->layoutCache;
    float size = text->fontSize * scale;
    float minSize = text->minFontSize * scale, outline = text->outlineWidth * scale;
    if (!cache.valid || cache.text != text->text || cache.size != size || !(cache.box == r) ||
        !(cache.color == text->color) || cache.alignment != text->alignment || cache.wrap != text->wrap ||
        cache.shrinkToFit != text->shrinkToFit || cache.minSize != minSize ||
        !(cache.outlineColor == text->outlineColor) || cache.outline != outline) {
        cache.quads.clear();
        // The outline keeps inside the box too.
        const Rect inner{r.x + outline, r.y + outline, std::max(r.w - 2 * outline, 1.0f),
                         std::max(r.h - 2 * outline, 1.0f)};
        const float fitted = text->shrinkToFit
                                 ? font->FitSize(text->text, size, {inner.w, inner.h}, text->wrap, minSize)
                                 : size;
        auto layout = [&](Color color, std::vector<DrawQuad>& quads) {
            font->Layout(text->text, fitted, inner, HorizontalOf(text->alignment), VerticalOf(text->alignment),
                         color, text->wrap ? inner.w : 0, quads, text);
        };
        if (outline > 0 && text->outlineColor.a > 0) {
            layout(text->outlineColor, cache.quads);
            for (DrawQuad& q : cache.quads) q.outline = outline;
        }
        layout(text->color, cache.quads);
        cache.text = text->text;
        cache.size = size;
        cache.box = r;
        cache.color = text->color;
        cache.alignment = text->alignment;
        cache.wrap = text->wrap;
        cache.shrinkToFit = text->shrinkToFit;
        cache.minSize = minSize;
        cache.outlineColor = text->outlineColor;
        cache.outline = outline;
        cache.valid = true;
    }
    out.quads.insert(out.quads.end(), cache.quads.begin(), cache.quads.end());
}

// The held button on the object or above it, within its canvas; null when none is.
const GameObject* HeldButtonOver(const World& world, const GameObject& o) {
    for (const GameObject* a = &o; a; a = a->parent())
        if (HeldDown(world, *a)) return a;
    return nullptr;
}

// Every canvas's images and texts, canvas by canvas in drawing order, each in hierarchy order. The sprites
// drawn over the UI go in before the first canvas drawn over every sprite, or after all canvases.
void DrawCanvases(const World& world, RendererState& frame, const Camera* cam, const ScreenProjection& project,
                  DrawList& out) {
    bool spritesOverUi = !cam || !frame.order.anyOverUi();  // true once drawn, or when there are none
    std::vector<Ui::CanvasGraphic>& graphics = frame.graphics;
    UiLayoutPass& layouts = frame.layouts;
    layouts.Begin(world);
    Ui::CanvasGraphics(layouts, graphics);
    const Canvas* canvas = nullptr;
    float scale = 1;
    const bool anyHeld = !world.ui().pressed.empty();
    for (const auto& [g, c, layer] : graphics) {
        if (!spritesOverUi && layer->overSprites) {
            DrawSprites(frame, cam, project, out, true);
            spritesOverUi = true;
        }
        if (c != canvas) {
            canvas = c;
            scale = c->ScaleFactor();
        }
        const std::size_t first = out.quads.size();
        if (auto* img = As<Image>(g)) DrawImage(img, layouts.ScreenRect(img->gameObject()), out);
        else if (auto* text = As<Text>(g); text && world.services().font() && !text->text.empty())
            DrawText(text, layouts.ScreenRect(text->gameObject()), world.services().font(), scale, out);
        if (anyHeld)
            if (const GameObject* held = HeldButtonOver(world, g->gameObject())) PressQuads(out, first, layouts.ScreenRect(*held));
    }
    if (!spritesOverUi) DrawSprites(frame, cam, project, out, true);
}

}  // namespace

void SceneRenderer::Build(World& world, DrawList& out) {
    out.reset(world.screen().width(), world.screen().height());
    out.scene = world.scenes().activeName();
    Camera* cam = Camera::main();
    ScreenProjection project{};
    RendererState& frame = world.Kept<RendererState>();
    if (cam) {
        out.clear = cam->backgroundColor;
        project = cam->Projection();
        DrawWorld(world, frame, cam, project, out);
    }
    DrawCanvases(world, frame, cam, project, out);
}

}  // namespace platform
