// WebHost: the canvas sized to the window at the device's pixel ratio, a WebGL 1 context, requestAnimationFrame frames.
#include "platform/web/WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/gl/GlRenderer.h"
#include "platform/sdl/Letterbox.h"
#include "platform/web/WebInput.h"

// Does nothing when the page defines no showError hook. UTF8ToString makes a JavaScript string
// from the C string during the call, so the pointer need not stay valid afterwards.
EM_JS(void, thw_web_show_error, (const char* message), {
    if (Module.showError) Module.showError(UTF8ToString(message));
});

EM_JS(void, thw_web_ended, (), {
    if (Module.gameEnded) Module.gameEnded();
});

namespace platform {

// The browser callbacks get this object's raw address as their user pointer. It lives on the heap
// behind state_, so that address stays the same while the host exists.
struct WebHost::State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlRenderer renderer;
    WebInput input;
    Frame frame;
    std::function<void(double)> afterFrame;
    const Atlas* atlas = nullptr;
    const Font* font = nullptr;
    double previousMs = 0;
    int drawableW = 0, drawableH = 0;
    bool running = false;

    // The canvas's backing store follows its CSS size times the pixel ratio; the letterbox follows both.
    Letterbox Fit() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = emscripten_get_device_pixel_ratio();
        // A canvas of 800 by 450 CSS pixels at a ratio of 1.5 gets a backing store of 1200 by 675.
        // The lower bound of 1 keeps a collapsed canvas from getting a zero-sized one.
        const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        // Setting a canvas's size clears it and reallocates its buffer even when the numbers are
        // equal, so it is done only on a change.
        if (w != drawableW || h != drawableH) {
            emscripten_set_canvas_element_size(kCanvas, w, h);
            drawableW = w;
            drawableH = h;
        }
        return Letterbox::Fit(static_cast<int>(std::lround(cssW)), static_cast<int>(std::lround(cssH)), w, h);
    }

    void Tick() {
        const double now = emscripten_get_now();
        // A previousMs of 0 marks the first frame, or the first after the page was hidden, and
        // gives a dt of 0. Otherwise 1000 ms followed by 1016 ms gives 0.016 s.
        const double dt = previousMs > 0 ? (now - previousMs) / 1000.0 : 0.0;
        previousMs = now;
        const Letterbox box = Fit();
        // This must come before TakeFrame, which copies the letterbox's width and height into the
        // input it hands over.
        input.SetLetterbox(box);
        const DrawList& list = frame(input.TakeFrame(), dt);
        if (!running) return;  // the frame asked to quit
        renderer.SetTarget(box.drawableW(), box.drawableH(), {box.x(), box.y(), box.w(), box.h()});
        renderer.Render(list, *atlas, *font);
        if (afterFrame) afterFrame(dt);
    }

    // A hidden page gets no animation frames, so its pause is handled at once; coming back waits for the next frame.
    void VisibilityChanged(bool hidden) {
        input.Visibility(hidden);
        if (!hidden || !running) return;
        // The returned draw list is dropped, since nobody would see it, and a dt of 0 lets the
        // pause through without advancing time.
        frame(input.TakeFrame(), 0.0);
        previousMs = 0;  // the time away is not a frame's time
    }
};

WebHost::WebHost() : state_(std::make_unique<State>()) {}

WebHost::~WebHost() {
    if (state_->context) {
        // GL calls act on the current context, so this one is made current before the renderer
        // frees its objects, and it is destroyed only after that.
        emscripten_webgl_make_context_current(state_->context);
        state_->renderer.Release();
        emscripten_webgl_destroy_context(state_->context);
    }
}

bool WebHost::Open(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    state_->context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten reports failure as zero or a negative code. Storing 0 instead keeps the
    // destructor from treating the code as a live context.
    if (state_->context <= 0) {
        if (error) *error = "this browser gives the page no WebGL";
        state_->context = 0;
        return false;
    }
    emscripten_webgl_make_context_current(state_->context);
    std::string rendererError;
    if (!state_->renderer.Init(&rendererError)) {
        if (error) *error = rendererError;
        return false;
    }
    state_->input.Install(kCanvas);
    emscripten_set_visibilitychange_callback(state_.get(), EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* state) -> EM_BOOL {
                                                 static_cast<State*>(state)->VisibilityChanged(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
    return true;
}

void WebHost::SetAfterFrame(std::function<void(double)> afterFrame) { state_->afterFrame = std::move(afterFrame); }

void WebHost::Run(Frame frame, const Atlas& atlas, const Font& font) {
    State& s = *state_;
    s.frame = std::move(frame);
    s.atlas = &atlas;
    s.font = &font;
    s.running = true;
    // A rate of 0 means requestAnimationFrame, and EM_FALSE makes the call return instead of
    // simulating an endless loop. Ticks therefore run after Run has returned, and the atlas and
    // font, kept as pointers, must outlive them.
    emscripten_set_main_loop_arg([](void* state) { static_cast<State*>(state)->Tick(); }, &s, 0, EM_FALSE);
}

void WebHost::RequestQuit() {
    // Ends the run once: a repeated call, or one before Run, neither cancels the loop nor tells
    // the page again.
    if (!state_->running) return;
    state_->running = false;
    emscripten_cancel_main_loop();
    thw_web_ended();
}

void ShowPageError(const std::string& message) { thw_web_show_error(message.c_str()); }

}  // namespace platform
