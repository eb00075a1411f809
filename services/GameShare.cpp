/*
 * Builds the invitation and sends it through a temporary NativeShare that lives only until the
 * chained call ends.
 */
#include "services/GameShare.h"

#include "services/NativeShare.h"

namespace thwackery {

std::string GameShare::Message(const PlayStoreVarsObject* playStore) {
    return std::string(kMessagePrefix) + (playStore ? playStore->thwackeryUrl : std::string());
}

void GameShare::Share(const PlayStoreVarsObject* playStore) { NativeShare().SetSubject(kSubject).SetText(Message(playStore)).Share(); }

}  // namespace thwackery
