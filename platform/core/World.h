// World: the live scene. Owns the scene objects, runs the lifecycle and the frame, keeps the clock,
// the input, the timed routines, deferred destruction and scene loading.
//
// The caches kept over the scene, and what makes each stale. Every change of the tree comes down to three
// steps: an object made (CreateObject, which every scene load, additive load and template instance goes
// through), an object destroyed (DestroyNow: Destroy marks, the end of the frame or the next scene load
// frees, and a scene's duplicates of objects kept across loads are freed that way on its first frame),
// and an object moved (SetParent). Each cache is marked stale by those steps itself, never by its callers.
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
// Activation changes no place in the walk, so the numbering and the memos keep through it. Objects made
// during a frame are numbered on the next ask and join the update list for the next frame. The renderer's
// and the ray cast's memos and the sprites' drawing order are kept by their world (Kept), so none outlives
// it; the drawing order also keeps its world's id() and, while the numbering holds, nothing it lists is freed.
// Checked builds work that order out afresh every frame beside the kept one and stop where they differ.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Constants.h"
#include "platform/core/DrawList.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace platform {

class Atlas;
class Font;
class Mixer;
class Camera;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world components talk to through the static facades (Time, Input, SceneManager...).
    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr, bool isUi = false);
    // While building, new objects and their components stay asleep until Wake runs over the tree.
    void SetBuilding(bool building) { building_ = building; }
    bool building() const { return building_; }
    // Wakes a freshly built tree: Awake and OnEnable of every component of its active part, in tree order.
    void Wake(GameObject* root);
    // Marks the object and its descendants; they are destroyed at the end of the frame.
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    const std::vector<GameObject*>& roots() const { return roots_; }
    GameObject* Find(std::string_view path) const;  // "Root/Child/..."

    // The single component of a kind in the scene (active objects only), and objects by tag (active only).
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // The same into a caller's list, which keeps its capacity from call to call.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first active object with the tag whose component of type T is enabled, without allocating.
    template <class T>
    T* FindWithTag(std::string_view tag) const {
        for (auto& o : objects_)
            if (!o->destroying_ && o->tag == tag && o->activeInHierarchy())
                if (auto* c = o->template GetComponent<T>(); c && c->enabled()) return c;
        return nullptr;
    }

    // The enabled components of a listed kind (kind::SpriteRenderer ... kind::Camera) on active
    // objects, kept as they are enabled and disabled; in no particular order (see HierarchyKey).
    const std::vector<Component*>& Enabled(ComponentKinds listedKind) const {
        return enabled_[static_cast<std::size_t>(std::countr_zero(listedKind))];
    }
    // Orders components as a depth-first walk of the scene meets them (object by object, then by their
    // index on the object). Objects are numbered again only after the hierarchy changed.
    std::uint64_t HierarchyKey(const Component& c) const {
        return (static_cast<std::uint64_t>(HierarchyOrder(*c.object_)) << 32) | c.indexInObject_;
    }
    // The object's place in that walk, below objectCount(); the object must be in the scene (not destroyed).
    std::uint32_t HierarchyOrder(const GameObject& o) const {
        if (orderDirty_) NumberHierarchy();
        return o.order_;
    }
    // Which numbering HierarchyOrder gives now: it changes after every change of the tree (see the cache
    // rules at the top of this file), so a cache kept by place can tell that its places are stale.
    std::uint64_t HierarchyNumbering() const {
        if (orderDirty_) NumberHierarchy();
        return numbering_;
    }
    std::size_t objectCount() const { return objects_.size(); }
    // Counts the changes to the components of one kind (a kind:: bit): one added, its enabled flag set, or it
    // enabled or disabled in the walk (by itself, by activation, by destruction). With the numbering, a cache
    // of such components can tell that its list is stale.
    std::uint64_t KindChanges(ComponentKinds oneKind) const {
        return kindChanges_[static_cast<std::size_t>(std::countr_zero(oneKind))];
    }
    // Tells this world from every other one made in the process, one made at a freed one's address too.
    std::uint64_t id() const { return id_; }

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component* c);
    void OnActivationChanged(GameObject* root, bool nowActive);
    void OnEnabledChanged(Component* c);

    // Runs one call of a component with the engine's error boundary: a configuration error (or any
    // other exception) is written to the debug log with the component and object, and the call ends.
    template <class F>
    void Guard(Component* c, const char* what, F&& f);
    static void LogFailure(Component* c, const char* what, const std::exception& e);

    // Timed routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(Component* owner);
    std::size_t runningRoutines() const;

    // Clock and input.
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h);
    // The device's safe area in screen pixels (origin bottom-left): the screen less its insets. An inset is
    // taken as 0 when negative or not a number, and insets never leave less than a pixel each way.
    Rect safeRect() const;
    void SetSafeInsets(ScreenInsets insets) { safeInsets_ = insets; }

    // Scenes: a load request is carried out at the end of the frame by the scene builder.
    using SceneBuilder = std::function<void(World&, const std::string& name)>;
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    // Additive loads build the scene beside the loaded ones instead of replacing them.
    void RequestSceneLoad(const std::string& name, bool additive = false) {
        pendingScene_ = name;
        pendingAdditive_ = additive;
    }
    bool hasPendingSceneLoad() const { return pendingScene_.has_value(); }
    // Set by a host that fetches part of the content behind the first frame: a load request stays pending, frame
    // after frame, while this says its scene cannot be built yet. Unset, every request is carried out at once.
    std::function<bool(const std::string& name)> sceneReady;
    // Loads at once (used at start-up and by tests); objects not surviving loads are destroyed first.
    void LoadSceneNow(const std::string& name, bool additive = false);
    const std::string& activeSceneName() const { return activeScene_; }
    Event<const std::string&> activeSceneChanged;

    // The phases of one frame that belong to the world. The engine's frame (platform/Frame.h) runs them
    // in order, with the UI input step between the first two and the draw-list build between the last two.
    void BeginFrame(const RawInput& raw, double realDelta);  // input for the frame, then time
    void RunBehaviours();                                    // Starts, Updates, routines resumed
    void EndFrame();  // after-render hooks, end-of-frame routines, destruction and scene load
    DrawList& drawList() { return drawList_; }
    const DrawList& drawList() const { return drawList_; }
    // Hooks a back end or service may add to a frame phase.
    Event<> afterInput;   // after input and time, before UI input
    Event<> afterRender;  // after the draw list is built

    // Services the engine's components use; set by the app or the test fixture.
    const Atlas* atlas = nullptr;
    const Font* font = nullptr;
    Mixer* mixer = nullptr;
    bool quitRequested = false;

    // State a layer above the core keeps for this world from frame to frame (the renderer's sprite order and
    // lists, the ray cast's layouts): made on first use, destroyed first when the world goes.
    template <class T>
    T& Kept() {
        for (KeptState& k : kept_)
            if (k.tag == &kKeptTag<T>) return *static_cast<T*>(k.value.get());
        kept_.push_back({&kKeptTag<T>, {new T(), [](void* p) { delete static_cast<T*>(p); }}});
        return *static_cast<T*>(kept_.back().value.get());
    }

    // UI input state: the selected object and the buttons pressed by each finger.
    struct UiState {
        Ref<GameObject> selected;
        std::vector<std::pair<long, Ref<Component>>> pressed;  // finger id, the button it went down on
    } ui;

private:
    struct RunningRoutine {
        unsigned long id = 0;
        Routine::Handle handle;
        Component* owner = nullptr;
        uint64_t waitFrame = 0;      // frame in which the current wait began
        bool waitedInEndPhase = false;
        double waitUntil = 0;        // Seconds: game time at which the wait ends
        bool running = false;        // inside resume() right now
        bool stopRequested = false;  // stop once it suspends
        bool finished = false;
    };
    void RunStarts();
    void RunUpdates();
    void RunRoutines(bool endOfFrame);
    void StepRoutine(RunningRoutine& r);
    void FinishRoutine(RunningRoutine& r);
    void CompactRoutines();
    void DestroyPending();
    void DestroyNow(GameObject* object);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void CompactComponents();
    void List(Component* c);
    void Unlist(Component* c);
    void NumberHierarchy() const;
    void HierarchyChanged() { orderDirty_ = true; }  // an object came, went or moved in the tree
    void KindChanged(const Component* c);             // see KindChanges

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<Component*> updaters_;    // the same, less those whose class has no Update of its own
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<GameObject*> walk_;  // the tree walks' stack (see OnActivationChanged)
    mutable std::vector<GameObject*> numberingStack_;  // NumberHierarchy's stack, empty between calls
    std::array<std::vector<Component*>, kind::kListed> enabled_;
    std::uint32_t nextSerial_ = 0;
    std::uint32_t nextObjectSerial_ = 0;
    mutable bool orderDirty_ = true;
    mutable std::uint64_t numbering_ = 0;  // counts the numberings of the hierarchy
    std::array<std::uint64_t, 16> kindChanges_{};  // by kind bit
    const std::uint64_t id_;
    bool componentsDirty_ = false;
    bool building_ = false;

    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    // Kept(): one per type, told apart by the address of the type's tag.
    template <class T>
    static constexpr char kKeptTag = 0;
    struct KeptState {
        const void* tag;
        std::unique_ptr<void, void (*)(void*)> value;
    };
    std::vector<KeptState> kept_;
    std::vector<std::unique_ptr<RunningRoutine>> spareRoutines_;
    unsigned long nextRoutineId_ = 1;
    int routineDepth_ = 0;
    bool inEndOfFrame_ = false;

    TimeState time_;
    InputState input_;
    int screenW_ = kScreenWidth, screenH_ = kScreenHeight;
    ScreenInsets safeInsets_;
    DrawList drawList_;

    SceneBuilder sceneBuilder_;
    std::optional<std::string> pendingScene_;
    bool pendingAdditive_ = false;
    std::string activeScene_;

    friend class GameObject;
};

template <class T>
T* World::FindObjectOfType() const {
    for (Component* c : components_)
        if (auto* t = As<T>(c); t && !c->dead_ && c->gameObject().activeInHierarchy()) return t;
    return nullptr;
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out) const {
    out.clear();
    for (Component* c : components_)
        if (auto* t = As<T>(c); t && !c->dead_ && c->gameObject().activeInHierarchy()) out.push_back(t);
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    FindObjectsOfType(out);
    return out;
}

template <class F>
void World::Guard(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogFailure(c, what, e);
    }
}

}  // namespace platform
