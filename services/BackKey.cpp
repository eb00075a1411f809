/*
 * Reads the platform's back key only where the platform reports having one.
 */
#include "services/BackKey.h"

#include "platform/services/App.h"
#include "platform/core/InputState.h"

namespace thwackery {

bool BackKeyWentDown() { return platform::App::hasBackKey() && platform::Input::backKeyDown(); }

}  // namespace thwackery
