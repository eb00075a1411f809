/*
 * Works out how much of the lawn a hole and its risen mole cover, then tests that rectangle
 * against the play area's border, the overlays and the buttons' touch areas. HoleFootprint
 * measures a single hole, and the tests move the result to each hole position instead of building
 * the hole again. Measure turns UI objects into world rectangles, so both sides are compared in
 * the same units. The test functions return lists of problems and leave the throwing to
 * CheckPlayArea, which reports the first one.
 */
#include "level/PlayAreaCheck.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "config/LevelObjectType.h"
#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/content/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TouchTarget.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

constexpr float kHoleScale = 0.5f;  // the level controller's scale for every hole

// A first rectangle with neither width nor height counts as empty and gives way to the second, so
// a footprint can be grown from nothing without being stretched to the origin. Otherwise the
// result spans both: (0, 0) sized 2 by 1 and (1, -1) sized 3 by 1 give (0, -1) sized 4 by 2.
platform::Rect Union(platform::Rect a, platform::Rect b) {
    if (a.w <= 0 && a.h <= 0) return b;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The highest local y the controller ever gives its own object.
float HighestY(const platform::AnimatorController& controller, float fallback) {
    float best = fallback;
    bool found = false;
    for (const auto& state : controller.states)
        for (const auto& track : state.clip.tracks)
            if (track.path.empty() && track.property == platform::AnimProperty::PositionY)
                for (const auto& key : track.keys) {
                    // The first key replaces the fallback even when it is lower: with a fallback
                    // of 1 and keys -0.5 and 0.3 the result is 0.3. The fallback counts only when
                    // no key moves the object vertically.
                    best = found ? std::max(best, key.value) : key.value;
                    found = true;
                }
    return best;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x = 2 is clear of one starting at x = 2.
bool Overlap(platform::Rect a, platform::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Prints two opposite corners, not a corner and a size: x 1, y 2, width 3, height 4 reads (1.00,
// 2.00)-(4.00, 6.00).
std::string Corners(platform::Rect r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)-(%.2f, %.2f)", r.x, r.y, r.x + r.w, r.y + r.h);
    return text;
}

// The place of the first hole of the level whose footprint, moved to it, overlaps the rectangle; none when no
// hole's does. The level hands out its holes as a new list, so the place is copied out of it.
std::optional<platform::Vec2> HoleUnder(const LevelDefinition& level, platform::Rect footprint, platform::Rect r) {
    for (const LevelObjectPosition& h : level.holes())
        if (Overlap({h.position.x + footprint.x, h.position.y + footprint.y, footprint.w, footprint.h}, r))
            return h.position;
    return std::nullopt;
}

std::string Point(platform::Vec2 p) {
    char at[64];
    std::snprintf(at, sizeof at, "(%.2f, %.2f)", p.x, p.y);
    return at;
}

// The UI objects at `paths` in the area's scene, each as a rectangle on the lawn's plane: its screen rectangle
// at the reference resolution, passed through `shape`, seen by the camera. `field` names the list in
// PlayArea.json for the errors.
template <class Shape>
std::vector<PlayOverlay> Measure(platform::Content& content, const PlayArea& area, const std::vector<std::string>& paths,
                                 const char* field, Shape shape) {
    const std::string file = content.Display(content.dir() / "settings" / "PlayArea.json");
    // The scene is built in a world of its own that ends with this function; the results hold
    // copied paths, rectangles and alphas, so nothing points back into it.
    platform::World scratch;  // the reference resolution's screen
    content.BuildScene(scratch, area.overlayScene, false);
    const platform::GameObject* cameraObject = scratch.Find("Main Camera");
    const platform::Camera* camera = cameraObject ? cameraObject->GetComponent<platform::Camera>() : nullptr;
    if (!camera) throw platform::ContentError(file, "/overlayScene", "scene " + area.overlayScene + " has no Main Camera");
    // The lawn lies on the plane z = 0, in front of the camera.
    const float depth = -camera->gameObject().position().z;
    std::vector<PlayOverlay> out;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const platform::GameObject* object = scratch.Find(paths[i]);
        if (!object)
            throw platform::ContentError(file, std::string("/") + field + "/" + std::to_string(i),
                                         "scene " + area.overlayScene + " has no object " + paths[i]);
        // The shape works on the screen rectangle, before projection, because the least touch size
        // is a screen length and not a world one.
        const platform::Rect r = shape(platform::Ui::ScreenRect(*object));
        // Both corners are projected at the lawn's distance: a camera at z = -10 gives a depth of
        // 10. Two corners describe the whole rectangle as long as the camera faces the lawn
        // squarely.
        const platform::Vec3 a = camera->ScreenToWorldPoint({r.x, r.y, depth});
        const platform::Vec3 b = camera->ScreenToWorldPoint({r.x + r.w, r.y + r.h, depth});
        // Alpha starts at 0 here, not at the struct's default of 1, so the maximum below comes
        // from the graphics alone.
        PlayOverlay overlay{paths[i], {a.x, a.y, b.x - a.x, b.y - a.y}, 0};
        for (const auto* graphic : object->GetComponentsInChildren<platform::Graphic>(true))
            overlay.alpha = std::max(overlay.alpha, graphic->color.a);
        // Results keep the order of the paths, and the callers' tests rely on it: they use the
        // position in this list as the index in the JSON path.
        out.push_back(overlay);
    }
    return out;
}

}  // namespace

platform::Rect HoleFootprint(platform::Content& content) {
    platform::World scratch;
    platform::GameObject* hole = content.Instantiate(scratch, *content.Template("HoleAndMole"), nullptr, false);
    hole->SetLocalScale({kHoleScale, kHoleScale, hole->localScale().z});
    platform::GameObject* mole = nullptr;
    // The mole is recognised by the tag on its picture's object; if several pictures carry the
    // tag, the last one visited is used.
    for (auto* renderer : hole->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (renderer->gameObject().tag == "HoleAndMole") mole = &renderer->gameObject();
    if (!mole) throw platform::ContentError("templates/HoleAndMole.json", "", "no mole picture tagged HoleAndMole");
    if (auto* animator = mole->GetComponent<platform::Animator>(); animator && animator->controller) {
        const platform::Vec3 p = mole->localPosition();
        // The mole has to be raised before the bounds are read below, or the footprint would cover
        // it only at its template height. With no vertical keys it stays at that height.
        mole->SetLocalPosition({p.x, HighestY(*animator->controller, p.y), p.z});
    }

    // The mole, and the pictures that stay where the template puts them (animated ones, loot and score
    // pop-ups, fly off on purpose).
    platform::Rect footprint;
    for (auto* renderer : hole->GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        platform::GameObject& object = renderer->gameObject();
        bool animated = false;
        // An animator on the object itself or on any ancestor rules the picture out. The mole is
        // exempt, since it is animated too but has already been put at its highest point.
        for (platform::GameObject* o = &object; o && &object != mole; o = o->parent())
            if (o->GetComponent<platform::Animator>()) animated = true;
        if (!animated && renderer->sprite) footprint = Union(footprint, renderer->WorldBounds());
    }
    scratch.Destroy(hole);
    return footprint;
}

std::vector<PlayAreaProblem> HolesOutside(const LevelSettings& levels, platform::Rect footprint, const PlayArea& area) {
    std::vector<PlayAreaProblem> problems;
    for (std::size_t l = 0; l < levels.levels.size(); ++l) {
        const LevelDefinition& level = levels.levels[l];
        for (std::size_t i = 0; i < level.levelObjectPositions.size(); ++i) {
            const LevelObjectPosition& entry = level.levelObjectPositions[i];
            // Other object types are skipped but still counted by the index, so the JSON path
            // points at the right entry of the full list.
            if (entry.type != LevelObjectType::HoleAndMole) continue;
            const platform::Rect r{entry.position.x + footprint.x, entry.position.y + footprint.y, footprint.w, footprint.h};
            // Touching the border is allowed. A footprint at (-1, -0.5) sized 2 by 3, moved to a
            // hole at (3, 1), reaches from (2, 0.5) to (4, 3.5): it passes with a right border of
            // 4 and fails with 3.9.
            if (r.x >= area.min.x && r.y >= area.min.y && r.x + r.w <= area.max.x && r.y + r.h <= area.max.y) continue;
            problems.push_back({"/levels/" + std::to_string(l) + "/levelObjectPositions/" + std::to_string(i) + "/position",
                                "level " + std::to_string(level.level) + ": the hole and its risen mole cover " +
                                    Corners(r) + ", outside the play area " +
                                    Corners({area.min.x, area.min.y, area.max.x - area.min.x, area.max.y - area.min.y}) +
                                    " of PlayArea.json"});
        }
    }
    return problems;
}

std::vector<PlayOverlay> MeasureOverlays(platform::Content& content, const PlayArea& area) {
    return Measure(content, area, area.overlays, "overlays", [](platform::Rect r) { return r; });
}

std::vector<PlayOverlay> MeasureTouchAreas(platform::Content& content, const PlayArea& area) {
    // The least touch side is derived from the reference screen height, matching the resolution at
    // which Measure reads the screen rectangles.
    const float side = platform::MinTouchSide(static_cast<float>(platform::kScreenHeight));
    return Measure(content, area, area.buttons, "buttons", [side](platform::Rect r) { return platform::TouchArea(r, side); });
}

std::vector<PlayAreaProblem> OverlaysOverHoles(const LevelSettings& levels, platform::Rect footprint,
                                               const std::vector<PlayOverlay>& overlays, const PlayArea& area) {
    std::vector<PlayAreaProblem> problems;
    for (std::size_t k = 0; k < overlays.size(); ++k) {
        const PlayOverlay& overlay = overlays[k];
        // An overlay exactly at the limit passes, and one that passes is not compared with the
        // holes at all.
        if (overlay.alpha <= area.overlayMaxAlpha) continue;
        for (const LevelDefinition& level : levels.levels) {
            const std::optional<platform::Vec2> covered = HoleUnder(level, footprint, overlay.world);
            if (!covered) continue;
            // The limit is printed with six decimals and cut to four characters, so 0.6 reads
            // 0.60.
            problems.push_back({"/overlays/" + std::to_string(k),
                                "level " + std::to_string(level.level) + ": " + overlay.object + " of scene " +
                                    area.overlayScene + " covers " + Corners(overlay.world) +
                                    ", over the hole at " + Point(*covered) +
                                    " and its mole; move it clear of the holes or make it translucent (alpha at most " +
                                    std::to_string(area.overlayMaxAlpha).substr(0, 4) + ")"});
            break;  // one level names the overlay
        }
    }
    return problems;
}

// Alpha plays no part here, unlike in OverlaysOverHoles: a faint button takes taps just as an
// opaque one does.
std::vector<PlayAreaProblem> TouchAreasOverHoles(const LevelSettings& levels, platform::Rect footprint,
                                                 const std::vector<PlayOverlay>& touchAreas, const PlayArea& area) {
    std::vector<PlayAreaProblem> problems;
    for (std::size_t k = 0; k < touchAreas.size(); ++k)
        for (const LevelDefinition& level : levels.levels) {
            const std::optional<platform::Vec2> covered = HoleUnder(level, footprint, touchAreas[k].world);
            if (!covered) continue;
            problems.push_back({"/buttons/" + std::to_string(k),
                                "level " + std::to_string(level.level) + ": the touch area of " + touchAreas[k].object +
                                    " of scene " + area.overlayScene + " covers " + Corners(touchAreas[k].world) +
                                    ", over the hole at " + Point(*covered) +
                                    ": a tap on its mole would press the button; move the button clear of the holes"});
            break;  // one level names the button
        }
    return problems;
}

void CheckPlayArea(platform::Content& content) {
    const LevelSettings* levels = content.Asset<LevelSettings>("LevelSettings");
    const PlayArea* area = content.Asset<PlayArea>("PlayArea");
    const platform::Rect footprint = HoleFootprint(content);
    // Hole positions are checked first, and a failure ends the check before the overlay scene is
    // built. The footprint is measured once and shared by all three tests.
    const auto problems = HolesOutside(*levels, footprint, *area);
    if (!problems.empty())
        throw platform::ContentError(content.Display(content.dir() / "settings" / "LevelSettings.json"),
                                     problems.front().jsonPath, problems.front().message);
    auto covering = OverlaysOverHoles(*levels, footprint, MeasureOverlays(content, *area), *area);
    auto pressing = TouchAreasOverHoles(*levels, footprint, MeasureTouchAreas(content, *area), *area);
    // Button problems go behind overlay problems, so a button is reported only when no overlay
    // covers a hole.
    covering.insert(covering.end(), pressing.begin(), pressing.end());
    if (!covering.empty())
        throw platform::ContentError(content.Display(content.dir() / "settings" / "PlayArea.json"),
                                     covering.front().jsonPath, covering.front().message);
}

}  // namespace thwackery
