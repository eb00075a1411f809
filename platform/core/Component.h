// Component: a behaviour attached to a scene object, with the engine's lifecycle hooks and its own timed routines.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class GameObject;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    // The type name the component was registered under (for logs and dumps).
    std::string_view typeName() const { return typeName_; }
    void SetTypeName(std::string_view name) { typeName_ = name; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T = Component>
    Ref<T> ref() {
        return Ref<T>(static_cast<T*>(this), lifeWatch());
    }
    LifeWatch lifeWatch() const;

    // Starts a routine; its first step runs inside this call, up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    // Ends one routine, or all of this component's routines, at their current wait.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* object_ = nullptr;
    std::string_view typeName_ = "Component";
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool dead_ = false;          // destroyed: no further calls
};

}  // namespace platform
