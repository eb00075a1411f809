/*
 * Walks the world's root objects and their children depth first and turns them into one JSON text.
 * Write fills in the header values, then hands each root not being destroyed to DumpObject, which
 * appends to a shared flat array and calls itself for the children. Keys come out in the order
 * they are assigned, because ordered_json keeps insertion order.
 */
#include "platform/content/SceneDump.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {
using nlohmann::ordered_json;

namespace {
// Four decimals keep dumps stable and readable.
double Round(float v) {
    // For example, -0.00003 scales to -0.3, rounds to -0.0 and is returned as 0.0.
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

void DumpObject(const GameObject* o, ordered_json& out) {
    ordered_json j;
    j["path"] = o->UniquePath();
    j["active"] = o->activeSelf();
    j["activeInHierarchy"] = o->activeInHierarchy();
    if (o->isUI()) {
        Rect r = Ui::ScreenRect(*o);
        j["rect"] = {Round(r.x), Round(r.y), Round(r.w), Round(r.h)};
    } else {
        Vec3 p = o->position();
        j["position"] = {Round(p.x), Round(p.y), Round(p.z)};
    }
    // Components of other kinds are skipped; a class derived from one of the three is written
    // under its base's name.
    ordered_json comps = ordered_json::array();
    for (auto& c : o->components()) {
        ordered_json cj;
        if (auto* t = dynamic_cast<const Text*>(c.get())) {
            cj["type"] = "Text";
            cj["enabled"] = t->enabled();
            cj["text"] = t->text;
        } else if (auto* img = dynamic_cast<const Image*>(c.get())) {
            cj["type"] = "Image";
            cj["enabled"] = img->enabled();
            // A missing sprite is written as null, so the key is present either way.
            cj["sprite"] = img->sprite ? ordered_json(img->sprite->id) : ordered_json();
            cj["fill"] = Round(img->fillAmount());
        } else if (auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
            cj["type"] = "SpriteRenderer";
            cj["enabled"] = sr->enabled();
            cj["sprite"] = sr->sprite ? ordered_json(sr->sprite->id) : ordered_json();
        } else {
            continue;
        }
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    // Appended before the recursion, so a parent precedes its children; j is moved from here and
    // must not be read afterwards.
    out.push_back(std::move(j));
    for (const GameObject* child : o->children()) DumpObject(child, out);
}
}  // namespace

std::string SceneDump::Write(const World& world, int indent, const std::map<std::string, std::string>* parameters) {
    ordered_json root;
    root["scene"] = world.scenes().activeName();
    root["frame"] = world.time().frameCount;
    root["time"] = Round(static_cast<float>(world.time().time));
    if (parameters) {
        ordered_json p = ordered_json::object();
        for (const auto& [k, v] : *parameters) p[k] = v;
        root["parameters"] = std::move(p);
    }
    // Made an array explicitly, so a world without roots gives [] and not null.
    ordered_json objects = ordered_json::array();
    for (const GameObject* r : world.roots())
        if (!r->destroying()) DumpObject(r, objects);
    root["objects"] = std::move(objects);
    return root.dump(indent) + "\n";
}

}  // namespace platform
