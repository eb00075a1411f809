// GameShare: the game's one share request, sent by the title and the results screen: a fixed subject and a
// fixed invitation followed by the game's store address.
#pragma once
#include <string>

#include "services/PlayStoreVarsObject.h"

namespace thwackery {

class GameShare {
public:
    static constexpr const char* kSubject = "Thwackery! Whach a mole game";
    static constexpr const char* kMessagePrefix = "Hey! I'm playing Thwackery! You should give it a try! => ";

    // The invitation followed by the store address; the invitation alone without a store asset.
    static std::string Message(const PlayStoreVarsObject* playStore);
    // Hands the request to the share sheet; its outcome is not observed.
    static void Share(const PlayStoreVarsObject* playStore);
};

}  // namespace thwackery
