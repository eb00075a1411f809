/*
 * Turns one frame's raw pointer events into a list of touches with phases, one entry per finger.
 * BeginFrame first ages the touches it holds, then applies the events in order; a release that
 * arrives while its touch is still Began waits in carried_ for the next call. The static Input
 * functions at the end read the same state through World::Current().
 */
#include "platform/core/InputState.h"

#include <algorithm>

#include "platform/core/World.h"

namespace platform {

void InputState::BeginFrame(const RawInput& raw) {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;

    // This frame's events: those carried over from the last one, then the new ones.
    auto& events = events_;
    events.clear();
    // Leaves carried_ empty for this frame's releases. The carried ones come first, so a finger's
    // old release is applied before its next press.
    events.swap(carried_);
    events.insert(events.end(), raw.pointers.begin(), raw.pointers.end());

    for (const auto& e : events) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                // A press of a finger already in the list changes nothing, not even its position.
                if (it == touches_.end()) touches_.push_back({e.id, e.x, e.y, TouchPhase::Began});
                break;
            case PointerEvent::Kind::Move:
                if (it != touches_.end()) {
                    it->x = e.x;
                    it->y = e.y;
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                if (it == touches_.end()) break;
                if (it->phase == TouchPhase::Began) {
                    // Down and Up in frame 1 read as Began in frame 1 and Ended in frame 2; frame
                    // 3 drops the touch.
                    carried_.push_back(e);  // a touch is seen as begun for one whole frame
                } else {
                    it->x = e.x;
                    it->y = e.y;
                    it->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
        }
    }
    // With no touches left the pointer keeps its last position.
    if (!touches_.empty()) pointer_ = {touches_.front().x, touches_.front().y};
    back_ = raw.backPressed;
}

int Input::touchCount() { return World::Current().input().touchCount(); }
Touch Input::GetTouch(int index) { return World::Current().input().GetTouch(index); }
Vec2 Input::pointerPosition() { return World::Current().input().pointerPosition(); }
bool Input::backKeyDown() { return World::Current().input().backKeyDown(); }

}  // namespace platform
