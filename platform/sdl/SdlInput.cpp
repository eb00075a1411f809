// SdlInput: SDL events to RawInput, with the mouse as touch 0, in the window's drawable pixels.
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

// Call it before the frame's events go to Handle. Only the frame's own events and the F11 flag are
// cleared: held fingers, the held mouse button and the paused state carry over, so a drag can span
// many frames.
void SdlInput::BeginFrame(const WindowMap& box) {
    input_.Clear();
    fullscreenToggled_ = false;
    SetWindowMap(box);
}

void SdlInput::SetWindowMap(const WindowMap& box) {
    box_ = box;
    input_.screenW = box.w();
    input_.screenH = box.h();
}

void SdlInput::Pointer(PointerEvent::Kind kind, long id, Vec2 p) {
    input_.pointers.push_back(PointerEvent{kind, id, p.x, p.y});
}

// The search for an id starts at 1 because 0 belongs to the mouse. With fingers 1 and 2 down,
// lifting 1 frees its id, so the next touch becomes 1 again while the other stays 2.
void SdlInput::FingerDown(int64_t touchId, int64_t fingerId, Vec2 p) {
    if (!box_.Contains(p)) return;
    long id = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
    fingers_.push_back({touchId, fingerId, id, p});
    Pointer(PointerEvent::Kind::Down, id, p);
}

void SdlInput::FingerMoveOrUp(PointerEvent::Kind kind, int64_t touchId, int64_t fingerId, Vec2 p) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
    if (it == fingers_.end()) return;  // began on a bar, or before a pause cancelled it
    it->last = box_.Clamp(p);
    // The event is sent before the erase below, which would leave the iterator invalid.
    Pointer(kind, it->id, it->last);
    if (kind != PointerEvent::Kind::Move) fingers_.erase(it);
}

// One trip to the background can arrive as several events, such as minimized and then hidden; the
// flag lets only the first one count. Each held pointer is cancelled where it was last seen, and
// since it is then forgotten, its later moves and release are dropped.
void SdlInput::Pause() {
    if (paused_) return;
    paused_ = true;
    input_.appPaused = true;
    // Whatever was held down is lost while the app is away.
    for (const Finger& f : fingers_) Pointer(PointerEvent::Kind::Cancel, f.id, f.last);
    fingers_.clear();
    if (mouseDown_) Pointer(PointerEvent::Kind::Cancel, 0, mouseLast_);
    mouseDown_ = false;
}

void SdlInput::Resume() {
    if (!paused_) return;
    paused_ = false;
    input_.appResumed = true;
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: input_.quit = true; break;

        case SDL_APP_WILLENTERBACKGROUND: Pause(); break;
        case SDL_APP_DIDENTERFOREGROUND: Resume(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: Pause(); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: Resume(); break;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
                // On phones losing the focus also pauses; on a desktop the game carries on behind
                // another window.
                case SDL_WINDOWEVENT_FOCUS_LOST: Pause(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: Resume(); break;
#endif
                default: break;
            }
            break;

        case SDL_KEYDOWN:
            // Holding Escape down gives one back press, not one per key repeat.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) input_.backPressed = true;
            // Flipped rather than set, so two presses within one frame cancel out.
            if (e.key.keysym.sym == SDLK_F11) fullscreenToggled_ = !fullscreenToggled_;
            break;

        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of a mouse click
            // Finger positions arrive normalised to the window, while mouse positions arrive in
            // window coordinates, hence the two different conversions.
            FingerDown(e.tfinger.touchId, e.tfinger.fingerId, box_.FromNormalised(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            FingerMoveOrUp(e.type == SDL_FINGERUP ? PointerEvent::Kind::Up : PointerEvent::Kind::Move, e.tfinger.touchId,
                           e.tfinger.fingerId, box_.FromNormalised(e.tfinger.x, e.tfinger.y));
            break;

        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL makes from touches are skipped, as the finger events already
            // report them. A second press while the button is held is ignored too, so pointer 0
            // never goes down twice in a row.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            if (const Vec2 p = box_.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                box_.Contains(p)) {
                mouseDown_ = true;
                mouseLast_ = p;
                Pointer(PointerEvent::Kind::Down, 0, p);
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement without a held button is not reported: there is no hover.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            mouseLast_ = box_.Clamp(box_.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            Pointer(PointerEvent::Kind::Move, 0, mouseLast_);
            break;
        case SDL_MOUSEBUTTONUP:
            // After a pause has cancelled the mouse, or when the click began off the drawable, the
            // release finds no held button and sends nothing.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Pointer(PointerEvent::Kind::Up, 0,
                    box_.Clamp(box_.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
            break;
        default: break;
    }
}

}  // namespace platform
