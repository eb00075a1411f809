/*
 * Measures how much room a hole with its risen mole takes, then tests that rectangle at every hole
 * position of every level. HoleFootprint builds one hole from the template in a throwaway world
 * and returns its bounds relative to the origin; HolesOutside shifts those bounds to each position
 * and collects the misfits; CheckPlayArea loads the assets, joins the two and throws on the first
 * problem.
 */
#include "level/PlayAreaCheck.h"

#include <algorithm>
#include <cstdio>

#include "config/LevelObjectType.h"
#include "platform/animation/Animator.h"
#include "platform/content/Content.h"
#include "platform/content/ContentError.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {

constexpr float kHoleScale = 0.5f;  // the level controller's scale for every hole

platform::Rect Union(platform::Rect a, platform::Rect b) {
    // A rectangle with no size counts as empty, so the first picture replaces it instead of
    // stretching the result to (0, 0).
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
                    // The first key replaces the fallback even when it is lower: with fallback 0.5
                    // and keys -1 and -0.2 the result is -0.2. The fallback survives only when no
                    // key sets the object's own y.
                    best = found ? std::max(best, key.value) : key.value;
                    found = true;
                }
    return best;
}

std::string Corners(platform::Rect r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)-(%.2f, %.2f)", r.x, r.y, r.x + r.w, r.y + r.h);
    return text;
}

}  // namespace

platform::Rect HoleFootprint(platform::Content& content) {
    platform::World scratch;
    platform::GameObject* hole = content.Instantiate(scratch, *content.Template("HoleAndMole"), nullptr, false);
    hole->SetLocalScale({kHoleScale, kHoleScale, hole->localScale().z});
    platform::GameObject* mole = nullptr;
    for (auto* renderer : hole->GetComponentsInChildren<platform::SpriteRenderer>(true))
        if (renderer->gameObject().tag == "HoleAndMole") mole = &renderer->gameObject();
    if (!mole) throw platform::ContentError("templates/HoleAndMole.json", "", "no mole picture tagged HoleAndMole");
    if (auto* animator = mole->GetComponent<platform::Animator>(); animator && animator->controller) {
        const platform::Vec3 p = mole->localPosition();
        // Raises the mole by hand to its peak, so the bounds below include it without playing the
        // animation.
        mole->SetLocalPosition({p.x, HighestY(*animator->controller, p.y), p.z});
    }

    // The mole, and the pictures that stay where the template puts them (animated ones, loot and score
    // pop-ups, fly off on purpose).
    platform::Rect footprint;
    for (auto* renderer : hole->GetComponentsInChildren<platform::SpriteRenderer>(true)) {
        platform::GameObject& object = renderer->gameObject();
        bool animated = false;
        // The walk goes up through all parents, so a picture under an animated object is left out
        // too. The mole is exempt, because its own Animator would otherwise exclude it.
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
            if (entry.type != LevelObjectType::HoleAndMole) continue;
            // The footprint was measured at the origin, so adding the position is enough: (-0.5,
            // -0.4) sized 1 by 1.5, for a hole at (2, -1), covers (1.5, -1.4)-(2.5, 0.1).
            const platform::Rect r{entry.position.x + footprint.x, entry.position.y + footprint.y, footprint.w, footprint.h};
            // Touching an edge of the area still counts as inside.
            if (r.x >= area.min.x && r.y >= area.min.y && r.x + r.w <= area.max.x && r.y + r.h <= area.max.y) continue;
            // The path uses zero-based array indices, with i counting entries of other types too,
            // so it points at the real JSON element; the message uses the level's own number.
            problems.push_back({"/levels/" + std::to_string(l) + "/levelObjectPositions/" + std::to_string(i) + "/position",
                                "level " + std::to_string(level.level) + ": the hole and its risen mole cover " +
                                    Corners(r) + ", outside the play area " +
                                    Corners({area.min.x, area.min.y, area.max.x - area.min.x, area.max.y - area.min.y}) +
                                    " of PlayArea.json"});
        }
    }
    return problems;
}

void CheckPlayArea(platform::Content& content) {
    const LevelSettings* levels = content.Asset<LevelSettings>("LevelSettings");
    const PlayArea* area = content.Asset<PlayArea>("PlayArea");
    const auto problems = HolesOutside(*levels, HoleFootprint(content), *area);
    if (!problems.empty())
        throw platform::ContentError(content.Display(content.dir() / "settings" / "LevelSettings.json"),
                                     problems.front().jsonPath, problems.front().message);
}

}  // namespace thwackery
