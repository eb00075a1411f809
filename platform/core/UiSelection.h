// UiSelection: the UI input state a world keeps between frames: the selected object, and the button each
// finger went down on (a button clicks when the same finger comes up on it).
#pragma once
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

struct UiSelection {
    Ref<GameObject> selected;
    std::vector<std::pair<long, Ref<Component>>> pressed;  // finger id, the button it went down on
};

}  // namespace platform
