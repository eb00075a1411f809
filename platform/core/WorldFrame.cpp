// The world's phases of a frame and the per-frame lifecycle calls.
#include <algorithm>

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

    // Time.
    float real = static_cast<float>(std::clamp(realDelta, 0.0, static_cast<double>(TimeState::kMaxDelta)));
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.timeSinceLevelLoad += time_.deltaTime;
    time_.realtimeSinceStartup += real;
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

// Static clock facade.
float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::deltaTime() { return World::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(World::Current().time().realtimeSinceStartup); }
float Time::timeSinceLevelLoad() { return static_cast<float>(World::Current().time().timeSinceLevelLoad); }
float Time::timeScale() { return World::Current().time().timeScale; }
void Time::SetTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return World::Current().time().frameCount; }

}  // namespace platform
