/*
 * Runs one frame: UI input is handled before behaviours run, and drawing sees the state they
 * leave.
 */
#include "platform/Frame.h"

#include "platform/SceneRenderer.h"
#include "platform/ui/UiInput.h"

namespace platform {

void RunFrame(World& world, const RawInput& raw, double realDelta) {
    world.BeginFrame(raw, realDelta);
    UiInput::Process(world);
    world.RunBehaviours();
    SceneRenderer::Build(world, world.drawList());
    world.EndFrame();
}

}  // namespace platform
