// SceneRenderer: turns the world into the frame's draw list: sprites through the main camera by sorting
// group and order, then every canvas over them in hierarchy order.
#pragma once
#include "platform/core/DrawList.h"

namespace platform {
class World;
class SceneRenderer {
public:
    static void Build(World& world, DrawList& out);
};
}  // namespace platform
