// Content: the authored data the game reads at run time from the built content folder: settings assets,
// scenes, object templates, animators, the sprite atlas, the font and the sounds.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Result.h"
#include "platform/render/Atlas.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipFacts.h"
#include "platform/content/Binder.h"
#include "platform/core/ContentPath.h"
#include "platform/render/Font.h"

namespace platform {

class World;
class GameObject;

// An object template: a tree of objects instantiated at run time.
struct ObjectTemplate {
    std::string name;
    std::string file;
    nlohmann::json root;
};

class Content {
public:
    // How deep scene objects may nest, counting the objects of nested templates.
    static constexpr int kMaxObjectDepth = 256;
    explicit Content(std::filesystem::path dir);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    static Content& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // Loads the atlas and the font. Throws ContentError.
    void Open();
    const std::filesystem::path& dir() const { return dir_; }
    // The file name as messages show it: relative to the content folder, e.g. "scenes/Main_screen.json".
    std::string Display(const std::filesystem::path& file) const;

    Atlas& atlas() { return atlas_; }
    const Font& font() const { return font_; }

    // Loaded on first use and kept for the whole run. Throw ContentError naming refFile and refPath.
    template <class T>
    const T* Asset(const std::string& name, const std::string& refFile = {}, const std::string& refPath = {});
    AudioClip Clip(const std::string& name, const std::string& refFile = {}, const std::string& refPath = {});
    const ObjectTemplate* Template(const std::string& name, const std::string& refFile = {}, const std::string& refPath = {});
    const AnimatorController* Animator(const std::string& name, const std::string& refFile = {},
                                       const std::string& refPath = {});

    // Builds a scene into the world and wakes it. Throws ContentError.
    void BuildScene(World& world, const std::string& name, bool wake = true);
    // Builds a template's tree (at the top of the scene, or under parent keeping its local values) and wakes it.
    GameObject* Instantiate(World& world, const ObjectTemplate& tpl, GameObject* parent = nullptr, bool wake = true);

    std::vector<std::string> Names(const std::string& folder) const;
    // Names content may use to reach a file: relative paths of plain segments (no "", ".", ".." or
    // backslash), and, for the flat folders (settings, scenes, animators), a single such segment.
    static bool IsContentPath(const std::string& name) { return platform::IsContentPath(name); }
    static bool IsFileName(const std::string& name) { return IsPlainFileName(name); }
    // Builds every scene and template into a scratch world and loads every animator, so that every
    // reference is resolved once. Throws the first ContentError.
    void CheckAll();
    // Loads every clip under audio/, decodes each streamed one to its end and each put off (below), so that a
    // clip damaged past its headers fails here rather than when it plays. Throws the first ContentError,
    // naming the clip's file.
    void CheckClips();

    // While on, a short OGG clip is loaded with its headers checked and its decoding put off: start-up reads
    // every clip the content names but decodes none of them before the first frame. DecodeDeferred decodes
    // one (on its first play), DecodeAllDeferred the rest (before a scene loads; a late clip whose file is
    // not in yet stays put off).
    void SetDeferClipDecoding(bool defer) { deferClipDecoding_ = defer; }
    // While on too, a clip whose file is still an empty stand-in (a part of the content that arrives later) and
    // that the build's audio/clips.facts lists is loaded from its entry alone, with no samples: its file is read
    // and checked when it is decoded. Played before its file is in, it stays put off and plays nothing.
    void SetLateClips(bool late) { lateClips_ = late; }
    // Decodes the clip now when its decoding was put off. One that does not decode is logged and stays silent.
    void DecodeDeferred(AudioClip clip);
    // Plays the clip from its bytes from now on when its decoding was put off: it streams as a long clip does
    // (ClipStream, the same samples), so that a clip played before it was decoded (the intro's, at its first
    // frame) costs no whole decode on that frame. A late clip is decoded as DecodeDeferred does.
    void StreamDeferred(AudioClip clip);
    void DecodeAllDeferred();
    std::size_t deferredClips() const { return deferred_.size(); }

private:
    friend class BindContext;
    template <class T>
    friend const T* LoadAsset(BindContext& ctx, const std::string& name, const std::string& jsonPath);
    nlohmann::json ReadJson(const std::filesystem::path& file, const std::string& refFile, const std::string& refPath,
                            const std::string& what);
    GameObject* BuildObject(const nlohmann::json& o, GameObject* parent, BindContext& ctx, const std::string& path);
    void ApplyTransform(GameObject& obj, const nlohmann::json& o, BindContext& ctx, const std::string& path);

    struct AssetEntry {
        std::type_index type;
        std::string typeName;
        std::shared_ptr<void> value;
    };
    std::filesystem::path dir_;
    Atlas atlas_;
    Font font_;
    std::map<std::string, AssetEntry> assets_;
    std::set<std::string> loadingAssets_;
    std::map<std::string, std::unique_ptr<AudioClipData>> clips_;
    struct DeferredClip {
        AudioClipData* clip;        // in clips_, without samples until decoded
        std::string source;         // the file, as the decoder names it in errors
        std::string file;           // the file, as messages show it
        std::vector<uint8_t> bytes;  // empty for a late clip, whose file is read when it is decoded
        const ClipFacts* facts = nullptr;  // a late clip's entry in clipFacts_
    };
    std::vector<DeferredClip> deferred_;  // in the order they were loaded
    bool deferClipDecoding_ = false;
    bool lateClips_ = false;
    std::optional<ClipFactsTable> clipFacts_;  // the build's audio/clips.facts, read with the first clip put off
    // Decodes deferred_[i] into its clip and drops it from the list; a failure with the error when it fails.
    Status DecodeDeferredAt(std::size_t i);
    std::size_t DeferredIndex(AudioClip clip) const;  // deferred_.size() when it is not put off
    // A late clip whose file is still the stand-in.
    bool StillLate(const DeferredClip& d) const;
    std::map<std::string, std::unique_ptr<ObjectTemplate>> templates_;
    std::map<std::string, std::unique_ptr<AnimatorController>> animators_;
    std::vector<const ObjectTemplate*> instantiating_;  // the templates being built, outermost first
    int buildDepth_ = 0;                                // objects above the one being built, templates included
};

template <class T>
const T* Content::Asset(const std::string& name, const std::string& refFile, const std::string& refPath) {
    auto found = assets_.find(name);
    if (found != assets_.end()) {
        if (found->second.type != std::type_index(typeid(T)))
            throw ContentError(refFile, refPath,
                               "settings asset " + name + " is used as " + ShortTypeName(typeid(T)) + " here but as " +
                                   found->second.typeName + " elsewhere");
        return static_cast<const T*>(found->second.value.get());
    }
    if (!IsFileName(name)) throw ContentError(refFile, refPath, "\"" + name + "\" is not a settings asset name");
    if (loadingAssets_.count(name)) throw ContentError(refFile, refPath, "settings asset " + name + " refers to itself");
    auto file = dir_ / "settings" / (name + ".json");
    nlohmann::json j = ReadJson(file, refFile, refPath, "settings asset " + name);
    loadingAssets_.insert(name);
    auto value = std::make_shared<T>();
    BindContext ctx(*this, Display(file));
    try {
        BindFields(*value, j, ctx, "");
    } catch (...) {
        loadingAssets_.erase(name);
        throw;
    }
    loadingAssets_.erase(name);
    assets_.emplace(name, AssetEntry{std::type_index(typeid(T)), ShortTypeName(typeid(T)), value});
    return value.get();
}

template <class T>
const T* LoadAsset(BindContext& ctx, const std::string& name, const std::string& jsonPath) {
    return ctx.content.Asset<T>(name, ctx.file, jsonPath);
}

// Instantiates a template into the current world (at the top of the scene).
GameObject* Instantiate(const ObjectTemplate* tpl, GameObject* parent = nullptr);

}  // namespace platform
