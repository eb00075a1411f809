// BackKey: the system back key as every screen reads it.
#pragma once

namespace thwackery {

// Whether the platform has a back key and it went down this frame.
bool BackKeyWentDown();

}  // namespace thwackery
