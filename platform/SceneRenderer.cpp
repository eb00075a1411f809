#include "platform/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {
namespace {

struct SortedSprite {
    SpriteRenderer* renderer;   // or, when null, the particle system below
    ParticleSystem* particles;
    int primary, secondary;  // group order (or own order), own order within the group
    std::uint64_t group;     // identifies the sorting group, to keep its renderers together (0: none)
    std::uint64_t sequence;  // hierarchy order
};

// The nearest enabled sorting group on the object or above it (the first one an object has counts),
// or null; false when the object or one above it is being destroyed.
bool FindSortingGroup(const GameObject& object, SortingGroup*& group) {
    group = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        if (o->destroying()) return false;
        if (!group)
            if (auto* g = o->GetComponent<SortingGroup>(); g && g->enabled()) group = g;
    }
    return true;
}

// Queues an enabled renderer or particle system with its sort keys.
void AddSprite(const World& world, SpriteRenderer* sr, ParticleSystem* ps, int ownOrder, std::vector<SortedSprite>& out) {
    Component& c = sr ? static_cast<Component&>(*sr) : static_cast<Component&>(*ps);
    SortingGroup* group;
    if (!FindSortingGroup(c.gameObject(), group)) return;
    const std::uint64_t sequence = world.HierarchyKey(c);
    if (group)
        out.push_back({sr, ps, group->sortingOrder, ownOrder, world.HierarchyKey(*group) + 1, sequence});
    else
        out.push_back({sr, ps, ownOrder, 0, 0, sequence});
}

void CollectSprites(const World& world, std::vector<SortedSprite>& out) {
    for (Component* c : world.Enabled(kind::SpriteRenderer))
        if (auto* sr = static_cast<SpriteRenderer*>(c); sr->sprite) AddSprite(world, sr, nullptr, sr->sortingOrder, out);
    for (Component* c : world.Enabled(kind::ParticleSystem))
        if (auto* ps = static_cast<ParticleSystem*>(c); ps->sprite && ps->isPlaying()) AddSprite(world, nullptr, ps, ps->sortingOrder, out);
}

DrawQuad SpriteQuad(Sprite s, Rect r, Color color, const void* source, bool flipX) {
    DrawQuad q;
    q.texture = TextureKind::Atlas;
    q.index = s->page;
    q.color = color;
    q.source = source;
    float u0 = static_cast<float>(s->x) / static_cast<float>(s->pageW), u1 = static_cast<float>(s->x + s->w) / static_cast<float>(s->pageW);
    float v0 = static_cast<float>(s->y) / static_cast<float>(s->pageH), v1 = static_cast<float>(s->y + s->h) / static_cast<float>(s->pageH);
    if (flipX) std::swap(u0, u1);
    q.v[0] = {r.x, r.y, u0, v1};
    q.v[1] = {r.x + r.w, r.y, u1, v1};
    q.v[2] = {r.x + r.w, r.y + r.h, u1, v0};
    q.v[3] = {r.x, r.y + r.h, u0, v0};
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

void DrawWorld(World& world, Camera* cam, DrawList& out) {
    static std::vector<SortedSprite> sprites;  // reused from frame to frame: no allocation once warm
    // Masks are shared by the renderers they clip (a mole's parts); each one's rectangle is worked out once.
    static std::vector<std::pair<const SpriteMask*, Rect>> masks;
    masks.clear();
    auto MaskRect = [&](const SpriteMask* m) {
        for (const auto& [mask, rect] : masks)
            if (mask == m) return rect;
        masks.emplace_back(m, m->WorldRect());
        return masks.back().second;
    };
    sprites.clear();
    CollectSprites(world, sprites);
    const ScreenProjection project = cam->Projection();
    // The hierarchy sequence breaks every tie, so a plain sort is stable and needs no buffer.
    std::sort(sprites.begin(), sprites.end(), [](const SortedSprite& a, const SortedSprite& b) {
        if (a.primary != b.primary) return a.primary < b.primary;
        if (a.group != b.group) return a.group < b.group;
        if (a.secondary != b.secondary) return a.secondary < b.secondary;
        return a.sequence < b.sequence;
    });
    for (const auto& s : sprites) {
        if (!s.renderer) {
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
            Rect mr = MaskRect(m);
            Vec3 mlo = project({mr.x, mr.y, p.z});
            Vec3 mhi = project({mr.x + mr.w, mr.y + mr.h, p.z});
            if (!ClipQuad(q, {mlo.x, mlo.y, mhi.x - mlo.x, mhi.y - mlo.y})) continue;
        }
        // Rotated about the object's screen position.
        if (float rot = sr->gameObject().rotation(); rot != 0) RotateQuad(q, project(p).xy(), rot);
        out.quads.push_back(q);
    }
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

void DrawImage(Image* img, DrawList& out) {
    Rect r = Ui::ScreenRect(img->gameObject());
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

void DrawText(Text* text, const Font* font, float scale, DrawList& out) {
    // Glyph quads are laid out again only when the text, its box or its look changed.
    Rect r = Ui::ScreenRect(text->gameObject());
    Text::LayoutCache& cache = text->layoutCache;
    float size = text->fontSize * scale;
    if (!cache.valid || cache.text != text->text || cache.size != size || !(cache.box == r) ||
        !(cache.color == text->color) || cache.alignment != text->alignment || cache.wrap != text->wrap) {
        cache.quads.clear();
        font->Layout(text->text, size, r, HorizontalOf(text->alignment), VerticalOf(text->alignment), text->color,
                     text->wrap ? r.w : 0, cache.quads, text);
        cache.text = text->text;
        cache.size = size;
        cache.box = r;
        cache.color = text->color;
        cache.alignment = text->alignment;
        cache.wrap = text->wrap;
        cache.valid = true;
    }
    out.quads.insert(out.quads.end(), cache.quads.begin(), cache.quads.end());
}

// Every canvas's images and texts, canvas by canvas in drawing order, each in hierarchy order.
void DrawCanvases(const World& world, DrawList& out) {
    static std::vector<Ui::CanvasGraphic> graphics;  // reused from frame to frame
    Ui::CanvasGraphics(world, graphics);
    const Canvas* canvas = nullptr;
    float scale = 1;
    for (const auto& [g, c] : graphics) {
        if (c != canvas) {
            canvas = c;
            scale = c->ScaleFactor();
        }
        if (auto* img = As<Image>(g)) DrawImage(img, out);
        else if (auto* text = As<Text>(g); text && world.font && !text->text.empty()) DrawText(text, world.font, scale, out);
    }
}

}  // namespace

void SceneRenderer::Build(World& world, DrawList& out) {
    out.reset(world.screenWidth(), world.screenHeight());
    Camera* cam = Camera::main();
    if (cam) {
        out.clear = cam->backgroundColor;
        DrawWorld(world, cam, out);
    }
    DrawCanvases(world, out);
}

}  // namespace platform
