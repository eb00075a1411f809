// WebInput: the page's touch, mouse, key, visibility and history events as the engine's RawInput.
#pragma once
#include <vector>

#include "platform/core/Input.h"
#include "platform/gl/WindowMap.h"

namespace platform {

// Positions are screen pixels (the whole canvas), origin bottom-left, at the device's pixel ratio. A touch or click
// that starts off the canvas is ignored until it ends; one that starts on it and drags off is clamped to its edge. The mouse is pointer 0; fingers get the smallest free id from 1 while they touch.
// Events arrive between frames; TakeFrame hands over what gathered since the previous frame.
class WebInput {
public:
    // Listens on the canvas (touch and mouse), the window (keys) and the history. Visibility comes from the host.
    void Install(const char* canvasSelector);
    void SetWindowMap(const WindowMap& box);
    // The game has ended: the back step is the browser's again, and leaves the page.
    void Ended();

    // Everything since the previous call, with the screen's size; clears it for the next frame.
    RawInput TakeFrame();
    bool hidden() const { return hidden_; }

    // Called by the event handlers. Window points are CSS pixels from the canvas's top-left corner.
    enum class Phase { Start, Move, End, Cancel };
    void Touch(Phase phase, long identifier, float wx, float wy);
    void Mouse(Phase phase, float wx, float wy);
    void Back() { input_.backPressed = true; }
    void Visibility(bool hidden);

private:
    struct Finger {
        long identifier = 0;  // the browser's touch identifier
        long id = 0;          // the engine's finger id
        Vec2 last;
    };
    void Pointer(PointerEvent::Kind kind, long id, Vec2 p) { input_.pointers.push_back({kind, id, p.x, p.y}); }

    RawInput input_;
    WindowMap box_;
    std::vector<Finger> fingers_;
    bool mouseDown_ = false;
    Vec2 mouseLast_;
    bool hidden_ = false;
};

}  // namespace platform
