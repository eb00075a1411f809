// LevelObjectType: what stands at one position of a level's lawn: a hole with its mole or a grass tuft.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Reflect.h"

namespace thwackery {

enum class LevelObjectType : int32_t {
    HoleAndMole = 0,
    Grass1 = 1,
    Grass2 = 2,
    Grass3 = 3,
};

}  // namespace thwackery

namespace platform {

template <>
struct EnumTraits<thwackery::LevelObjectType> {
    using E = thwackery::LevelObjectType;
    static constexpr std::array<std::pair<E, std::string_view>, 4> values{{
        {E::HoleAndMole, "HoleAndMole"},
        {E::Grass1, "Grass1"},
        {E::Grass2, "Grass2"},
        {E::Grass3, "Grass3"},
    }};
};

}  // namespace platform
