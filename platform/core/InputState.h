// InputState: the touches, pointer and keys of the current frame, derived from a back end's raw events.
#pragma once
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace platform {

class InputState {
public:
    // Advances to a new frame: ended touches disappear, the rest become stationary, then the events apply.
    void BeginFrame(const RawInput& raw);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // The pointer: the first touch's position while there is one, else where the last touch was.
    Vec2 pointerPosition() const { return pointer_; }
    bool backKeyDown() const { return back_; }
    // Something in front of the game (a full-screen advert) took this frame's back press: the game does
    // not see it.
    void TakeBackKey() { back_ = false; }

private:
    std::vector<Touch> touches_;
    std::vector<PointerEvent> carried_;  // ups of touches that began in the same frame, applied next frame
    std::vector<PointerEvent> events_;   // scratch for BeginFrame, kept for its capacity
    Vec2 pointer_{0, 0};
    bool back_ = false;
};

// Static access to the current world's input, as components use it.
class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static Vec2 pointerPosition();
    static bool backKeyDown();
};

}  // namespace platform
