/*
 * Checks that the platform has a back key before polling it.
 */
#include "frontend/BackKey.h"

#include "platform/App.h"
#include "platform/InputState.h"

namespace thwackery {

bool BackKeyWentDown() { return platform::App::hasBackKey() && platform::Input::backKeyDown(); }

}  // namespace thwackery
