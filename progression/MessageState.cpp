// MessageState: the values are fixed; they are stored in the preferences store.
#include "progression/MessageState.h"

namespace thwackery {
static_assert(static_cast<int32_t>(MessageState::RATED) == 3 && static_cast<int32_t>(MessageState::REMIND) == 4 &&
                  static_cast<int32_t>(MessageState::DECLINED) == 5,
              "the stored rate-us choice keeps these values across versions");
}  // namespace thwackery
