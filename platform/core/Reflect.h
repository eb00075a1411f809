// Reflect: how records, settings assets and components name their fields for the content loader.
//
// A type lists its fields, in declared order, in a member template:
//     template <class V> void Reflect(V& v) { v("level", level); v("countdownStart", countdownStart); }
// Supported field types: bool, int32_t, float, std::string, Vec2, Vec3, Color, enums with EnumTraits,
// std::vector of any supported type, nested records with Reflect, platform::Sprite, platform::AudioClip,
// `const T*` to a settings asset T, and (components only) object, component, template and event references.
#pragma once
#include <array>
#include <string_view>
#include <utility>

namespace platform {

// Specialise for every enumeration read from content; values are written by name.
//     template <> struct EnumTraits<MoleType> {
//         static constexpr std::array<std::pair<MoleType, std::string_view>, 6> values{{{MoleType::Dumb, "Dumb"}, ...}};
//     };
template <class E>
struct EnumTraits;

template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumTraits<E>::values)
        if (v == value) return name;
    return {};
}

}  // namespace platform
