/*
 * Keeps a scene object's place in the tree, its local transform and its components, and tells the
 * world when a change alters what is active or present. World transforms are lazy: a setter writes
 * a local value and marks the object and its descendants stale, and the next read walks up to the
 * root and caches the result. Re-parenting moves the object between sibling lists, where a null
 * parent means the world's root list. The Component members at the end reach the world through the
 * owning object.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/ComponentNames.h"
#include "platform/core/World.h"

namespace platform {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Turns v counter-clockwise about z and leaves its z alone: (1, 0) by 90 degrees gives about (0,
// 1). Zero degrees returns v with no rounding at all.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// Only records the world: the new object is in no sibling list yet, although its null parent reads
// as a root.
GameObject::GameObject(World& world, std::string name_, bool ui)
    : name(std::move(name_)), world_(&world), ui_(ui), life_(std::make_shared<const int>(0)) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p; p = p->parent_) path = p->name + "/" + path;
    return path;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // never parent an object under itself
    // Read before the relinking below, because these values come through the old parent chain.
    // Reading them also makes this cache valid, so the later InvalidateCached does not stop at its
    // early return.
    Vec3 worldPos = position();
    Vec3 worldScale = lossyScale();
    float worldRot = rotation();
    bool wasActive = activeInHierarchy();

    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = newParent;
    (parent_ ? parent_->children_ : world_->roots_).push_back(this);
    world_->HierarchyChanged();

    InvalidateCached();  // the chain above it changed
    if (worldPositionStays) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            float pr = parent_->rotation();
            // Undoes the parent's steps in reverse: offset, then rotation, then scale. With an
            // unrotated parent at x 10 and scale 2, world x 16 becomes local 3. An axis the parent
            // scales to 0 has no inverse and gets 0.
            Vec3 d = Rotate(worldPos - parent_->position(), -pr);
            // The locals can be written without their setters here: this object is already stale,
            // and reading the parent fills only the caches above it.
            localPosition_ = {ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, ps.z != 0 ? d.z / ps.z : 0};
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
            localRotation_ = worldRot - pr;
        } else {
            localPosition_ = worldPos;
            localScale_ = worldScale;
            localRotation_ = worldRot;
        }
    }
    // Compared only after the move is complete, so the world hears of it just when the new
    // ancestors change the outcome.
    bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) world_->OnActivationChanged(this, nowActive);
}

// Splits "Hole[2]" into the name "Hole" and rank 2, then skips two matches and returns the third.
// Empty brackets or non-digits between them leave the whole segment as the name, with rank 0.
GameObject* GameObject::FindNamed(const std::vector<GameObject*>& siblings, std::string_view segment) {
    std::string_view name = segment;
    std::size_t rank = 0;
    if (!segment.empty() && segment.back() == ']') {
        std::size_t open = segment.rfind('[');
        if (open != std::string_view::npos && open + 2 < segment.size()) {
            std::size_t r = 0;
            bool digits = true;
            for (char c : segment.substr(open + 1, segment.size() - open - 2)) {
                if (c < '0' || c > '9') digits = false;
                else r = r * 10 + static_cast<std::size_t>(c - '0');
            }
            if (digits) {
                name = segment.substr(0, open);
                rank = r;
            }
        }
    }
    for (auto* c : siblings) {
        // Objects being destroyed do not count towards the rank, just as in UniquePath, so a path
        // made there leads back to the same object.
        if (c->destroying_ || c->name != name) continue;
        if (rank-- == 0) return c;
    }
    // A literal name that happens to end in brackets.
    if (name != segment)
        for (auto* c : siblings)
            if (!c->destroying_ && c->name == segment) return c;
    return nullptr;
}

// Descends one segment per turn and gives up at the first that has no match. A trailing slash
// leaves an empty rest, so "A/" finds the same object as "A".
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        GameObject* next = FindNamed(cur->children_, path.substr(0, slash));
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::UniquePath() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    std::size_t rank = 0;
    for (auto* s : siblings) {
        // Only earlier siblings count, so appending another of the same name leaves this path
        // unchanged.
        if (s == this) break;
        if (s->name == name && !s->destroying_) ++rank;
    }
    std::string segment = rank ? name + "[" + std::to_string(rank) + "]" : name;
    return parent_ ? parent_->UniquePath() + "/" + segment : segment;
}

// For an object missing from its sibling list the result is the list's size, not -1.
int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return static_cast<int>(it - siblings.begin());
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    // Below an inactive ancestor both values are false: the flag is stored, but nothing is
    // announced.
    if (was != now) world_->OnActivationChanged(this, now);
}

namespace {
Vec3 Scaled(Vec3 p, Vec3 s) { return {p.x * s.x, p.y * s.y, p.z * s.z}; }
// Bit for bit: a write of the same value leaves the cache alone, while -0 replacing 0 does not.
bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }
}  // namespace

// Scales, rotates and then offsets at each level: a point at x 3 in an object at x 10 with scale 2
// maps to 16. It walks the chain instead of using the cache, since one scale and one angle cannot
// express a rotated child under an unevenly scaled parent.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->parent_) p = Rotate(Scaled(p, o->localScale_), o->localRotation_) + o->localPosition_;
    return p;
}

// The world transform by the same steps, in the same order, as mapping the object's origin up the chain
// one parent at a time: the cache holds exactly what that walk gives. The parent's is brought up to date
// first, so that a change above marks this one stale again.
void GameObject::UpdateCached() const {
    if (parent_) parent_->Cached();
    // An object's own scale and rotation do not move its origin, so the walk starts from the local
    // position and applies only the ancestors.
    Vec3 p = localPosition_, s = localScale_;
    float r = 0;
    r += localRotation_;  // summed from 0 as the walk does, so that a -0 comes out as 0
    for (const GameObject* o = parent_; o; o = o->parent_) {
        p = Rotate(Scaled(p, o->localScale_), o->localRotation_) + o->localPosition_;
        s = Scaled(s, o->localScale_);
        r += o->localRotation_;
    }
    cached_ = {p, s, r};
    cachedValid_ = true;
}

void GameObject::InvalidateCached() {
    // Also keeps repeated writes cheap: a second change before any read ends here without visiting
    // the children.
    if (!cachedValid_) return;
    cachedValid_ = false;
    for (GameObject* child : children_) child->InvalidateCached();
}

void GameObject::SetLocalPosition(Vec3 local) {
    if (Same(local, localPosition_)) return;
    localPosition_ = local;
    InvalidateCached();
}

void GameObject::SetLocalScale(Vec3 local) {
    if (Same(local, localScale_)) return;
    localScale_ = local;
    InvalidateCached();
}

void GameObject::SetLocalRotation(float degrees) {
    if (Same(degrees, localRotation_)) return;
    localRotation_ = degrees;
    InvalidateCached();
}

// Converts the world point to the parent's space by the same inverse as SetParent, then goes
// through the setter so that the descendants become stale too.
void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        SetLocalPosition(world);
        return;
    }
    Vec3 ps = parent_->lossyScale();
    Vec3 d = Rotate(world - parent_->position(), -parent_->rotation());
    SetLocalPosition({ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, ps.z != 0 ? d.z / ps.z : 0});
}

Component* GameObject::AddComponentPtr(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set first, because the world is handed the component below and its members
    // reach the world through object_.
    raw->object_ = this;
    if (raw->typeName() == "Component")
        if (auto registered = ComponentNames::Of(*raw); !registered.empty()) raw->SetTypeName(registered);
    components_.push_back(std::move(c));
    // GetComponent consults this mask before looking at the list, so it must include the new kinds
    // before the world is told.
    componentKinds_ |= raw->kinds();
    world_->OnComponentAdded(raw);
    return raw;
}

// Only a class without an Update of its own ends up here; the world leaves it out of the frame from now on.
void Component::Update() { updates_ = false; }

// Component members that need the object and world.
World& Component::world() const { return object_->world(); }
// A component has no life token of its own: its watch follows the object's, and is empty while it
// is unattached.
LifeWatch Component::lifeWatch() const { return object_ ? LifeWatch(object_->life()) : LifeWatch{}; }
bool Component::isActiveAndEnabled() const { return enabled_ && !dead_ && object_ && object_->activeInHierarchy(); }
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before it is attached, a component just stores the flag, as there is no world to tell.
    if (object_) object_->world().OnEnabledChanged(this);
}
// The component is passed as the owner, which is what StopAllCoroutines later stops by. It must
// already be attached, since world() dereferences object_.
RoutineHandle Component::StartCoroutine(Routine routine) { return world().routines().Start(this, std::move(routine)); }
void Component::StopCoroutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllCoroutines() { world().routines().StopAll(this); }

}  // namespace platform
