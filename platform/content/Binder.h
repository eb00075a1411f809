// Binder: reads JSON values into typed fields through their Reflect lists, for settings assets and
// components alike. Unknown fields, wrong value types and references that resolve to nothing are
// content errors naming the file and the JSON path.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/content/ContentError.h"
#include "platform/core/DrawList.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace platform {

class Content;
class World;
class GameObject;
class Component;
struct ObjectTemplate;
struct AnimatorController;

// A readable name of a C++ type for messages ("thwackery::LevelDefinition" -> "LevelDefinition").
std::string ShortTypeName(const std::type_info& t);
// A short description of a JSON value for messages ("3", "a string", "an object").
std::string Describe(const nlohmann::json& j);

// What a bind is reading: the file, where in the scene, and the references left to resolve
// once the whole tree exists.
class BindContext {
public:
    // With just these two set the context reads a settings asset: world stays null, and ReadValue
    // then refuses references to scene objects.
    BindContext(Content& c, std::string f) : content(c), file(std::move(f)) {}
    // Held by reference, so the content must outlive the context.
    Content& content;
    std::string file;
    World* world = nullptr;               // null while reading a settings asset
    bool isTemplate = false;
    GameObject* templateRoot = nullptr;   // paths are relative to it in a template
    std::vector<GameObject*> sceneRoots;  // the roots built from a scene file
    std::string objectPath;               // the object being read, for messages
    std::string componentType;            // the component being read, for messages
    // Lookups queued by ReadValue for Ref fields. Each holds the address of this context and of
    // the field to fill, so neither may move or be destroyed before they have run; a copy of the
    // context would carry lookups still pointing at the first one.
    std::vector<std::function<void()>> deferred;

    // Callers count on this not returning: they go on to use the value as checked, or end without
    // a return statement.
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;
    GameObject* ResolveObject(const std::string& objectPath, const std::string& jsonPath) const;
    Component* ResolveComponent(GameObject* o, const std::string& typeName, const std::string& jsonPath) const;
    void RunDeferred();

    // Resolvers backed by the content (defined in Content.cpp).
    Sprite ResolveSprite(const std::string& id, const std::string& jsonPath) const;
    AudioClip ResolveClip(const std::string& name, const std::string& jsonPath) const;
    const ObjectTemplate* ResolveTemplate(const std::string& name, const std::string& jsonPath) const;
    const AnimatorController* ResolveAnimator(const std::string& name, const std::string& jsonPath) const;
    void BindEvent(Event<>& event, const nlohmann::json& calls, const std::string& jsonPath);
};

template <class T>
struct IsVector : std::false_type {};
// Matches vectors with the standard allocator only.
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
// Also hands out the referenced type, which ReadValue needs to pick the component to look for.
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
// A visitor with the call shape of FieldVisitor that does nothing. It only appears inside
// decltype, to ask whether a type has a usable Reflect.
struct ReflectProbe {
    template <class F>
    void operator()(const char*, F&) {}
};
template <class T, class = void>
struct HasReflect : std::false_type {};
// Chosen when calling Reflect with a visitor compiles. The visitor is an lvalue here because
// BindFields passes one.
template <class T>
struct HasReflect<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<ReflectProbe&>()))>> : std::true_type {};
template <class T, class = void>
struct HasEnumTraits : std::false_type {};
// An enum without an EnumTraits values table does not match, and reading it then stops at the
// static_assert in ReadValue.
template <class T>
struct HasEnumTraits<T, std::void_t<decltype(EnumTraits<T>::values)>> : std::true_type {};

// Declared ahead because ReadValue and BindFields call each other for nested objects. The default
// argument belongs here and must not be repeated at the definition.
template <class T>
void BindFields(T& object, const nlohmann::json& j, BindContext& ctx, const std::string& path,
                std::initializer_list<const char*> ignored = {});

// Loads a settings asset by name (defined with the content).
template <class T>
const T* LoadAsset(BindContext& ctx, const std::string& name, const std::string& jsonPath);

// Picks the reading rule from the field's exact type at compile time. The order of branches
// matters: template and animator pointers must come before the general pointer branch, which would
// load them as settings assets. Lists and nested objects recurse, extending the path, so an error
// in the third item of "waves" is reported at /waves/2.
template <class T>
void ReadValue(const nlohmann::json& j, T& out, BindContext& ctx, const std::string& path) {
    // Completes messages such as "expected a number, got ..."; code after a call may rely on the
    // condition.
    auto expect = [&](bool ok, const char* what) {
        if (!ok) ctx.Fail(path, std::string("expected ") + what + ", got " + Describe(j));
    };
    if constexpr (std::is_same_v<T, bool>) {
        expect(j.is_boolean(), "true or false");
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        // 3 is accepted, 3.0 is not, since the JSON library keeps it as a floating-point number.
        expect(j.is_number_integer(), "a whole number");
        // Read wide first so the range can be tested before narrowing: 3000000000 exceeds
        // 2147483647 and fails rather than wrapping to a negative number.
        auto v = j.get<int64_t>();
        expect(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(), "a 32-bit number");
        out = static_cast<int32_t>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        expect(j.is_number(), "a number");
        out = j.get<float>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        expect(j.is_string(), "a string");
        out = j.get<std::string>();
    } else if constexpr (std::is_enum_v<T> && HasEnumTraits<T>::value) {
        expect(j.is_string(), "a name");
        auto name = j.get<std::string>();
        for (const auto& [value, n] : EnumTraits<T>::values)
            if (n == name) {
                out = value;
                return;
            }
        std::string names;
        for (const auto& [value, n] : EnumTraits<T>::values) names += (names.empty() ? "" : ", ") + std::string(n);
        ctx.Fail(path, "\"" + name + "\" is not a " + ShortTypeName(typeid(T)) + " (one of " + names + ")");
    } else if constexpr (std::is_same_v<T, Vec2>) {
        // The size is tested before the elements, so a shorter list is never indexed past its end.
        expect(j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(), "[x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        // z may be left out and becomes 0: [3, 4] reads as (3, 4, 0).
        expect(j.is_array() && (j.size() == 2 || j.size() == 3), "[x, y, z]");
        for (auto& e : j) expect(e.is_number(), "[x, y, z] of numbers");
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string()) {
            auto s = j.get<std::string>();
            // The digits are checked here because std::stoi would throw its own exception on bad
            // text, without file or path. Testing the size first keeps an empty string from being
            // indexed.
            expect((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos,
                   "a colour \"#rrggbb\" or \"#rrggbbaa\"");
            // Two hex digits scaled from 0..255 to 0..1. "#ff8000" gives 1, 128 / 255 (about
            // 0.502) and 0, with alpha 1 as there is no fourth pair.
            auto byte = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
            out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        } else {
            // Listed components are taken as they are, neither divided by 255 nor clamped; a
            // missing alpha is 1.
            expect(j.is_array() && (j.size() == 3 || j.size() == 4), "a colour [r, g, b, a]");
            for (auto& e : j) expect(e.is_number(), "a colour of numbers");
            out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        }
    } else if constexpr (std::is_same_v<T, Sprite>) {
        // null clears the field, as it also does for clips, settings assets and references.
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        expect(j.is_string(), "a sprite id");
        out = ctx.ResolveSprite(j.get<std::string>(), path);
    } else if constexpr (std::is_same_v<T, AudioClip>) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        expect(j.is_string(), "an audio clip name");
        out = ctx.ResolveClip(j.get<std::string>(), path);
    } else if constexpr (std::is_same_v<T, const ObjectTemplate*>) {
        // Unlike sprites and clips, null is an error here and for animators; a field meant to stay
        // empty has to be left out of the JSON.
        expect(j.is_string(), "a template name");
        out = ctx.ResolveTemplate(j.get<std::string>(), path);
    } else if constexpr (std::is_same_v<T, const AnimatorController*>) {
        expect(j.is_string(), "an animator name");
        out = ctx.ResolveAnimator(j.get<std::string>(), path);
    } else if constexpr (std::is_pointer_v<T>) {
        using Asset = std::remove_const_t<std::remove_pointer_t<T>>;
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        expect(j.is_string(), "a settings asset name");
        out = LoadAsset<Asset>(ctx, j.get<std::string>(), path);
    } else if constexpr (IsVector<T>::value) {
        expect(j.is_array(), "a list");
        // Clearing first makes the list replace what the field held: each element starts from its
        // defaults instead of keeping values from an old one.
        out.clear();
        // Sized in full before any element is read, because a Ref inside an element queues its own
        // address; growing the vector item by item would leave those addresses dangling.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) ReadValue(j[i], out[i], ctx, path + "/" + std::to_string(i));
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // Tested before the world check, so a settings asset may hold an explicit null reference.
        if (j.is_null()) {
            out = {};
            return;
        }
        expect(j.is_string(), "an object path");
        if (!ctx.world) ctx.Fail(path, "a settings asset cannot refer to scene objects");
        std::string objectPath = j.get<std::string>();
        T* slot = &out;
        BindContext* c = &ctx;
        // The object may not have been built yet, so only the lookup is queued. The path strings
        // are captured by value, as the caller's may be gone when it runs; the field and the
        // context are captured by address.
        ctx.deferred.push_back([c, slot, objectPath, path] {
            GameObject* o = c->ResolveObject(objectPath, path);
            if constexpr (std::is_same_v<Target, GameObject>) {
                *slot = o->ref();
            } else {
                Target* comp = o->template GetComponent<Target>();
                if (!comp) c->Fail(path, "object " + objectPath + " has no " + ShortTypeName(typeid(Target)) + " component");
                *slot = comp->template ref<Target>();
            }
        });
    } else if constexpr (std::is_same_v<T, Event<>>) {
        ctx.BindEvent(out, j, path);
    } else if constexpr (HasReflect<T>::value) {
        BindFields(out, j, ctx, path);
    } else {
        // The condition depends on T, so it fires only when a field of an unsupported type is
        // actually read, turning the mistake into a build error.
        static_assert(sizeof(T) == 0, "this field type cannot be read from content");
    }
}

namespace detail {
// Passed to an object's Reflect, which calls it with each field's name and a reference to the
// field. It borrows the JSON, context and path, so it lives only as long as the BindFields call
// that made it.
struct FieldVisitor {
    const nlohmann::json& j;
    BindContext& ctx;
    const std::string& path;
    std::set<std::string> known;
    template <class F>
    void operator()(const char* name, F& field) {
        // Noted even when the JSON lacks the field, so known ends up holding each name Reflect
        // listed. An absent field keeps its current value.
        known.insert(name);
        auto it = j.find(name);
        if (it != j.end()) ReadValue(*it, field, ctx, path + "/" + name);
    }
};
}  // namespace detail

// Works in two passes: Reflect reads the fields the type lists, then the JSON keys are checked
// against the names it mentioned.
template <class T>
void BindFields(T& object, const nlohmann::json& j, BindContext& ctx, const std::string& path,
                std::initializer_list<const char*> ignored) {
    // Needed before the loop below, since only the entries of a JSON object have keys.
    if (!j.is_object()) ctx.Fail(path, "expected an object of " + ShortTypeName(typeid(T)) + " fields, got " + Describe(j));
    detail::FieldVisitor v{j, ctx, path, {}};
    object.Reflect(v);
    // Catches keys that no field claimed, for example a misspelt "sped" under /player, reported at
    // /player/sped. By now the known fields have already been written to the object.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (v.known.count(it.key())) continue;
        bool skip = false;
        // Keys the caller names as not being fields of the object are let through unread.
        for (const char* k : ignored)
            if (it.key() == k) skip = true;
        if (!skip) ctx.Fail(path + "/" + it.key(), "unknown field \"" + it.key() + "\" of " + ShortTypeName(typeid(T)));
    }
}

}  // namespace platform
