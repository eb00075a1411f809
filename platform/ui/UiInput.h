// UiInput: the frame's UI input step. A touch that begins and ends on the same button clicks it.
#pragma once

namespace platform {
class World;
class UiInput {
public:
    static void Process(World& world);
};
}  // namespace platform
