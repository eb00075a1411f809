// MessageState: the answers a dialog reports; RATED, REMIND and DECLINED double as the stored rate-us choice.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/Reflect.h"

namespace thwackery {

// The numbers are written out because some of them are stored: a new answer needs a number of its
// own, and renumbering would change the meaning of choices already saved.
enum class MessageState : int32_t { OK = 0, YES = 1, NO = 2, RATED = 3, REMIND = 4, DECLINED = 5, CLOSED = 6 };

}  // namespace thwackery

// Pairs each answer with its text for code that works with enums by name.
template <>
struct platform::EnumTraits<thwackery::MessageState> {
    using E = thwackery::MessageState;
    // The count is part of the array type, so a new answer needs both a new pair and a higher
    // count; an extra pair alone does not compile.
    static constexpr std::array<std::pair<E, std::string_view>, 7> values{{{E::OK, "OK"},
                                                                           {E::YES, "YES"},
                                                                           {E::NO, "NO"},
                                                                           {E::RATED, "RATED"},
                                                                           {E::REMIND, "REMIND"},
                                                                           {E::DECLINED, "DECLINED"},
                                                                           {E::CLOSED, "CLOSED"}}};
};
