// Input: what a back end gathered for one frame (raw pointer events, keys, app notifications),
// and the per-frame touch state the engine derives from it.
#pragma once
#include <vector>

namespace platform {

// A raw pointer event from a back end: screen pixels of the game's drawable area, origin bottom-left.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    long id = 0;  // finger id; the mouse is finger 0
    float x = 0, y = 0;
};

// What notches and rounded corners cover along each edge of the screen, in pixels.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

struct RawInput {
    std::vector<PointerEvent> pointers;  // in the order they happened
    bool backPressed = false;            // the system back key (Escape on the desktop) went down
    bool appPaused = false;              // the app went to the background (window minimised)
    bool appResumed = false;             // the app came back
    bool quit = false;                   // the user closed the app
    int screenW = 0, screenH = 0;        // drawable size in pixels; 0 keeps the previous size
    ScreenInsets safeInsets{};           // the screen's cut-outs this frame; none by default

    // Empties it for the next frame, keeping the pointer list's memory: a frame's events then allocate nothing
    // once a frame has held as many.
    void Clear() {
        std::vector<PointerEvent> kept = std::move(pointers);
        kept.clear();
        *this = RawInput{};
        pointers = std::move(kept);
    }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    long fingerId = 0;
    float x = 0, y = 0;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace platform
