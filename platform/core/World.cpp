/*
 * Takes the scene's objects and components from creation to freeing. Activate calls Awake once,
 * then OnEnable when the component is enabled on an active object; Deactivate undoes the enabling.
 * Destruction is split: Destroy marks and queues, DestroyPending runs the hooks and unlinks, and
 * CompactComponents frees the memory. Hooks run inside these walks and may change the scene, so
 * awoken_ and enableCalled_ are set before the hooks they stand for.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/ComponentNames.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Context.h"
#include "platform/core/Debug.h"

namespace platform {
namespace {
struct CurrentWorld {
    World* world = nullptr;
};
World*& currentWorld() { return Context::Current().Get<CurrentWorld>().world; }
}  // namespace

namespace {
std::uint64_t NextWorldId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

World::World() : id_(NextWorldId()) {
    // A world made while another is current has to wait for MakeCurrent.
    if (!currentWorld()) currentWorld() = this;
}

World::~World() {
    // Free everything without calling hooks: the world is going away with the process or the test.
    kept_.clear();  // the layers' state may point into the scene
    // Routines go while the objects they may refer to still exist; the members are destroyed only
    // after this body.
    routines_.DestroyAll();
    if (currentWorld() == this) currentWorld() = nullptr;
}

World& World::Current() {
    World* w = currentWorld();
    if (!w) throw ConfigError("no world is running");
    return *w;
}
bool World::HasCurrent() { return currentWorld() != nullptr; }
void World::MakeCurrent() { currentWorld() = this; }

GameObject* World::CreateObject(std::string name, GameObject* parent, bool isUi) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), isUi));
    GameObject* o = objects_.back().get();
    // Outside building the object counts as awake at once, so a component added to it can wake as
    // it is added.
    o->awake_ = !building_;
    o->serial_ = nextObjectSerial_++;
    o->parent_ = parent;
    HierarchyChanged();
    (parent ? parent->children_ : roots_).push_back(o);
    return o;
}

GameObject* World::Find(std::string_view path) const {
    // For "A/B/C" the slash is at 1: A is looked up among the roots, then searches for "B/C" below
    // itself. Without a slash, npos makes substr take the whole path.
    std::size_t slash = path.find('/');
    GameObject* root = GameObject::FindNamed(roots_, path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag == tag && !o->destroying_ && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void World::DontDestroyOnLoad(GameObject* object) {
    GameObject* root = object;
    while (root->parent_) root = root->parent_;
    // UnloadScene tests this flag on roots alone, so it goes on the topmost parent and keeps the
    // whole tree.
    root->dontDestroyOnLoad_ = true;
}

void World::LogFailure(Component* c, const char* what, const std::exception& e) {
    // A component made in code without a registered name still shows its class.
    std::string type = c && c->typeName() == "Component" ? ShortTypeName(typeid(*c)) : c ? std::string(c->typeName()) : "";
    std::string where = c ? type + " on " + (c->object_ ? c->object_->Path() : "?") : "engine";
    Debug::LogWarning(where + " (" + what + "): " + e.what());
}

// --- lists of enabled components and the hierarchy order ---------------------------------------

namespace {
constexpr ComponentKinds kListedMask = (1u << kind::kListed) - 1;
}

void World::KindChanged(const Component* c) {
    // Each step clears the lowest set bit: kinds 0110 count bit 1, then 0100 counts bit 2, then
    // the loop ends.
    for (ComponentKinds k = c->kinds_; k; k &= static_cast<ComponentKinds>(k - 1))
        ++kindChanges_[static_cast<std::size_t>(std::countr_zero(k))];
}

void World::List(Component* c) {
    KindChanged(c);
    if (ComponentKinds k = c->kinds_ & kListedMask) {
        // The lowest listed bit picks the list, so a component sits in one list even with several
        // listed kinds.
        auto& list = enabled_[static_cast<std::size_t>(std::countr_zero(k))];
        c->listSlot_ = static_cast<std::uint32_t>(list.size());
        list.push_back(c);
    }
}

void World::Unlist(Component* c) {
    KindChanged(c);
    if (ComponentKinds k = c->kinds_ & kListedMask) {
        auto& list = enabled_[static_cast<std::size_t>(std::countr_zero(k))];
        // The last entry fills the gap, so removal needs no search or shifting: taking B out of A,
        // B, C leaves A, C, with C's listSlot_ now 1. The component must be in the list, or its
        // slot is stale. If it is itself the last, the two writes change nothing.
        Component* last = list.back();
        list[c->listSlot_] = last;
        last->listSlot_ = c->listSlot_;
        list.pop_back();
    }
}

void World::NumberHierarchy() const {
    std::uint32_t next = 0;
    std::vector<GameObject*>& stack = numberingStack_;
    stack.clear();
    // Pushed in reverse, so the first root and the first child come off the stack first. Root A
    // with children B and C, followed by root D, gets 0, 1, 2, 3.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->order_ = next++;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    ++numbering_;
    orderDirty_ = false;
}

// --- lifecycle -------------------------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
    c->serial_ = nextSerial_++;
    // The object must already hold the component as its last one, since the index is taken from
    // there.
    c->indexInObject_ = static_cast<std::uint32_t>(c->object_->components_.size() - 1);
    components_.push_back(c);
    updaters_.push_back(c);
    KindChanged(c);
    // A component added to a live, active object wakes at once; one added while a tree is being
    // built stays asleep until Wake runs over the tree.
    if (c->object_->activeInHierarchy() && c->object_->awake_) Activate(c);
}

void World::Activate(Component* c) {
    if (c->dead_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(c, "Awake", [&] { c->Awake(); });
        pendingStart_.push_back(c);
    }
    if (c->enabled_ && !c->enableCalled_ && c->object_->activeInHierarchy()) {
        // Set and listed before the hook, so an OnEnable that disables its own component finds
        // something for Deactivate to undo, and a nested Activate does not call OnEnable twice.
        c->enableCalled_ = true;
        List(c);
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void World::Deactivate(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        Unlist(c);
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::Wake(GameObject* root) {
    // Mark the whole tree awake first, so components added during Awake wake at once.
    std::vector<GameObject*> stack{root};
    std::vector<GameObject*> order;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->awake_ = true;
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    for (GameObject* o : order) {
        // Asked afresh for each object, as an earlier Awake may have switched it off or destroyed
        // it.
        if (!o->activeInHierarchy() || o->destroying_) continue;
        // Index loop: Awake may add components to its own object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) Activate(o->components_[i].get());
    }
}

void World::OnActivationChanged(GameObject* root, bool nowActive) {
    // Visit the part of the subtree whose activity followed the root's change. The walk's stack is the
    // world's, shared with the walks hooks start inside this one: each works above the entries it found.
    auto& stack = walk_;
    const std::size_t base = stack.size();
    stack.push_back(root);
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child switched off by itself was inactive before and stays so, and its subtree with
        // it.
        if (o != root && !o->activeSelf_) continue;
        if (o->awake_) {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (nowActive) {
                    Activate(c);
                } else {
                    Deactivate(c);
                    routines_.StopAll(c);
                }
            }
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
}

void World::OnEnabledChanged(Component* c) {
    // Counted before the checks, so a flag set on a sleeping component counts too.
    KindChanged(c);
    if (!c->object_->awake_ || c->dead_) return;
    if (c->enabled_) {
        if (c->object_->activeInHierarchy()) Activate(c);
    } else {
        Deactivate(c);
    }
}

// Marks the whole subtree but queues only its top, since DestroyNow takes the descendants along.
// No hook runs here. A child queued earlier by itself may already be dead when its turn comes,
// which DestroyPending checks.
void World::Destroy(GameObject* object) {
    if (!object || object->destroying_) return;
    auto& stack = walk_;
    const std::size_t base = stack.size();
    stack.push_back(object);
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto* c : o->children_) stack.push_back(c);
    }
    pendingDestroy_.push_back(object);
}

void World::DestroyNow(GameObject* object) {
    // Depth-first, children before parents for OnDestroy order is not required; own first is enough.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    // All the hooks run before anything is unlinked, so they still find parents, children and
    // handles intact.
    for (GameObject* o : tree) {
        for (auto& cp : o->components_) {
            Component* c = cp.get();
            if (c->dead_) continue;
            if (o->activeInHierarchy()) Deactivate(c);
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            routines_.StopAll(c);
            if (c->enableCalled_) {  // an OnDisable above turned it on again
                c->enableCalled_ = false;
                Unlist(c);
            }
            c->dead_ = true;
        }
    }
    auto& siblings = object->parent_ ? object->parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
    HierarchyChanged();  // the objects after it in the walk move up
    object->InvalidateCached();
    for (GameObject* o : tree) {
        o->life_.reset();  // every handle now reads as destroyed
        o->dead_ = true;
    }
    componentsDirty_ = true;
}

void World::DestroyPending() {
    // OnDisable and OnDestroy may destroy further objects, so batches are taken until none is
    // left. Moving the batch out keeps the loop clear of those additions.
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* o : batch)
            if (!o->dead_) DestroyNow(o);
    }
    if (componentsDirty_) CompactComponents();
}

void World::CompactComponents() {
    // The pointer lists are purged before objects_: erasing an object frees its components, and
    // reading dead_ through a pointer left in these lists would then touch freed memory.
    std::erase_if(components_, [](Component* c) { return c->dead_; });
    std::erase_if(updaters_, [](Component* c) { return c->dead_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->dead_; });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
    componentsDirty_ = false;
}

// --- scenes ----------------------------------------------------------------------------------

void World::UnloadScene() {
    for (GameObject* r : std::vector<GameObject*>(roots_))
        if (!r->dontDestroyOnLoad_) Destroy(r);
    // Also takes objects queued before the unload, so the scene is freed before the next one
    // loads.
    DestroyPending();
}

}  // namespace platform
