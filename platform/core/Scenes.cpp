#include "platform/core/Scenes.h"

#include "platform/core/World.h"

namespace platform {

void Scenes::LoadNow(const std::string& requested, bool additive) {
    const std::string name = requested;  // the request may be the pending name cleared below
    pending_.reset();
    if (!additive) world_.UnloadScene();
    if (additive && builder_) {
        builder_(world_, name);  // the active scene stays the one loaded before
        return;
    }
    active_ = name;
    world_.time().timeSinceLevelLoad = 0;
    if (builder_) builder_(world_, name);
    activeChanged.Invoke(name);
}

void Scenes::LoadPending() {
    if (pending_ && (!ready_ || ready_(*pending_))) LoadNow(*pending_, pendingAdditive_);
}

}  // namespace platform
