// Scenes: the world's scene loads. A load request is carried out at the end of the frame by the scene builder
// the app or test sets; loading at once is for start-up and tests.
//
// What a scene load leaves stale, and how each cache learns it. A load destroys every root not kept across
// loads and frees it at once (World::DestroyNow), then builds the new scene through CreateObject; so the
// caches over the scene are marked by the same three steps as any other change of the tree (an object made,
// destroyed or moved), never by the load itself:
//
//   cache                                   stale after                      how it knows
//   hierarchy numbering (HierarchyOrder)    made, destroyed, moved           HierarchyChanged() marks it;
//                                                                            numbered again on the next ask,
//                                                                            HierarchyNumbering() counts
//   hierarchy memos (UI layouts, sprite     the end of their pass; any       Begin starts a pass; a numbering
//     groupings, mask rectangles)           numbering change within one      other than Begin's restarts it
//   cached world transform (GameObject)     a local setter here or above,    InvalidateCached() down the
//                                           moved, destroyed                 subtree
//   enabled lists (Enabled)                 enabled, disabled, activation    Activate / Deactivate, and
//                                           (also by moving under an         DestroyNow unlisting what is
//                                           inactive parent), destroyed      still listed
//   update list, pending Starts             destroyed                        dead components skipped, then
//                                                                            dropped at the end of the frame
//   sprites' drawing order (SpriteOrder,    made, destroyed, moved; a        numbering or KindChanges of
//     the renderer's, kept over frames)     renderer, particle system or     sorting groups: made again;
//                                           sorting group added, enabled     KindChanges of renderers or
//                                           or disabled; a sorting order,    particle systems: followed;
//                                           overUi, sprite or playing set    the rest read again each frame
//   texture coordinates (SpriteInfo)        its rectangle or page size set   SetTexCoords, by whoever sets
//                                                                            them (the atlas as it loads)
//
// The state the layers keep for the world (World::Kept: the renderer's sprite order, mask memo, UI graphics and
// layout pass, the ray cast's layouts) lives as long as the world, through every load: whatever it holds by
// place or by pointer it checks against the numbering and KindChanges at each use, so a load needs no call to
// drop it. Objects kept across loads (DontDestroyOnLoad) keep their places only until that check. Activation
// changes no place in the walk, so the numbering and the memos keep through it. Objects made during a frame
// are numbered on the next ask and join the update list for the next frame. The drawing order also keeps its
// world's id(), and while the numbering holds nothing it lists is freed. Checked builds work that order out
// afresh every frame beside the kept one and stop where they differ.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Event.h"

namespace platform {

class World;

class Scenes {
public:
    explicit Scenes(World& world) : world_(world) {}
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    using Builder = std::function<void(World&, const std::string& name)>;
    void SetBuilder(Builder builder) { builder_ = std::move(builder); }
    // Additive loads build the scene beside the loaded ones instead of replacing them.
    void Request(const std::string& name, bool additive = false) {
        pending_ = name;
        pendingAdditive_ = additive;
    }
    bool hasPending() const { return pending_.has_value(); }
    // Set by a host that fetches part of the content behind the first frame: a load request stays pending, frame
    // after frame, while this says its scene cannot be built yet. Unset, every request is carried out at once.
    using ReadyCheck = std::function<bool(const std::string& name)>;
    void SetReadyCheck(ReadyCheck ready) { ready_ = std::move(ready); }
    // Loads at once (used at start-up and by tests); objects not surviving loads are destroyed first.
    void LoadNow(const std::string& name, bool additive = false);
    const std::string& activeName() const { return active_; }
    Event<const std::string&> activeChanged;

private:
    friend class World;
    void LoadPending();  // the end of the frame: the request, once its scene is ready

    World& world_;
    Builder builder_;
    ReadyCheck ready_;
    std::optional<std::string> pending_;
    bool pendingAdditive_ = false;
    std::string active_;
};

}  // namespace platform
