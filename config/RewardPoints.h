// RewardPoints: the fixed amounts of the pickups and of the rewarded-advert bonus.
#pragma once
#include <cstdint>

namespace thwackery {

struct RewardPoints {
    static constexpr int32_t ExtraPunches = 5;    // punches, pickup ExtraPunches
    static constexpr int32_t ExtraTime = 5;       // seconds, pickup ExtraTime
    static constexpr int32_t PunchesDown = -5;    // punches, pickup PunchesDown
    static constexpr int32_t TimeDown = -5;       // seconds, pickup TimeDown
    static constexpr int32_t AdExtraPunches = 3;  // punches at level start after a rewarded advert for punches
    static constexpr int32_t AdExtraTime = 3;     // seconds at level start after a rewarded advert for time
};

}  // namespace thwackery
