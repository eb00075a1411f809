// GameObject: a scene object with a name, tag, active flag, transform (or UI rectangle), parent, children and components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentKind.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;
class World;

// The layout of a UI object inside its parent's rectangle (canvas reference units).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
    Vec2 size{100, 100};          // size added to the anchors' span (the full size when both anchors coincide)
    Vec2 pivot{0.5f, 0.5f};
};

class GameObject {
public:
    GameObject(World& world, std::string name, bool ui);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";

    World& world() const { return *world_; }
    Ref<GameObject> ref() { return {this, life_}; }
    const LifeToken& life() const { return life_; }
    // Marked for destruction at the end of this frame (or already destroyed).
    bool destroying() const { return destroying_; }
    // Its place in the world's creation order.
    std::uint32_t serial() const { return serial_; }
    // Slash-separated names from the root, e.g. "Canvas/PauseButton".
    std::string Path() const;
    // The same, but a name shared with earlier siblings gets its rank among them: "Hole", "Hole[1]", "Hole[2]".
    // Find accepts both forms.
    std::string UniquePath() const;

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents (nullptr: to the top of the scene). With worldPositionStays the world position and scale are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // The descendant at a slash-separated path of names ("" is this object); "Name[k]" is the k-th child
    // named Name, counting from 0.
    GameObject* Find(std::string_view path) const;
    // The child with that name and rank among same-named children, or null.
    static GameObject* FindNamed(const std::vector<GameObject*>& siblings, std::string_view segment);
    int SiblingIndex() const;

    // Activity.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Transform (world objects and UI objects alike; UI objects use rect for layout). The local values change
    // only through the setters, which mark the world transform of the object and its descendants stale.
    const Vec3& localPosition() const { return localPosition_; }
    const Vec3& localScale() const { return localScale_; }
    float localRotation() const { return localRotation_; }  // degrees about z
    void SetLocalPosition(Vec3 local);
    void SetLocalScale(Vec3 local);
    void SetLocalRotation(float degrees);
    // The world transform, worked out from the locals up to the root when first asked for after a change
    // (here or above), then kept.
    Vec3 position() const { return Cached().position; }    // world position
    Vec3 lossyScale() const { return Cached().scale; }     // world scale
    float rotation() const { return Cached().rotation; }   // world rotation, degrees about z
    void SetPosition(Vec3 world);
    // Maps a point of this object's local space to world space.
    Vec3 TransformPoint(Vec3 local) const;

    bool isUI() const { return ui_; }
    RectTransform rect;

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... A>
    T* AddComponent(A&&... args);
    Component* AddComponentPtr(std::unique_ptr<Component> c);

    template <class T>
    T* GetComponent() const;
    // Own object first, then descendants depth-first; active objects only unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The same into a caller's list, which keeps its capacity from call to call.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Own object, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class World;
    template <class F>
    void VisitDepthFirst(bool includeInactive, F&& f) const;

    struct WorldTransform {
        Vec3 position;
        Vec3 scale;
        float rotation = 0;
    };
    const WorldTransform& Cached() const {
        if (!cachedValid_) UpdateCached();
        return cached_;
    }
    void UpdateCached() const;
    // Marks the cached world transform of this object and its descendants stale. A valid cache always has
    // a valid one above it, so the walk down stops at an object that is stale already.
    void InvalidateCached();

    Vec3 localPosition_{0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    mutable WorldTransform cached_;
    mutable bool cachedValid_ = false;

    World* world_;
    bool ui_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    bool awake_ = true;   // false while a content tree is being built, until World::Wake
    bool dead_ = false;   // destroyed at the end of a frame; about to be freed
    std::uint32_t order_ = 0;   // place in a depth-first walk of the whole scene (World::HierarchyOrder)
    std::uint32_t serial_ = 0;  // place in the world's creation order
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    ComponentKinds componentKinds_ = 0;
    LifeToken life_;
};

}  // namespace platform

#include "platform/core/Component.h"

namespace platform {

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AddComponentPtr(std::move(c));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (NamesItsKind<T>)
        if (!(componentKinds_ & T::kKind)) return nullptr;  // none of that kind here: no look at each
    for (auto& c : components_)
        if (auto* t = As<T>(c.get())) return t;
    return nullptr;
}

template <class F>
void GameObject::VisitDepthFirst(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    struct Walker {
        bool inc;
        F& fn;
        bool Walk(const GameObject* o) const {
            if (!inc && !o->activeSelf()) return true;
            if (!fn(o)) return false;
            for (auto* child : o->children())
                if (!Walk(child)) return false;
            return true;
        }
    };
    Walker{includeInactive, f}.Walk(this);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&](const GameObject* o) {
        found = o->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    VisitDepthFirst(includeInactive, [&](const GameObject* o) {
        for (auto& c : o->components())
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return true;
    });
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace platform

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
}  // namespace platform
