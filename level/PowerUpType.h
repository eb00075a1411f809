// PowerUpType: the two power-ups of a level.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Reflect.h"

namespace thwackery {
enum class PowerUpType : int32_t { None = 0, GoldenGlove = 1, Dynamite = 2 };
}

// Pairs each value with its text name; a new enumerator needs a pair here and a larger array
// count, which is written out by hand.
template <>
struct platform::EnumTraits<thwackery::PowerUpType> {
    using E = thwackery::PowerUpType;
    static constexpr std::array<std::pair<E, std::string_view>, 3> values{
        {{E::None, "None"}, {E::GoldenGlove, "GoldenGlove"}, {E::Dynamite, "Dynamite"}}};
};
