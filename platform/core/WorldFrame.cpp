// The world's phases of a frame and the per-frame lifecycle calls.
#include "platform/core/World.h"

namespace platform {

void World::BeginFrame(const RawInput& raw, double realDelta) {
    MakeCurrent();
    ++time_.frameCount;

    // Input for the frame.
    screen_.SetSize(raw.screenW, raw.screenH);
    screen_.SetSafeInsets(raw.safeInsets);
    input_.BeginFrame(raw);
    if (raw.quit) quitRequested_ = true;

    time_.Advance(realDelta);
    afterInput.Invoke();
}

void World::RunBehaviours() {
    RunStarts();
    RunUpdates();
    routines_.Run(false);
}

void World::EndFrame() {
    afterRender.Invoke();
    routines_.Run(true);
    DestroyPending();
    scenes_.LoadPending();
}

void World::RunStarts() {
    for (std::size_t i = 0; i < pendingStart_.size();) {
        Component* c = pendingStart_[i];
        if (c->dead_ || c->started_) {
            pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An awoken component is enabled on an active object exactly while its OnEnable stands (enableCalled_).
        if (!c->enableCalled_) {
            ++i;
            continue;
        }
        c->started_ = true;
        pendingStart_.erase(pendingStart_.begin() + static_cast<std::ptrdiff_t>(i));
        Guard(c, "Start", [&] { c->Start(); });
    }
}

void World::RunUpdates() {
    const std::size_t n = updaters_.size();
    bool dropped = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        // enableCalled_: enabled on an active object, kept by the activation calls; no walk up the tree.
        if (c->dead_ || !c->started_ || !c->enableCalled_) continue;
        Guard(c, "Update", [&] { c->Update(); });
        dropped = dropped || !c->updates_;
    }
    // In creation order still; those added during the loop wait for the next frame, as before.
    if (dropped) std::erase_if(updaters_, [](Component* c) { return !c->updates_; });
}

}  // namespace platform
