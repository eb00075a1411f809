// Reads animator controllers from content/animators/NAME.json.
//
// { "parameters": [{"name": "goesUp", "type": "Bool", "default": 0}],
//   "defaultState": "Down",
//   "states": [{"name": "Down", "speed": 1, "clip": {"length": 0.2, "loop": false,
//               "tracks": [{"path": "", "property": "PositionY", "keys": [[0, -1.2], [0.2, 0]]}]}}],
//   "transitions": [{"from": "Down", "to": "Up", "conditions": [{"param": "goesUp", "mode": "If"}],
//                    "exitTime": 0.9}] }
// "from": "Any" makes an any-state transition; sprite tracks use sprite ids as key values; a numeric track
// with "fromCurrent": true starts from the property's value as its state is entered.
#include <algorithm>

#include "platform/content/Content.h"

namespace platform {
using nlohmann::json;

namespace {

// Looks a content string up in a table by exact spelling, case included. Callers pass a null json
// for a missing field, so a missing name, a wrong type and an unknown name all end in the same
// Fail, which lists the accepted names. Fail throws, so no return follows it.
template <class E, std::size_t N>
E ByName(const std::array<std::pair<E, std::string_view>, N>& table, const json& j, BindContext& ctx, const std::string& at,
         const char* what) {
    if (j.is_string())
        for (auto& [v, n] : table)
            if (n == j.get<std::string>()) return v;
    std::string names;
    for (auto& [v, n] : table) names += (names.empty() ? "" : ", ") + std::string(n);
    ctx.Fail(at, std::string("expected ") + what + " (one of " + names + "), got " + Describe(j));
}

constexpr std::array<std::pair<AnimParamType, std::string_view>, 4> kParamTypes{
    {{AnimParamType::Bool, "Bool"}, {AnimParamType::Int, "Int"}, {AnimParamType::Float, "Float"}, {AnimParamType::Trigger, "Trigger"}}};
// The strings here are the spellings content uses and need not equal the enumerator: SpriteImage
// is written "Sprite".
constexpr std::array<std::pair<AnimProperty, std::string_view>, 10> kProperties{{{AnimProperty::PositionX, "PositionX"},
                                                                                 {AnimProperty::PositionY, "PositionY"},
                                                                                 {AnimProperty::PositionZ, "PositionZ"},
                                                                                 {AnimProperty::ScaleX, "ScaleX"},
                                                                                 {AnimProperty::ScaleY, "ScaleY"},
                                                                                 {AnimProperty::Scale, "Scale"},
                                                                                 {AnimProperty::Rotation, "Rotation"},
                                                                                 {AnimProperty::Alpha, "Alpha"},
                                                                                 {AnimProperty::SpriteImage, "Sprite"},
                                                                                 {AnimProperty::Active, "Active"}}};
constexpr std::array<std::pair<AnimCondition::Mode, std::string_view>, 6> kModes{{{AnimCondition::Mode::If, "If"},
                                                                                  {AnimCondition::Mode::IfNot, "IfNot"},
                                                                                  {AnimCondition::Mode::Equals, "Equals"},
                                                                                  {AnimCondition::Mode::NotEqual, "NotEqual"},
                                                                                  {AnimCondition::Mode::Greater, "Greater"},
                                                                                  {AnimCondition::Mode::Less, "Less"}}};

// Turns a misspelled optional field into an error instead of a silently used default. It also
// guarantees an object, which the later calls to value() depend on, since nlohmann throws its own
// type error for anything else. It does not check that a field is present; that is left to the
// caller.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, BindContext& ctx, const std::string& at, const char* what) {
    if (!j.is_object()) ctx.Fail(at, std::string("expected ") + what + ", got " + Describe(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) ctx.Fail(at + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + what);
    }
}

// Returns the number by value so that it can be used inside an expression; at is the JSON path an
// error is reported under.
float Number(const json& j, BindContext& ctx, const std::string& at) {
    float v = 0;
    ReadValue(j, v, ctx, at);
    return v;
}

// Reads the tracks first and the length last, because a clip without "length" takes the latest key
// time found in its tracks. Two tracks ending at 0.2 and 0.5 give a length of 0.5; no tracks at
// all give 0.
AnimClip ReadClip(const json& j, BindContext& ctx, const std::string& at) {
    OnlyKeys(j, {"length", "loop", "tracks"}, ctx, at, "a clip");
    AnimClip clip;
    if (j.contains("loop")) ReadValue(j["loop"], clip.loop, ctx, at + "/loop");
    float last = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) ctx.Fail(at + "/tracks", "expected a list of tracks");
        for (std::size_t i = 0; i < j["tracks"].size(); ++i) {
            const json& tj = j["tracks"][i];
            std::string tat = at + "/tracks/" + std::to_string(i);
            OnlyKeys(tj, {"path", "property", "keys", "fromCurrent"}, ctx, tat, "a track");
            AnimTrack track;
            if (tj.contains("path")) ReadValue(tj["path"], track.path, ctx, tat + "/path");
            // Has to be known before the keys are read, since it decides whether a key's value is
            // a sprite id or a number.
            track.property = ByName(kProperties, tj.value("property", json()), ctx, tat + "/property", "a property");
            // An empty list is refused too, so a loaded track has at least one key.
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                ctx.Fail(tat + "/keys", "a track needs a list of [time, value] keys");
            for (std::size_t k = 0; k < tj["keys"].size(); ++k) {
                const json& kj = tj["keys"][k];
                std::string kat = tat + "/keys/" + std::to_string(k);
                if (!kj.is_array() || kj.size() != 2) ctx.Fail(kat, "expected a key [time, value], got " + Describe(kj));
                AnimKey key;
                key.time = Number(kj[0], ctx, kat + "/0");
                if (track.property == AnimProperty::SpriteImage) {
                    if (!kj[1].is_string()) ctx.Fail(kat + "/1", "expected a sprite id");
                    // Resolved while loading, so an unknown sprite id fails here with the path of
                    // its key.
                    key.sprite = ctx.ResolveSprite(kj[1].get<std::string>(), kat + "/1");
                } else if (kj[1].is_boolean()) {
                    // true and false are stored as 1 and 0, which lets an Active track be written
                    // with booleans. Plain numbers work as well.
                    key.value = kj[1].get<bool>() ? 1.0f : 0.0f;
                } else {
                    key.value = Number(kj[1], ctx, kat + "/1");
                }
                // Compares with the key before it. Equal times pass, so [0.2, 0] followed by [0.2,
                // 1] is accepted; [0.2, 0] followed by [0.1, 1] is not.
                if (!track.keys.empty() && key.time < track.keys.back().time) ctx.Fail(kat + "/0", "keys must be in time order");
                track.keys.push_back(key);
                // Runs across all tracks of the clip, not just this one.
                last = std::max(last, key.time);
            }
            // A sprite or Active track may still carry "fromCurrent": false; just the value true
            // is refused for them.
            if (tj.contains("fromCurrent")) {
                ReadValue(tj["fromCurrent"], track.fromCurrent, ctx, tat + "/fromCurrent");
                if (track.fromCurrent && (track.property == AnimProperty::SpriteImage || track.property == AnimProperty::Active))
                    ctx.Fail(tat + "/fromCurrent", "only a numeric track can start from the current value");
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    // A written length wins over the key times and is not compared with them.
    clip.length = j.contains("length") ? Number(j["length"], ctx, at + "/length") : last;
    return clip;
}

}  // namespace

// Loads a controller on first request and hands out the cached one afterwards. refFile and refPath
// name the place that asked, and serve for a bad name or a missing file; errors inside the
// animator go through ctx and name the animator's own file. Parameters and states are read before
// transitions because transitions store indices into both lists. The returned pointer is owned by
// animators_.
const AnimatorController* Content::Animator(const std::string& name, const std::string& refFile, const std::string& refPath) {
    if (auto it = animators_.find(name); it != animators_.end()) return it->second.get();
    // Checked before the name becomes part of a file path.
    if (!IsFileName(name))
        throw ContentError(refFile, refPath, "\"" + name + "\" is not an animator name");
    auto file = dir_ / "animators" / (name + ".json");
    json j = ReadJson(file, refFile, refPath, "animator " + name);
    BindContext ctx(*this, Display(file));
    OnlyKeys(j, {"parameters", "defaultState", "states", "transitions"}, ctx, "", "an animator");
    auto c = std::make_unique<AnimatorController>();
    c->name = name;
    if (j.contains("parameters")) {
        if (!j["parameters"].is_array()) ctx.Fail("/parameters", "expected a list");
        for (std::size_t i = 0; i < j["parameters"].size(); ++i) {
            const json& pj = j["parameters"][i];
            std::string at = "/parameters/" + std::to_string(i);
            OnlyKeys(pj, {"name", "type", "default"}, ctx, at, "a parameter");
            AnimParam p;
            // A missing name arrives as null, so ReadValue deals with it under the path of the
            // field.
            ReadValue(pj.value("name", json()), p.name, ctx, at + "/name");
            p.type = ByName(kParamTypes, pj.value("type", json()), ctx, at + "/type", "a parameter type");
            // Defaults of all parameter types are kept as a float, so a Bool may be written as
            // true or as 1 with the same result.
            if (pj.contains("default"))
                p.defaultValue = pj["default"].is_boolean() ? (pj["default"].get<bool>() ? 1.0f : 0.0f) : Number(pj["default"], ctx, at + "/default");
            c->parameters.push_back(p);
        }
    }
    // At least one state is required, which makes index 0 a valid default state below.
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) ctx.Fail("/states", "an animator needs a list of states");
    for (std::size_t i = 0; i < j["states"].size(); ++i) {
        const json& sj = j["states"][i];
        std::string at = "/states/" + std::to_string(i);
        OnlyKeys(sj, {"name", "speed", "clip"}, ctx, at, "a state");
        AnimState s;
        ReadValue(sj.value("name", json()), s.name, ctx, at + "/name");
        if (sj.contains("speed")) s.speed = Number(sj["speed"], ctx, at + "/speed");
        if (sj.contains("clip")) s.clip = ReadClip(sj["clip"], ctx, at + "/clip");
        c->states.push_back(std::move(s));
    }
    // Turns a state name into its index in c->states, so with states Down and Up, "Up" gives 1.
    // "Any" gives -1, but just where allowAny is set; that return comes before the idx < 0 check,
    // which would otherwise report it as unknown. In a "to" or "defaultState", "Any" is looked up
    // like any other name.
    auto state = [&](const json& v, const std::string& at, bool allowAny) {
        if (allowAny && v.is_string() && v.get<std::string>() == "Any") return -1;
        if (!v.is_string()) ctx.Fail(at, "expected a state name");
        int idx = c->StateIndex(v.get<std::string>());
        if (idx < 0) ctx.Fail(at, "no state \"" + v.get<std::string>() + "\"");
        return idx;
    };
    // Without "defaultState" the first state listed is used.
    c->defaultState = j.contains("defaultState") ? state(j["defaultState"], "/defaultState", false) : 0;
    if (j.contains("transitions")) {
        if (!j["transitions"].is_array()) ctx.Fail("/transitions", "expected a list");
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            const json& tj = j["transitions"][i];
            std::string at = "/transitions/" + std::to_string(i);
            OnlyKeys(tj, {"from", "to", "conditions", "exitTime"}, ctx, at, "a transition");
            AnimTransition t;
            // All states are loaded by now, so a transition may name a state regardless of the
            // order in the file. A missing "from" arrives as null and fails as "expected a state
            // name".
            t.from = state(tj.value("from", json()), at + "/from", true);
            t.to = state(tj.value("to", json()), at + "/to", false);
            if (tj.contains("exitTime")) {
                // Kept apart from the value so that an exit time of 0 differs from having none.
                t.hasExitTime = true;
                t.exitTime = Number(tj["exitTime"], ctx, at + "/exitTime");
            }
            if (tj.contains("conditions")) {
                if (!tj["conditions"].is_array()) ctx.Fail(at + "/conditions", "expected a list");
                for (std::size_t k = 0; k < tj["conditions"].size(); ++k) {
                    const json& cj = tj["conditions"][k];
                    std::string cat = at + "/conditions/" + std::to_string(k);
                    OnlyKeys(cj, {"param", "mode", "value"}, ctx, cat, "a condition");
                    AnimCondition cond;
                    std::string pname;
                    ReadValue(cj.value("param", json()), pname, ctx, cat + "/param");
                    // Stored as an index, so the unknown case has to be refused here, before a
                    // negative index gets into the controller.
                    cond.param = c->ParamIndex(pname);
                    if (cond.param < 0) ctx.Fail(cat + "/param", "no parameter \"" + pname + "\"");
                    // A condition without a mode means "If", so {"param": "goesUp"} is complete.
                    cond.mode = ByName(kModes, cj.value("mode", json("If")), ctx, cat + "/mode", "a condition mode");
                    if (cj.contains("value")) cond.threshold = Number(cj["value"], ctx, cat + "/value");
                    t.conditions.push_back(cond);
                }
            }
            c->transitions.push_back(std::move(t));
        }
    }
    // Taken before the move, which leaves c empty.
    const AnimatorController* raw = c.get();
    // Cached as the last step: a throw anywhere above leaves no half-read controller behind, and
    // the next request reads the file again.
    animators_[name] = std::move(c);
    return raw;
}

}  // namespace platform
