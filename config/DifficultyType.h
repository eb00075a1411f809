// DifficultyType: the difficulty class of a level; it picks the level's music.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Reflect.h"

namespace thwackery {

enum class DifficultyType : int32_t {
    Easy = 0,
    Normal = 1,
    Hard = 2,
};

}  // namespace thwackery

namespace platform {

template <>
struct EnumTraits<thwackery::DifficultyType> {
    using E = thwackery::DifficultyType;
    static constexpr std::array<std::pair<E, std::string_view>, 3> values{{
        {E::Easy, "Easy"},
        {E::Normal, "Normal"},
        {E::Hard, "Hard"},
    }};
};

}  // namespace platform
