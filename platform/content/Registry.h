// Registry: every component type the content may name, with its factory, its field bindings
// (through the type's Reflect) and the public operations that events in content may call.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"

namespace platform {

class BindContext;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    // Reads the JSON fields into the component; unknown fields are errors.
    std::function<void(Component&, const nlohmann::json&, BindContext&, const std::string& path)> bind;
    // Operations by name: given the target component and the call's argument, a callable.
    std::map<std::string, std::function<std::function<void()>(Component*, const nlohmann::json& arg, BindContext&,
                                                              const std::string& path)>,
             std::less<>>
        methods;
};

class Registry {
public:
    static Registry& Get();

    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType& t) : type_(t) {}
        // Registers a public operation with no argument or one bool, int, float or string argument.
        template <class C, class R, class... A>
        Builder& Method(const std::string& name, R (C::*fn)(A...));
    private:
        ComponentType& type_;
    };

    template <class T>
    Builder<T> Add(const std::string& name);

    const ComponentType* Find(std::string_view name) const;
    // The registered name of a component's type, or "" when its type is not registered.
    std::string_view NameOf(const Component& c) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::map<std::string, std::string, std::less<>> byTypeId_;
    template <class T>
    friend class Builder;
};

}  // namespace platform

#include "platform/content/Binder.h"

namespace platform {

template <class T>
Registry::Builder<T> Registry::Add(const std::string& name) {
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    t->bind = [](Component& c, const nlohmann::json& j, BindContext& ctx, const std::string& path) {
        BindFields(static_cast<T&>(c), j, ctx, path, {"type", "enabled"});
    };
    ComponentType& ref = *t;
    types_[name] = std::move(t);
    byTypeId_[typeid(T).name()] = name;
    return Builder<T>(ref);
}

template <class T>
template <class C, class R, class... A>
Registry::Builder<T>& Registry::Builder<T>::Method(const std::string& name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>, "the operation must belong to the component type or a base of it");
    static_assert(sizeof...(A) <= 1, "content can call operations with at most one argument");
    type_.methods[name] = [fn](Component* target, const nlohmann::json& arg, BindContext& ctx,
                               const std::string& path) -> std::function<void()> {
        C* t = static_cast<T*>(target);
        if constexpr (sizeof...(A) == 0) {
            return [t, fn] { (t->*fn)(); };
        } else {
            using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            Arg value{};
            ReadValue(arg, value, ctx, path);
            return [t, fn, value] { (t->*fn)(value); };
        }
    };
    return *this;
}

}  // namespace platform

// The settings-asset loader that field bindings instantiate lives with the content; every file that registers
// component types sees its definition through here.
#include "platform/content/Content.h"
