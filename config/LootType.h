// LootType: the pickups a punched Revezaz can drop; ExtraTime and ExtraPunches are good, TimeDown and PunchesDown bad.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Reflect.h"

namespace thwackery {

enum class LootType : int32_t {
    None = 0,
    ExtraTime = 1,
    ExtraPunches = 2,
    TimeDown = 3,
    PunchesDown = 4,
};

}  // namespace thwackery

namespace platform {

template <>
struct EnumTraits<thwackery::LootType> {
    using E = thwackery::LootType;
    static constexpr std::array<std::pair<E, std::string_view>, 5> values{{
        {E::None, "None"},
        {E::ExtraTime, "ExtraTime"},
        {E::ExtraPunches, "ExtraPunches"},
        {E::TimeDown, "TimeDown"},
        {E::PunchesDown, "PunchesDown"},
    }};
};

}  // namespace platform
