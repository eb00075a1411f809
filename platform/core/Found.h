// Found: the checked handles of references a component looks up itself (GetComponent..., FindObjectOfType),
// usually at Awake: null once the target's object is destroyed, as configured references are.
#pragma once
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

// The handle of a lookup's result, a component or an object; empty when the lookup found nothing.
template <class T>
Ref<T> RefTo(T* target) {
    if (!target) return {};
    if constexpr (std::is_base_of_v<GameObject, T>) {
        return Ref<T>(target, target->life());
    } else {
        return Ref<T>(target, target->lifeWatch());
    }
}

// Raises the configuration error of a required lookup that found nothing: the object searched, where
// around it ("on it", "on it or below it", ...) and the type looked for.
[[noreturn]] void ThrowNotFound(const std::type_info& wanted, const GameObject& searched, std::string_view where);

// A reference the component cannot work without: the lookup's result, or a configuration error at once
// (at Awake, with the component and object that asked) rather than at the first use.
template <class T>
Ref<T> Require(T* found, const GameObject& searched, std::string_view where) {
    if (!found) ThrowNotFound(typeid(T), searched, where);
    return RefTo(found);
}

}  // namespace platform
