// RewardTypes: the scene parameter that tells the play scene which advert reward, if any, the player earned.
#pragma once
#include <string_view>

namespace thwackery {

struct RewardTypes {
    static constexpr std::string_view RewardKey = "rewardKey";      // the parameter's key
    static constexpr std::string_view RewardPunch = "rewardPunch";  // start with AdExtraPunches more punches
    static constexpr std::string_view RewardTime = "rewardTime";    // start with AdExtraTime more seconds
    static constexpr std::string_view NoReward = "noReward";        // no bonus
};

}  // namespace thwackery
