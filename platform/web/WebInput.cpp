// WebInput: html5.h callbacks for touches, the mouse, Escape and visibility; the history's back step through EM_JS.
#include "platform/web/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string_view>

namespace {

platform::WebInput* current = nullptr;  // the input the history listener reports to

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<platform::WebInput*>(user);
    using Phase = platform::WebInput::Phase;
    const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? Phase::Start
                        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Phase::Move
                        : type == EMSCRIPTEN_EVENT_TOUCHEND  ? Phase::End
                                                             : Phase::Cancel;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            input->Touch(phase, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    using Phase = platform::WebInput::Phase;
    const Phase phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Phase::Start
                        : type == EMSCRIPTEN_EVENT_MOUSEUP ? Phase::End
                                                           : Phase::Move;
    static_cast<platform::WebInput*>(user)->Mouse(phase, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    return EM_TRUE;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat || std::string_view(e->key) != "Escape") return EM_FALSE;
    static_cast<platform::WebInput*>(user)->Back();
    return EM_TRUE;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void thw_web_back() {
    if (current) current->Back();
}

// The page keeps one history entry of its own on top of the page's: the browser's back step pops it, which is the
// back key, and it is put back at once. Browsers let the back button skip entries added before the user touched
// the page, so the entry is first added at the first touch, click or key (after a reload the page is still on it).
// Once the game has ended the entry is taken off, so that the next back step leaves the page.
EM_JS(void, thw_web_install_history, (), {
    const ours = () => history.state && history.state.thwackery;
    let ended = false;
    const arm = () => {
        if (!ours() && !ended) history.pushState({thwackery: true}, "");
    };
    const gestures = ["pointerdown", "touchend", "keydown"];
    const first = () => {
        arm();
        gestures.forEach(type => window.removeEventListener(type, first, true));
    };
    gestures.forEach(type => window.addEventListener(type, first, true));
    window.addEventListener("popstate", () => {
        if (ours() || ended) return;
        _thw_web_back();
        arm();
    });
    Module.historyEnded = () => {
        ended = true;
        if (ours()) history.back();
    };
});

EM_JS(void, thw_web_history_ended, (), {
    if (Module.historyEnded) Module.historyEnded();
});

namespace platform {

void WebInput::Install(const char* canvas) {
    current = this;
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    thw_web_install_history();
}

void WebInput::Ended() { thw_web_history_ended(); }

void WebInput::SetWindowMap(const WindowMap& box) { box_ = box; }

RawInput WebInput::TakeFrame() {
    RawInput frame = std::move(input_);
    input_ = RawInput{};
    frame.screenW = box_.w();
    frame.screenH = box_.h();
    return frame;
}

void WebInput::Touch(Phase phase, long identifier, float wx, float wy) {
    const Vec2 p = box_.FromWindow(wx, wy);
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.identifier == identifier; });
    if (phase == Phase::Start) {
        if (it != fingers_.end() || !box_.Contains(p)) return;
        long id = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
        fingers_.push_back({identifier, id, p});
        Pointer(PointerEvent::Kind::Down, id, p);
        return;
    }
    if (it == fingers_.end()) return;  // began on a bar, or before the page was hidden
    it->last = box_.Clamp(p);
    const PointerEvent::Kind kind = phase == Phase::Move  ? PointerEvent::Kind::Move
                                    : phase == Phase::End ? PointerEvent::Kind::Up
                                                          : PointerEvent::Kind::Cancel;
    Pointer(kind, it->id, it->last);
    if (phase != Phase::Move) fingers_.erase(it);
}

void WebInput::Mouse(Phase phase, float wx, float wy) {
    const Vec2 p = box_.FromWindow(wx, wy);
    if (phase == Phase::Start) {
        if (mouseDown_ || !box_.Contains(p)) return;
        mouseDown_ = true;
        mouseLast_ = p;
        Pointer(PointerEvent::Kind::Down, 0, p);
        return;
    }
    if (!mouseDown_) return;
    mouseLast_ = box_.Clamp(p);
    Pointer(phase == Phase::Move ? PointerEvent::Kind::Move : PointerEvent::Kind::Up, 0, mouseLast_);
    if (phase != Phase::Move) mouseDown_ = false;
}

void WebInput::Visibility(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (!hidden) {
        input_.appResumed = true;
        return;
    }
    input_.appPaused = true;
    // Whatever was held down is lost while the page is away.
    for (const Finger& f : fingers_) Pointer(PointerEvent::Kind::Cancel, f.id, f.last);
    fingers_.clear();
    if (mouseDown_) Pointer(PointerEvent::Kind::Cancel, 0, mouseLast_);
    mouseDown_ = false;
}

}  // namespace platform
