// MoleType: the six kinds of mole; the numeric value is also the mole animator's "moleType" parameter.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Reflect.h"

namespace thwackery {

enum class MoleType : int32_t {
    Dumb = 0,        // sinks a little when punched
    Prussian = 1,    // cannot be punched down; every punch costs a point
    Quaterback = 2,  // armoured: a non-killing punch sounds metallic
    Revezaz = 3,     // may drop a pickup when punched down
    Thief = 4,       // robs a point when it goes down unpunched
    Rocker = 5,      // has its own death sound
};

}  // namespace thwackery

namespace platform {

template <>
struct EnumTraits<thwackery::MoleType> {
    using E = thwackery::MoleType;
    static constexpr std::array<std::pair<E, std::string_view>, 6> values{{
        {E::Dumb, "Dumb"},
        {E::Prussian, "Prussian"},
        {E::Quaterback, "Quaterback"},
        {E::Revezaz, "Revezaz"},
        {E::Thief, "Thief"},
        {E::Rocker, "Rocker"},
    }};
};

}  // namespace platform
