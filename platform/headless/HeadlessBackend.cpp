/*
 * Collects input in next_ and hands it over one frame at a time. NextFrame lets the feed queue
 * events, moves next_ out, and passes finger lifts from upcoming_ to due_ and then into the input.
 * Touch, Tap and Apply only queue, so their events go out with the following hand-over.
 */
#include "platform/headless/HeadlessBackend.h"

#include "platform/core/GameObject.h"
#include "platform/audio/Mixer.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {

bool HeadlessBackend::NextFrame(RawInput& input, double& dt) {
    // The feed runs before next_ is taken, so what it queues belongs to this very frame. When it
    // returns false, the count, input and dt stay untouched.
    if (feed_ && !feed_(frames_ + 1)) return false;
    ++frames_;
    input = std::move(next_);
    next_ = RawInput{};
    // The taps of the previous frame lift first; this frame's taps lift on the next one.
    input.pointers.insert(input.pointers.begin(), due_.begin(), due_.end());
    // A touch queued for frame 5 has its lift in upcoming_; frame 5 moves it to due_, and frame 6
    // sends it.
    due_ = std::move(upcoming_);
    upcoming_.clear();
    if (sizeChanged_) {
        input.screenW = screenW_;
        input.screenH = screenH_;
        sizeChanged_ = false;
    }
    dt = step_;
    return true;
}

// Adding 0.5 rounds to the nearest sample: a product of 799.99 advances 800, not 799.
void HeadlessBackend::OutputAudio(Mixer& mixer, double dt) {
    // Nobody hears it: the voices move on as mixing would move them, and no samples are made.
    mixer.Advance(static_cast<std::size_t>(dt * mixer.sampleRate() + 0.5));
}

void HeadlessBackend::Run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

void HeadlessBackend::Resize(int w, int h) {
    screenW_ = w;
    screenH_ = h;
    sizeChanged_ = true;
}

void HeadlessBackend::Touch(float x, float y) {
    // A fresh id per touch keeps one touch's lift apart from the next one's press when both arrive
    // in the same frame.
    long id = nextFinger_++;
    next_.pointers.push_back({PointerEvent::Kind::Down, id, x, y});
    upcoming_.push_back({PointerEvent::Kind::Up, id, x, y});
}

// The centre is taken now, so the lift uses the same point even if the object moves.
Status HeadlessBackend::Tap(const World& world, std::string_view path) {
    GameObject* o = world.Find(path);
    if (!o || !o->activeInHierarchy()) return Failure("tap: no active object " + std::string(path));
    Rect r = Ui::ScreenRect(*o);
    Touch(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    return Status::Ok();
}

Status HeadlessBackend::Apply(const ScriptEvent& e, const World& world) {
    switch (e.kind) {
        case ScriptEvent::Kind::Touch: Touch(e.x, e.y); break;
        case ScriptEvent::Kind::Down: Pointer(PointerEvent::Kind::Down, e.finger, e.x, e.y); break;
        case ScriptEvent::Kind::Move: Pointer(PointerEvent::Kind::Move, e.finger, e.x, e.y); break;
        case ScriptEvent::Kind::Up: Pointer(PointerEvent::Kind::Up, e.finger, e.x, e.y); break;
        case ScriptEvent::Kind::Tap: return Tap(world, e.path);
        case ScriptEvent::Kind::Back: Back(); break;
        case ScriptEvent::Kind::Pause: Pause(); break;
        case ScriptEvent::Kind::Resume: Resume(); break;
        case ScriptEvent::Kind::Quit: Quit(); break;
    }
    return Status::Ok();
}

}  // namespace platform
