// World: the live scene. Owns the scene objects and runs their lifecycle and the world's phases of a frame;
// hands out the units it keeps beside them: the clock (time()), the input (input()), the screen (screen()),
// the timed routines (routines()), scene loads (scenes(), whose header says what a change of the tree leaves
// stale and how each cache over the scene learns it), the UI selection (ui()), the draw list (drawList()),
// the services components draw and play through (services()) and the layers' kept state (Kept()).
//
// Every change of the tree comes down to three steps: an object made (CreateObject, which every scene load,
// additive load and template instance goes through), an object destroyed (DestroyNow: Destroy marks, the end
// of the frame or the next scene load frees, and a scene's duplicates of objects kept across loads are freed
// that way on its first frame), and an object moved (SetParent). Each cache is marked stale by those steps
// itself, never by its callers (the table is in platform/core/Scenes.h).
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DrawList.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputState.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scenes.h"
#include "platform/core/ScreenState.h"
#include "platform/core/Time.h"
#include "platform/core/UiSelection.h"
#include "platform/core/WorldServices.h"

namespace platform {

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
    // Which numbering HierarchyOrder gives now: it changes after every change of the tree (Scenes.h
    // lists the caches and what makes each stale), so a cache kept by place can tell that its places are stale.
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

    // Runs one call of a component with the engine's error boundary: a configuration error (or any
    // other exception) is written to the debug log with the component and object, and the call ends.
    template <class F>
    void Guard(Component* c, const char* what, F&& f);
    static void LogFailure(Component* c, const char* what, const std::exception& e);

    // The units the world keeps beside its objects.
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    InputState& input() { return input_; }
    const InputState& input() const { return input_; }
    ScreenState& screen() { return screen_; }
    const ScreenState& screen() const { return screen_; }
    RoutineScheduler& routines() { return routines_; }
    const RoutineScheduler& routines() const { return routines_; }
    Scenes& scenes() { return scenes_; }
    const Scenes& scenes() const { return scenes_; }
    UiSelection& ui() { return ui_; }
    const UiSelection& ui() const { return ui_; }
    DrawList& drawList() { return drawList_; }
    const DrawList& drawList() const { return drawList_; }
    WorldServices& services() { return services_; }
    const WorldServices& services() const { return services_; }

    // Set by a frame whose input asked to quit; the app's frame loop ends on it.
    bool quitRequested() const { return quitRequested_; }
    void SetQuitRequested(bool quit) { quitRequested_ = quit; }

    // Hooks a back end or service may add to a frame phase.
    Event<> afterInput;   // after input and time, before UI input
    Event<> afterRender;  // after the draw list is built

    // State a layer above the core keeps for this world from frame to frame (the renderer's sprite order and
    // lists, the ray cast's layouts): made on first use, kept through every scene load (so it checks what it
    // holds, see Scenes.h), destroyed first when the world goes.
    template <class T>
    T& Kept() {
        for (KeptState& k : kept_)
            if (k.tag == &kKeptTag<T>) return *static_cast<T*>(k.value.get());
        kept_.push_back({&kKeptTag<T>, {new T(), [](void* p) { delete static_cast<T*>(p); }}});
        return *static_cast<T*>(kept_.back().value.get());
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Scenes;
    friend void RunFrame(World& world, const RawInput& raw, double realDelta);

    // Lifecycle plumbing of GameObject and Component.
    void OnComponentAdded(Component* c);
    void OnActivationChanged(GameObject* root, bool nowActive);
    void OnEnabledChanged(Component* c);

    // The phases of one frame that belong to the world. The engine's frame (platform/Frame.h) runs them
    // in order, with the UI input step between the first two and the draw-list build between the last two.
    void BeginFrame(const RawInput& raw, double realDelta);  // input for the frame, then time
    void RunBehaviours();                                    // Starts, Updates, routines resumed
    void EndFrame();  // after-render hooks, end-of-frame routines, destruction and scene load

    void UnloadScene();  // a scene load's first step: every root not kept across loads destroyed now
    void RunStarts();
    void RunUpdates();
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

    // Kept(): one per type, told apart by the address of the type's tag.
    template <class T>
    static constexpr char kKeptTag = 0;
    struct KeptState {
        const void* tag;
        std::unique_ptr<void, void (*)(void*)> value;
    };
    std::vector<KeptState> kept_;

    TimeState time_;
    InputState input_;
    ScreenState screen_;
    RoutineScheduler routines_{time_};
    Scenes scenes_{*this};
    UiSelection ui_;
    DrawList drawList_;
    WorldServices services_;
    bool quitRequested_ = false;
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
