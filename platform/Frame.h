// Frame: one frame of the engine, over every layer, in the engine's order: input, time, UI input,
// Starts, Updates, routines, render, end-of-frame routines, destruction and scene load.
#pragma once
#include "platform/core/Input.h"
#include "platform/core/World.h"

namespace platform {

void RunFrame(World& world, const RawInput& raw, double realDelta);

}  // namespace platform
