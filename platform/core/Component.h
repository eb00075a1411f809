// Component: a behaviour attached to a scene object, with the engine's lifecycle hooks and its own timed routines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/ComponentKind.h"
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

    // The engine kinds this component is (see ComponentKind.h), and its place in creation order.
    ComponentKinds kinds() const { return kinds_; }
    std::uint32_t serial() const { return serial_; }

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
    // Engine classes mark their instances with their kind bit in their constructors.
    void AddKinds(ComponentKinds k) { kinds_ |= k; }

    // Lifecycle hooks, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();  // the default does nothing, and the world stops calling it
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    GameObject* object_ = nullptr;
    std::string_view typeName_ = "Component";
    std::uint32_t serial_ = 0;
    std::uint32_t indexInObject_ = 0;
    std::uint32_t listSlot_ = 0;  // index in the world's list of enabled components of its listed kind
    ComponentKinds kinds_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool updates_ = true;        // false once the default Update ran: the class has none of its own
    bool dead_ = false;          // destroyed: no further calls
};

// The component as a T, or null: a bit test for the engine kinds that name themselves (kKind, with
// KindOf naming the class itself, so that a class derived outside the engine is still cast), else a cast.
template <class T>
concept NamesItsKind = requires {
    T::kKind;
    typename T::KindOf;
} && std::is_same_v<typename T::KindOf, std::remove_const_t<T>>;

template <class T>
T* As(Component* c) {
    if constexpr (NamesItsKind<T>) {
        return c && (c->kinds() & T::kKind) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace platform
