/*
 * Turns the JSON and audio files of a content folder into shared assets and live object trees.
 * Templates, animators and clips are loaded by name on first use and cached, so callers hold plain
 * pointers into the caches. BuildScene and Instantiate both go through BuildObject, which recurses
 * into children and nested templates and binds components found in the registry; event targets
 * wait in the BindContext until the tree exists. Clip decoding can be put off: Clip queues the
 * work in deferred_, and later calls fill in the same AudioClipData. Open has to load the atlas
 * before sprites can be resolved.
 */
#include "platform/content/Content.h"

#include <algorithm>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipStream.h"
#include "platform/core/Context.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/content/Registry.h"
#include "platform/core/ContentPath.h"
#include "platform/core/WholeFile.h"
#include "platform/core/World.h"
#include "platform/render/ParseJson.h"

namespace platform {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// The slot lives in the current Context and does not own the Content it points to.
struct CurrentContent {
    Content* content = nullptr;
};
// Returns a reference so that the constructor, the destructor and MakeCurrent can assign through
// it.
Content*& currentContent() { return Context::Current().Get<CurrentContent>().content; }
}  // namespace

// Words a value for an error message. Objects and lists are named by kind instead of printed,
// which keeps messages short: [1, 2] gives "a list", 1.5 gives "1.5", and a string keeps its
// quotes.
std::string Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "the string " + j.dump();
        default: return j.dump();
    }
}

// --- BindContext ---------------------------------------------------------------------------

void BindContext::Fail(const std::string& jsonPath, const std::string& message) const {
    // Prefixes the message with what BuildObject is working on, for example "(object HUD/Score,
    // component Label) ...". Both fields are empty again by the time deferred calls run, so their
    // errors carry the file and JSON path alone.
    std::string where;
    if (!objectPath.empty()) where = "object " + objectPath;
    if (!componentType.empty()) where += (where.empty() ? "" : ", ") + std::string("component ") + componentType;
    throw ContentError(file, jsonPath, (where.empty() ? "" : "(" + where + ") ") + message);
}

// Inside a template, paths start at its root, and "" or "." is the root itself. In a scene the
// first segment picks a root by name and the rest is searched below it: "HUD/Score" looks for
// "Score" under "HUD". templateRoot is set after the template is built, so this has to be called
// from deferred work. It throws instead of returning null.
GameObject* BindContext::ResolveObject(const std::string& path, const std::string& jsonPath) const {
    GameObject* found = nullptr;
    if (templateRoot) {
        found = path.empty() || path == "." ? templateRoot : templateRoot->Find(path);
    } else {
        std::size_t slash = path.find('/');
        // With no slash, substr up to npos yields the whole path.
        std::string first = path.substr(0, slash);
        for (GameObject* r : sceneRoots) {
            if (r->name != first) continue;
            // Roots may share a name: if the rest of the path is not under this one, the loop goes
            // on to the next.
            found = slash == std::string::npos ? r : r->Find(path.substr(slash + 1));
            if (found) break;
        }
    }
    if (!found) Fail(jsonPath, "no object at path \"" + path + "\"");
    return found;
}

// Compares type names exactly, and the first match on the object wins. A missing component throws,
// so the result is not null.
Component* BindContext::ResolveComponent(GameObject* o, const std::string& typeName, const std::string& jsonPath) const {
    for (auto& c : o->components())
        if (c->typeName() == typeName) return c.get();
    Fail(jsonPath, "object " + o->Path() + " has no component " + typeName);
}

// Runs the queued calls in the order they were bound. It must wait until the whole tree exists
// and, for a template, until templateRoot is set, because ResolveObject searches there. If a call
// throws, the rest stay unrun and the exception reaches the builder.
void BindContext::RunDeferred() {
    // Resolving may add nothing new, but run by index in case it does.
    for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
    deferred.clear();
}

Sprite BindContext::ResolveSprite(const std::string& id, const std::string& jsonPath) const {
    Sprite s = content.atlas().Find(id);
    if (!s) Fail(jsonPath, "no sprite \"" + id + "\" in the atlas");
    return s;
}

// Passes on this context's file and path, so that a missing clip is reported where it is
// referenced. The template and animator lookups below do the same.
AudioClip BindContext::ResolveClip(const std::string& name, const std::string& jsonPath) const {
    return content.Clip(name, file, jsonPath);
}

const ObjectTemplate* BindContext::ResolveTemplate(const std::string& name, const std::string& jsonPath) const {
    return content.Template(name, file, jsonPath);
}

const AnimatorController* BindContext::ResolveAnimator(const std::string& name, const std::string& jsonPath) const {
    return content.Animator(name, file, jsonPath);
}

// Checks the shape of the calls and looks up type and method right away, but queues the lookup of
// the target, which may be an object built later than the one holding the event.
void BindContext::BindEvent(Event<>& event, const json& calls, const std::string& path) {
    if (!calls.is_array()) Fail(path, "expected an event (a list of calls), got " + Describe(calls));
    // Targets are objects of a world, so without one even an empty list is refused.
    if (!world) Fail(path, "a settings asset cannot hold event calls");
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const json& call = calls[i];
        std::string at = path + "/" + std::to_string(i);
        if (!call.is_object()) Fail(at, "expected a call {target, component, method}, got " + Describe(call));
        for (auto it = call.begin(); it != call.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                Fail(at + "/" + it.key(), "unknown field \"" + it.key() + "\" of an event call");
        // "arg" is the one optional field. An empty target passes this check, and inside a
        // template it means the root.
        for (const char* k : {"target", "component", "method"})
            if (!call.contains(k) || !call[k].is_string()) Fail(at + "/" + k, std::string("an event call needs a string ") + k);
        std::string target = call["target"], type = call["component"], method = call["method"];
        const ComponentType* ct = Registry::Get().Find(type);
        if (!ct) Fail(at + "/component", "unknown component type \"" + type + "\"");
        auto m = ct->methods.find(method);
        if (m == ct->methods.end()) Fail(at + "/method", type + " has no operation \"" + method + "\" that content can call");
        // A call without "arg" hands the factory a null json.
        json arg = call.value("arg", json());
        // The event is captured by address, so it must stay where it is until RunDeferred has run.
        Event<>* ev = &event;
        auto factory = m->second;
        // The strings, the argument and the factory are copied because the loop's locals are gone
        // when this runs. The context itself is captured by pointer and has to outlive the queue.
        deferred.push_back([this, ev, target, type, arg, factory, at] {
            GameObject* o = ResolveObject(target, at + "/target");
            Component* c = ResolveComponent(o, type, at + "/component");
            // The listener is registered with the life watch of the target component, not of the
            // component that holds the event.
            ev->AddListener(c->lifeWatch(), factory(c, arg, *this, at + "/arg"));
        });
    }
}

// --- Content -------------------------------------------------------------------------------

Content::Content(fs::path dir) : dir_(std::move(dir)) {
    // The first Content made in a context becomes current by itself; a later one needs
    // MakeCurrent.
    if (!currentContent()) currentContent() = this;
}
Content::~Content() {
    // A content kept past the last context (a test binary's shared one) was current in none that is left.
    if (Context::CurrentOrNull() && currentContent() == this) currentContent() = nullptr;
}
// Throws when no content is current; HasCurrent is the way to ask without an exception.
Content& Content::Current() {
    Content* c = currentContent();
    if (!c) throw ContentError("", "", "no content is loaded");
    return *c;
}
bool Content::HasCurrent() { return currentContent() != nullptr; }
void Content::MakeCurrent() { currentContent() = this; }

// Shortens a path for messages: animators/Door.json instead of the full path. If no relative path
// can be formed, or it would lead out of the content folder with "..", the path is shown as given.
std::string Content::Display(const fs::path& file) const {
    std::error_code ec;
    fs::path rel = fs::relative(file, dir_, ec);
    return ec || rel.empty() || rel.string().rfind("..", 0) == 0 ? file.string() : rel.string();
}

// Kept out of the constructor, so a Content can exist before its atlas and font are loaded. Either
// one failing throws.
void Content::Open() {
    if (const Status loaded = atlas_.Load(dir_ / "atlas"); !loaded)
        throw ContentError((dir_ / "atlas/atlas.json").string(), "", loaded.error());
    const fs::path fontFile = dir_ / "fonts/CherryBomb-Regular.font";
    if (const Status loaded = font_.LoadBaked(fontFile); !loaded) throw ContentError(fontFile.string(), "", loaded.error());
}

// Reads and parses one file, choosing whom an error names. A missing file is blamed on the
// reference that asked for it; an unreadable or malformed one is blamed on the file itself.
json Content::ReadJson(const fs::path& file, const std::string& refFile, const std::string& refPath, const std::string& what) {
    // A folder (or a FIFO, a device) where a JSON file belongs: the stream would open it and then fail or
    // block on the first read.
    std::error_code ec;
    // The error_code form does not throw for a missing file. Such a file skips the check below and
    // is reported by the open step.
    const fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        throw ContentError(Display(file), "", what + ": " + (fs::is_directory(status) ? "a folder" : "a special file") +
                                                  " where a JSON file belongs");
    std::string text;
    const WholeFileRead read = ReadWholeFile(file, text);
    if (read == WholeFileRead::CannotOpen) {
        // An empty refFile means that no other file asked for this one, as when BuildScene loads a
        // scene by name.
        if (refFile.empty()) throw ContentError(Display(file), "", "cannot open " + what);
        throw ContentError(refFile, refPath, "no " + what + " (" + Display(file) + " is missing)");
    }
    if (read == WholeFileRead::CannotRead) throw ContentError(Display(file), "", "cannot read " + what);
    try {
        return ParseJson(text);
    } catch (const json::exception& e) {  // a syntax error, or a number no double holds (out_of_range)
        throw ContentError(Display(file), "", std::string("not valid JSON: ") + e.what());
    }
}

// Returns the cached clip, or loads it in one of three ways: fully, with its decoding queued, or
// as a late clip known just by its facts. In all three the AudioClipData gets its final address
// here, and later decoding writes into that object, so pointers handed out stay valid.
AudioClip Content::Clip(const std::string& name, const std::string& refFile, const std::string& refPath) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    if (!IsContentPath(name)) throw ContentError(refFile, refPath, "\"" + name + "\" is not an audio clip name");
    fs::path file;
    // The loop does not stop at the first hit, so with both files present the .ogg is used.
    for (const char* ext : {".wav", ".ogg"})
        if (fs::exists(dir_ / "audio" / (name + ext))) file = dir_ / "audio" / (name + ext);
    if (file.empty()) throw ContentError(refFile, refPath, "no audio clip \"" + name + "\" in " + Display(dir_ / "audio"));
    std::vector<uint8_t> deferredBytes;
    const ClipFacts* checked = nullptr;
    if (deferClipDecoding_) {
        // The facts table is read once, when the first deferred clip needs it. Its keys are paths
        // below the audio folder with forward slashes and the extension, such as "ui/click.ogg".
        if (!clipFacts_) clipFacts_ = ReadClipFacts(dir_ / "audio" / kClipFactsFile);
        const auto entry = clipFacts_->find(file.lexically_relative(dir_ / "audio").generic_string());
        if (entry != clipFacts_->end()) checked = &entry->second;
    }
    std::error_code ec;
    // An empty file that has facts stands for a clip whose data has not arrived. The clip gets its
    // name, rate and channels from the facts and its sound later.
    if (lateClips_ && checked && fs::file_size(file, ec) == 0 && !ec) {
        auto owned = std::make_unique<AudioClipData>();
        owned->name = name;
        owned->sampleRate = checked->sampleRate;
        owned->channels = checked->channels;
        // The queue entry points into clipFacts_, so that table must not be replaced while entries
        // wait. A set facts pointer is also what marks an entry as late further down.
        deferred_.push_back({owned.get(), file.string(), Display(file), {}, checked});
        AudioClip raw = owned.get();
        clips_[name] = std::move(owned);
        return raw;
    }
    // With a buffer to fill, the loader may return the encoded bytes instead of samples. If the
    // buffer stays empty, nothing is left to decode.
    auto clip = LoadAudioFile(file, deferClipDecoding_ ? &deferredBytes : nullptr, checked);
    if (!clip) throw ContentError(Display(file), "", clip.error());
    clip->name = name;
    auto owned = std::make_unique<AudioClipData>(std::move(*clip));
    AudioClip raw = owned.get();
    // Queued without facts, because the bytes are already at hand.
    if (!deferredBytes.empty()) deferred_.push_back({owned.get(), file.string(), Display(file), std::move(deferredBytes)});
    clips_[name] = std::move(owned);
    return raw;
}

// Asks the disk again on each call, so the answer changes once the file has been filled in. A file
// that is gone or cannot be measured does not count as late, and the decode then reports the
// error.
bool Content::StillLate(const DeferredClip& d) const {
    std::error_code ec;
    return d.facts && fs::file_size(d.source, ec) == 0 && !ec;
}

// Needs i < deferred_.size(). The entry leaves the queue before any work is done, so a clip that
// fails is not tried again, and indices behind i shift down by one.
Status Content::DecodeDeferredAt(std::size_t i) {
    DeferredClip d = std::move(deferred_[i]);
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
    if (d.facts) {  // late: the file is read now, and checked as at start-up
        auto loaded = LoadAudioFile(d.source, &d.bytes, d.facts);
        if (!loaded) return loaded.status();
        if (d.bytes.empty()) {  // long enough to stream
            // The assignment below replaces the whole object, so the name under which the clip was
            // requested is carried over first.
            loaded->name = std::move(d.clip->name);
            *d.clip = std::move(*loaded);
            return Status::Ok();
        }
    }
    // Reached with bytes kept since loading as well as with those a late clip has just read.
    auto decoded = DecodeAudioBytes(d.bytes, d.source);
    if (!decoded) return decoded.status();
    decoded->name = std::move(d.clip->name);
    *d.clip = std::move(*decoded);
    return Status::Ok();
}

// Returns deferred_.size() when the clip is not queued, which callers must check before indexing.
std::size_t Content::DeferredIndex(AudioClip clip) const {
    std::size_t i = 0;
    while (i < deferred_.size() && deferred_[i].clip != clip) ++i;
    return i;
}

// Does nothing for a clip that is not queued. A late clip whose file is still empty keeps its
// place, so a later call can decode it; a failed decode is logged, not thrown.
void Content::DecodeDeferred(AudioClip clip) {
    const std::size_t i = DeferredIndex(clip);
    if (i == deferred_.size()) return;
    // Copied because DecodeDeferredAt erases the entry, and the warning needs the name afterwards.
    const std::string file = deferred_[i].file;
    if (StillLate(deferred_[i])) {
        Debug::LogWarning(file + ": played before it was downloaded; silent this time");
        return;
    }
    if (const Status decoded = DecodeDeferredAt(i); !decoded) Debug::LogWarning(file + ": " + decoded.error());
}

// Gives the clip its encoded bytes to stream from instead of decoding them. Late clips, and bytes
// that fail the header check, go through DecodeDeferred; so does a clip that is not queued, for
// which that call does nothing.
void Content::StreamDeferred(AudioClip clip) {
    const std::size_t i = DeferredIndex(clip);
    if (i == deferred_.size() || deferred_[i].facts) {  // a late clip is read, checked and decoded at once
        DecodeDeferred(clip);
        return;
    }
    // Bytes trusted by their facts had no header check, and a stream hands them to stb_vorbis as they are:
    // checked here as a long clip's are; a clip that fails gets the whole decode, which logs why.
    DeferredClip& d = deferred_[i];
    if (!ReadOggFacts(d.bytes, d.source)) {
        DecodeDeferred(clip);
        return;
    }
    // Moved out before the erase, which invalidates d.
    d.clip->encoded = std::move(d.bytes);
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Content::DecodeAllDeferred() {
    // A late clip whose file has not arrived stays put off; it would never leave the list.
    std::size_t i = 0;
    // i moves just past late entries. Decoding removes the entry at i, so the next one slides into
    // its place: with A late, B and C, both B and C are decoded at i = 1, and A remains.
    while (i < deferred_.size()) {
        if (StillLate(deferred_[i])) {
            ++i;
            continue;
        }
        DecodeDeferred(deferred_[i].clip);
    }
}

// Parses the file but does not check its fields; that happens when BuildObject builds it. Caching
// also gives a template one address, which the check for templates containing themselves compares.
const ObjectTemplate* Content::Template(const std::string& name, const std::string& refFile, const std::string& refPath) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    if (!IsContentPath(name)) throw ContentError(refFile, refPath, "\"" + name + "\" is not a template name");
    auto file = dir_ / "templates" / (name + ".json");
    auto t = std::make_unique<ObjectTemplate>();
    t->name = name;
    t->file = Display(file);
    t->root = ReadJson(file, refFile, refPath, "object template " + name);
    const ObjectTemplate* raw = t.get();
    templates_[name] = std::move(t);
    return raw;
}

// --- building objects ----------------------------------------------------------------------

void Content::ApplyTransform(GameObject& obj, const json& o, BindContext& ctx, const std::string& path) {
    // Just the fields present are set, so a template instance keeps the template's values for
    // those it leaves out.
    if (auto t = o.find("transform"); t != o.end()) {
        if (!t->is_object()) ctx.Fail(path + "/transform", "expected an object {position, scale, rotation}");
        for (auto it = t->begin(); it != t->end(); ++it) {
            std::string at = path + "/transform/" + it.key();
            if (it.key() == "position") {
                Vec3 p = obj.localPosition();
                ReadValue(*it, p, ctx, at);
                obj.SetLocalPosition(p);
            } else if (it.key() == "scale") {
                // A single number scales all three axes: 2 gives {2, 2, 2}.
                if (it->is_number()) {
                    float s = it->get<float>();
                    obj.SetLocalScale({s, s, s});
                } else {
                    Vec3 s = obj.localScale();
                    ReadValue(*it, s, ctx, at);
                    // A scale of two numbers puts z at 1, whatever it was: [2, 3] gives {2, 3, 1}.
                    if (it->size() == 2) s.z = 1;
                    obj.SetLocalScale(s);
                }
            } else if (it.key() == "rotation") {
                float r = obj.localRotation();
                ReadValue(*it, r, ctx, at);
                obj.SetLocalRotation(r);
            } else {
                ctx.Fail(at, "unknown field \"" + it.key() + "\" of a transform");
            }
        }
    }
    // Handled after the transform, so a rect's "scale" replaces one given there.
    if (auto r = o.find("rect"); r != o.end()) {
        if (!r->is_object()) ctx.Fail(path + "/rect", "expected an object {anchorMin, anchorMax, anchoredPosition, size, pivot}");
        // nlohmann's default objects iterate in key order, not file order. "anchors" therefore
        // comes after "anchorMin" and "anchorMax" and overrides them, and "size" comes after
        // "anchors", so a written size replaces the zero size set by "stretch".
        for (auto it = r->begin(); it != r->end(); ++it) {
            std::string at = path + "/rect/" + it.key();
            const std::string& k = it.key();
            if (k == "anchorMin") ReadValue(*it, obj.rect.anchorMin, ctx, at);
            else if (k == "anchorMax") ReadValue(*it, obj.rect.anchorMax, ctx, at);
            else if (k == "anchoredPosition") ReadValue(*it, obj.rect.anchoredPosition, ctx, at);
            else if (k == "size") ReadValue(*it, obj.rect.size, ctx, at);
            else if (k == "pivot") ReadValue(*it, obj.rect.pivot, ctx, at);
            else if (k == "anchors") {
                // Shorthand: "stretch" fills the parent, or [x, y] puts both anchors at one point.
                if (it->is_string() && it->get<std::string>() == "stretch") {
                    obj.rect.anchorMin = {0, 0};
                    obj.rect.anchorMax = {1, 1};
                    obj.rect.size = {0, 0};
                } else {
                    Vec2 a;
                    ReadValue(*it, a, ctx, at);
                    obj.rect.anchorMin = obj.rect.anchorMax = a;
                }
            } else if (k == "scale") {
                Vec2 s;
                ReadValue(*it, s, ctx, at);
                obj.SetLocalScale({s.x, s.y, 1});
            } else {
                ctx.Fail(at, "unknown field \"" + k + "\" of a rect");
            }
        }
    }
}

// Builds one object and everything below it: the object or template instance first, then name, tag
// and transform, components, children, and the active flag last. ctx.world must be set. Nothing is
// woken here; the builder that started the tree does that.
GameObject* Content::BuildObject(const json& o, GameObject* parent, BindContext& ctx, const std::string& path) {
    if (!o.is_object()) ctx.Fail(path, "expected an object {name, components, children}, got " + Describe(o));
    // Objects nested deeper than any screen needs are a content error, not a walk that exhausts the stack.
    // buildDepth_ counts the objects above this one, whichever file (scene or template) they come from.
    if (buildDepth_ >= kMaxObjectDepth)
        ctx.Fail(path, "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep (templates included)");
    static const std::set<std::string> keys = {"name", "tag", "active", "transform", "rect", "components", "children", "template"};
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!keys.count(it.key())) ctx.Fail(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of a scene object");
    World& world = *ctx.world;
    GameObject* obj = nullptr;

    if (auto t = o.find("template"); t != o.end()) {
        if (!t->is_string()) ctx.Fail(path + "/template", "expected a template name");
        // The template's own file is read here if needed, and a missing one is reported at this
        // object's "template" field.
        const ObjectTemplate* tpl = Template(t->get<std::string>(), ctx.file, path + "/template");
        // A template that holds an instance of itself, directly or through others, would build forever.
        if (auto at = std::find(instantiating_.begin(), instantiating_.end(), tpl); at != instantiating_.end()) {
            std::string cycle;
            // Starts at the repeated template, leaving out those outside the loop. If X builds A,
            // A builds B and B names A, the message shows A -> B -> A.
            for (auto it = at; it != instantiating_.end(); ++it) cycle += (*it)->file + " -> ";
            throw ContentError(ctx.file, path + "/template",
                               "object template " + tpl->name + " contains itself: " + cycle + tpl->file);
        }
        // The instance is built under its own context, so its references are resolved inside its
        // own tree before this returns. It is not woken, as this object is still being built; the
        // fields below are then applied on top of it.
        obj = Instantiate(world, *tpl, parent, false);
    } else {
        if (!o.contains("name") || !o["name"].is_string()) ctx.Fail(path + "/name", "a scene object needs a name");
        // A "rect" makes the object UI. Without one, a child of a UI parent is UI too, unless it
        // has a "transform".
        bool ui = o.contains("rect") || (parent && parent->isUI() && !o.contains("transform"));
        obj = world.CreateObject(o["name"].get<std::string>(), parent, ui);
    }
    // Matters for a template instance, which may rename its root; a plain object was created with
    // this name.
    if (o.contains("name")) {
        if (!o["name"].is_string()) ctx.Fail(path + "/name", "expected a string");
        obj->name = o["name"].get<std::string>();
    }
    // Scene roots are collected for ResolveObject and for waking. A template's root is left out by
    // its own context, so an instance at the top of a scene is added once, by the scene's.
    if (!parent && !ctx.isTemplate) ctx.sceneRoots.push_back(obj);
    // Set after the name is final, so that errors show the name content gave. It is restored at
    // the end for the parent's next child.
    std::string savedObject = ctx.objectPath;
    // The parent's path is at hand; only a tree's first object walks up for its own.
    ctx.objectPath = parent && !savedObject.empty() ? savedObject + "/" + obj->name : obj->Path();
    if (o.contains("tag")) ReadValue(o["tag"], obj->tag, ctx, path + "/tag");
    ApplyTransform(*obj, o, ctx, path);

    if (auto cs = o.find("components"); cs != o.end()) {
        if (!cs->is_array()) ctx.Fail(path + "/components", "expected a list of components");
        // Each entry creates a new component, so an entry on a template instance adds one instead
        // of changing the template's.
        for (std::size_t i = 0; i < cs->size(); ++i) {
            const json& cj = (*cs)[i];
            std::string at = path + "/components/" + std::to_string(i);
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.Fail(at, "a component needs a \"type\"");
            std::string type = cj["type"];
            const ComponentType* ct = Registry::Get().Find(type);
            if (!ct) ctx.Fail(at + "/type", "unknown component type \"" + type + "\"");
            auto c = ct->create();
            // ResolveComponent finds components by this name.
            c->SetTypeName(ct->name);
            if (cj.contains("enabled")) {
                bool e = true;
                ReadValue(cj["enabled"], e, ctx, at + "/enabled");
                c->SetEnabled(e);
            }
            // The object takes ownership, so bind works through the raw pointer on a component
            // that is already attached.
            Component* raw = obj->AddComponentPtr(std::move(c));
            // Lets Fail name the component while its fields are bound. It is cleared afterwards so
            // that errors in the children do not mention it.
            ctx.componentType = type;
            ct->bind(*raw, cj, ctx, at);
            ctx.componentType.clear();
        }
    }
    if (auto ch = o.find("children"); ch != o.end()) {
        if (!ch->is_array()) ctx.Fail(path + "/children", "expected a list of objects");
        // The depth belongs to the Content and outlives a failed build, so the guard lowers it
        // again on an exception too. A template instance adds no level itself: its root takes the
        // place of the object naming it.
        ++buildDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{buildDepth_};
        for (std::size_t i = 0; i < ch->size(); ++i) BuildObject((*ch)[i], obj, ctx, path + "/children/" + std::to_string(i));
    }
    // Applied once components and children are in place. Left out, the object keeps the state it
    // has, including one set by its template.
    if (o.contains("active")) {
        bool a = true;
        ReadValue(o["active"], a, ctx, path + "/active");
        obj->SetActive(a);
    }
    ctx.objectPath = savedObject;
    return obj;
}

// Builds a template under a context of its own, so paths in it are relative to its root and errors
// name its file. An exception undoes the building flag and the instantiating_ entry before it is
// passed on.
GameObject* Content::Instantiate(World& world, const ObjectTemplate& tpl, GameObject* parent, bool wake) {
    BindContext ctx(*this, tpl.file);
    ctx.world = &world;
    ctx.isTemplate = true;
    // Remembered because instances nest: an inner one must leave the flag set for the build around
    // it.
    bool wasBuilding = world.building();
    world.SetBuilding(true);
    // The templates being built, for BuildObject to find one that holds itself.
    instantiating_.push_back(&tpl);
    GameObject* root = nullptr;
    try {
        root = BuildObject(tpl.root, parent, ctx, "");
        // References inside a template are paths from its root, resolved once the tree exists.
        ctx.templateRoot = root;
        ctx.RunDeferred();
    } catch (...) {
        instantiating_.pop_back();
        world.SetBuilding(wasBuilding);
        throw;
    }
    instantiating_.pop_back();
    world.SetBuilding(wasBuilding);
    // Inside another build the instance is not woken, even if asked; that is left to the build
    // around it.
    if (wake && !wasBuilding) world.Wake(root);
    return root;
}

// Builds all roots, then resolves event targets, then wakes, so an object may refer to a root
// listed after it. The building flag ends up false instead of being restored, so this is for a
// world with no other build in progress.
void Content::BuildScene(World& world, const std::string& name, bool wake) {
    if (!IsFileName(name)) throw ContentError("", "", "\"" + name + "\" is not a scene name");
    auto file = dir_ / "scenes" / (name + ".json");
    json j = ReadJson(file, "", "", "scene " + name);
    BindContext ctx(*this, Display(file));
    ctx.world = &world;
    // The shape of the file is checked before the building flag is set, so these failures have
    // nothing to undo.
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        ctx.Fail("", "a scene needs a list \"objects\"");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "objects") ctx.Fail("/" + it.key(), "unknown field \"" + it.key() + "\" of a scene");
    world.SetBuilding(true);
    try {
        for (std::size_t i = 0; i < j["objects"].size(); ++i)
            BuildObject(j["objects"][i], nullptr, ctx, "/objects/" + std::to_string(i));
        ctx.RunDeferred();
    } catch (...) {
        world.SetBuilding(false);
        throw;
    }
    world.SetBuilding(false);
    // No root is woken until every root is built and its events are bound.
    if (wake)
        for (GameObject* r : ctx.sceneRoots) world.Wake(r);
}

// Lists the .json files directly in a folder, without subfolders or extension: "Door.json" gives
// "Door". A folder that cannot be opened gives an empty list. Sorted because directory order is
// unspecified.
std::vector<std::string> Content::Names(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir_ / folder, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Loads every listed animator, template and scene and throws at the first error. Templates are
// instantiated because loading one just parses it. Each build gets a new World and is not woken.
void Content::CheckAll() {
    for (const auto& name : Names("animators")) Animator(name);
    for (const auto& name : Names("templates")) {
        World scratch;
        Instantiate(scratch, *Template(name), nullptr, false);
    }
    for (const auto& name : Names("scenes")) {
        World scratch;
        BuildScene(scratch, name, false);
    }
}

// Decodes all audio to its end and throws at the first failure. It takes three passes, since a
// clip may stream, may be queued, or may be late and turn out to stream once it is read.
void Content::CheckClips() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir_ / "audio", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && (it->path().extension() == ".ogg" || it->path().extension() == ".wav"))
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::vector<std::pair<AudioClip, std::string>> late;  // late clips, which may turn out to stream
    for (const fs::path& file : files) {
        // Turns a file back into the name Clip expects: audio/ui/click.ogg becomes "ui/click".
        const std::string name = fs::path(file).replace_extension().lexically_relative(dir_ / "audio").generic_string();
        AudioClip clip = Clip(name, Display(file), "");
        if (clip->streamed())
            if (const Status played = ClipStream::DecodeToEnd(*clip); !played)
                throw ContentError(Display(file), "", played.error());
        // Noted now because the facts leave with the queue entry, and whether a late clip streams
        // is known after its file is read.
        for (const DeferredClip& d : deferred_)
            if (d.clip == clip && d.facts) late.emplace_back(clip, Display(file));
    }
    // Calls DecodeDeferredAt directly, since DecodeDeferred would log a failure and leave a late
    // clip queued. Each call removes the front entry, so the loop ends.
    while (!deferred_.empty()) {
        const std::string file = deferred_.front().file;
        if (const Status decoded = DecodeDeferredAt(0); !decoded) throw ContentError(file, "", decoded.error());
    }
    for (const auto& [clip, file] : late) {
        // A late clip that was decoded whole has been checked by that; a streaming one was just
        // loaded and still has to be played through.
        if (!clip->streamed()) continue;
        if (const Status played = ClipStream::DecodeToEnd(*clip); !played) throw ContentError(file, "", played.error());
    }
}

// Builds into the current World from the current Content. A null template throws a ContentError
// instead of being dereferenced.
GameObject* Instantiate(const ObjectTemplate* tpl, GameObject* parent) {
    if (!tpl) throw ContentError("", "", "instantiating a missing template");
    return Content::Current().Instantiate(World::Current(), *tpl, parent);
}

}  // namespace platform
