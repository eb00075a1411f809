// WebBackend: the canvas sized to the window at the device's pixel ratio, WebGL 1, requestAnimationFrame frames.
#include "platform/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/WindowMap.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"

EM_JS(void, thw_web_show_error, (int content, const char* detail), {
    if (Module.showError) Module.showError(content ? "content" : "graphics", UTF8ToString(detail));
});

EM_JS(void, thw_web_ended, (), {
    if (Module.gameEnded) Module.gameEnded();
});

// A phone held upright: the page shows its "turn your phone" screen over the canvas (the same media query as the
// page's style), and the game is away as if the page were hidden.
EM_JS(int, thw_web_upright, (), {
    const query = Module.uprightQuery || (Module.uprightQuery = matchMedia("(orientation: portrait) and (pointer: coarse)"));
    return query.matches ? 1 : 0;
});

// The page's safe-area insets in CSS pixels (left, right, top, bottom), from its probe element's padding.
EM_JS(void, thw_web_safe_insets, (float* out), {
    const probe = Module.safeProbe || (Module.safeProbe = document.getElementById("safe-probe"));
    const style = probe ? getComputedStyle(probe) : null;
    const px = (v) => Math.max(0, parseFloat(v) || 0);
    const base = out >> 2;
    HEAPF32[base] = style ? px(style.paddingLeft) : 0;
    HEAPF32[base + 1] = style ? px(style.paddingRight) : 0;
    HEAPF32[base + 2] = style ? px(style.paddingTop) : 0;
    HEAPF32[base + 3] = style ? px(style.paddingBottom) : 0;
});

// The first frame's draw calls are made: its time goes into the page's marks (the bench reads them), and the page
// hears of it.
EM_JS(void, thw_web_first_drawn, (), {
    (Module.marks = Module.marks || {}).firstDraw = performance.now();
    if (Module.firstDrawn) Module.firstDrawn();
});

namespace platform {

struct WebBackend::State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    GlRenderer renderer;
    WebInput input;
    WebAudio audio;
    WindowMap box = WindowMap::Fit(1, 1, 1, 1);
    ScreenInsets insets;  // the page's safe-area insets in screen pixels
    std::function<bool()> frame;
    std::vector<float> scratch;  // audio mixed before the first touch, dropped
    double previousMs = 0;
    bool running = false;
    bool drawn = false;    // the first frame has been drawn
    bool hidden = false;   // the page is hidden (another tab, the phone's home screen)
    bool upright = false;  // the phone is held upright and the page asks for it to be turned

    // The canvas's backing store follows its CSS size times the pixel ratio; the screen is all of it.
    void Fit() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
        const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
        if (w != box.drawableW() || h != box.drawableH()) emscripten_set_canvas_element_size(kCanvas, w, h);
        box = WindowMap::Fit(static_cast<int>(std::lround(cssW)), static_cast<int>(std::lround(cssH)), w, h);
        input.SetWindowMap(box);
        float css[4] = {0, 0, 0, 0};
        thw_web_safe_insets(css);
        const float sx = cssW > 0 ? static_cast<float>(w / cssW) : 1.0f, sy = cssH > 0 ? static_cast<float>(h / cssH) : 1.0f;
        insets = {css[0] * sx, css[1] * sx, css[2] * sy, css[3] * sy};
    }

    // One animation frame. While the page is away no frame runs, so no game time passes.
    void Step() {
        SetAway(hidden, thw_web_upright() != 0);
        if (!hidden && !upright) RunFrame();
    }

    void RunFrame() {
        if (running && !frame()) Stop();
    }

    // Hidden or upright is the app going away: the frame carrying the pause runs at once (a hidden page gets no
    // more animation frames), the data folder is flushed and the sound stops. The next frame after both are over
    // carries the resume, and the time away is no frame's time.
    void SetAway(bool nowHidden, bool nowUpright) {
        const bool was = hidden || upright;
        hidden = nowHidden;
        upright = nowUpright;
        const bool away = hidden || upright;
        if (away == was) return;
        input.Visibility(away);
        audio.SetAway(away);
        previousMs = 0;
        if (!away) return;
        RunFrame();
        // The preferences were saved in that frame; the analytics file was appended to after them.
        WebStorage::Flush();
    }

    // The game quit: no more frames or sound, and the next back step leaves the page, as a phone's back does.
    void Stop() {
        running = false;  // the animation frame loop ends at its next frame
        audio.Close();
        input.Ended();
        thw_web_ended();
    }

    // Phones take the GPU back from pages in the background. Frames go on while the context is lost (GL calls do
    // nothing then); once it is back, the programs are built again and every page is uploaded again.
    void ContextRestored() {
        renderer.Abandon();
        if (const Status started = renderer.Init(); !started) thw_web_show_error(0, started.error().c_str());
    }

    void VisibilityChanged(bool nowHidden) { SetAway(nowHidden, upright); }
};

WebBackend::WebBackend() : state_(std::make_unique<State>()) {}

WebBackend::~WebBackend() {
    if (!state_->context) return;
    emscripten_webgl_make_context_current(state_->context);
    state_->renderer.Release();
    emscripten_webgl_destroy_context(state_->context);
}

Status WebBackend::Open() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return Failure("this browser gives the page no WebGL");
    state_->context = context;
    emscripten_webgl_make_context_current(context);
    if (Status started = state_->renderer.Init(); !started) return started;
    state_->input.Install(kCanvas);
    // Handling the loss is what lets the browser restore the context.
    emscripten_set_webglcontextlost_callback(kCanvas, state_.get(), EM_FALSE,
                                             [](int, const void*, void*) -> EM_BOOL { return EM_TRUE; });
    emscripten_set_webglcontextrestored_callback(kCanvas, state_.get(), EM_FALSE, [](int, const void*, void* state) -> EM_BOOL {
        static_cast<State*>(state)->ContextRestored();
        return EM_TRUE;
    });
    emscripten_set_visibilitychange_callback(state_.get(), EM_FALSE,
                                             [](int, const EmscriptenVisibilityChangeEvent* e, void* state) -> EM_BOOL {
                                                 static_cast<State*>(state)->VisibilityChanged(e->hidden != 0);
                                                 return EM_FALSE;
                                             });
    state_->Fit();
    return Status::Ok();
}

void WebBackend::OpenAudio(Mixer& mixer) { state_->audio.Open(mixer); }

int WebBackend::screenWidth() const { return state_->box.w(); }
int WebBackend::screenHeight() const { return state_->box.h(); }

bool WebBackend::NextFrame(RawInput& input, double& dt) {
    State& s = *state_;
    const double now = emscripten_get_now();
    dt = s.previousMs > 0 ? (now - s.previousMs) / 1000.0 : 0.0;
    s.previousMs = now;
    s.Fit();
    input = s.input.TakeFrame();
    input.safeInsets = s.insets;
    return true;
}

void WebBackend::Present(const DrawList& list, const Atlas& atlas, const Font& font) {
    const WindowMap& box = state_->box;
    state_->renderer.SetTarget(box.drawableW(), box.drawableH(), {box.x(), box.y(), box.w(), box.h()});
    state_->renderer.Render(list, atlas, font);
    if (state_->drawn) return;
    state_->drawn = true;
    thw_web_first_drawn();
}

void WebBackend::OutputAudio(Mixer& mixer, double dt) {
    if (state_->audio.running()) return;
    const auto frames = static_cast<std::size_t>(dt * mixer.sampleRate() + 0.5);
    if (state_->scratch.size() < frames * 2) state_->scratch.resize(frames * 2);
    mixer.Mix(state_->scratch.data(), frames);
}

void WebBackend::Run(const std::function<bool()>& frame) {
    State& s = *state_;
    s.frame = frame;
    s.running = true;
    // One frame per animation frame from the next one on, until the game stops; this call returns at once, so what
    // the frames use lives on the heap. (The page's own frame loop, not emscripten's main loop, whose support
    // library is an eighth of the generated script.)
    emscripten_request_animation_frame_loop(
        [](double, void* state) -> EM_BOOL {
            auto& st = *static_cast<State*>(state);
            if (!st.running) return EM_FALSE;
            st.Step();
            return st.running ? EM_TRUE : EM_FALSE;
        },
        &s);
}

void ShowPageError(PageError kind, const std::string& detail) {
    thw_web_show_error(kind == PageError::Content ? 1 : 0, detail.c_str());
}

}  // namespace platform
