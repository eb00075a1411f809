// SdlDesktop: SDL2 window and GL ES 2 context, the frame loop over the whole drawable and the fullscreen toggle.
#include "platform/sdl/SdlDesktop.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/gl/GlRenderer.h"
#include "platform/gl/WindowMap.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/FrameCapture.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/GlEsAttributes.h"
#include "platform/sdl/SdlInput.h"

namespace platform {

struct SdlDesktop::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    GlRenderer renderer;
    SdlInput input;
    SdlAudioDevice audio;
    Uint64 previousFrame = 0;  // performance counter at the last NextFrame; 0 before the first
    FrameStats stats;          // the optional whole-process figures (first frame, draw calls, frame times)
    FrameCapture capture;      // the timed frames as GL got them, for the bare-loop benchmark
    bool statsEnded = false;   // the figures asked the run to end after the frame just presented

    int windowedW = 0, windowedH = 0;  // the window's size before it went fullscreen

    void ToggleFullscreen() {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            SDL_GetWindowSize(window, &windowedW, &windowedH);
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowFullscreen(window, 0);
            // Without a window manager (Xvfb) nobody gives the old size back.
            if (windowedW > 0 && windowedH > 0) SDL_SetWindowSize(window, windowedW, windowedH);
        }
    }

    WindowMap CurrentWindowMap() const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        return WindowMap::Fit(ww, wh, dw, dh);
    }
};

SdlDesktop::SdlDesktop() : state_(std::make_unique<State>()) {}

SdlDesktop::~SdlDesktop() { Close(); }

Status SdlDesktop::Open(const std::string& title, int width, int height) {
    auto fail = [&](const std::string& what) {
        Failure failure("desktop window: " + what + ": " + SDL_GetError());
        Close();
        return failure;
    };
    Close();
    // With no display SDL falls back to drivers that show nothing, and a window there is never seen.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool driverAsked = asked && *asked;
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    const std::string noDisplay = "no display to open a window on; run with --headless, or under xvfb-run";
    if (!driverAsked && unset("DISPLAY") && unset("WAYLAND_DISPLAY"))
        return Failure(noDisplay + " (DISPLAY and WAYLAND_DISPLAY are unset)");
    // GL ES through EGL works on X servers where GLX refuses an ES context (Xvfb among them).
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse is read as the mouse, not as a second touch
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start SDL video");
    state_->videoStarted = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !driverAsked) {
        Close();
        return Failure(noDisplay + " (SDL found only its " + driver + " video driver)");
    }

    SetGlEsAttributes();

    state_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!state_->window) return fail("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " window");
    state_->context = SDL_GL_CreateContext(state_->window);
    if (!state_->context) return fail("cannot create an OpenGL ES 2 context");
    SDL_GL_MakeCurrent(state_->window, state_->context);
    // vsync; where the driver refuses, frames simply run free. Timed frames run free on purpose.
    SDL_GL_SetSwapInterval(state_->stats.timing() ? 0 : 1);

    if (const Status started = state_->renderer.Init(); !started) {
        Close();
        return Failure("desktop window: " + started.error());
    }
    return Status::Ok();
}

Status SdlDesktop::OpenAudio(Mixer& mixer) { return state_->audio.Open(mixer); }

int SdlDesktop::lastDrawCalls() const { return state_->renderer.lastDrawCalls(); }

bool SdlDesktop::isOpen() const { return state_->window != nullptr; }

int SdlDesktop::screenWidth() const { return state_->window ? state_->CurrentWindowMap().w() : 0; }
int SdlDesktop::screenHeight() const { return state_->window ? state_->CurrentWindowMap().h() : 0; }

bool SdlDesktop::NextFrame(RawInput& input, double& dt) {
    State& s = *state_;
    if (!s.window || s.statsEnded) return false;
    // A minimised window may not wait for vsync; do not spin while nobody can see it.
    if (s.input.paused()) SDL_Delay(10);
    s.input.BeginFrame(s.CurrentWindowMap());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.input.SetWindowMap(s.CurrentWindowMap());
        s.input.Handle(event);
    }
    if (s.input.fullscreenToggled()) s.ToggleFullscreen();

    const Uint64 now = SDL_GetPerformanceCounter();
    dt = s.previousFrame ? static_cast<double>(now - s.previousFrame) / static_cast<double>(SDL_GetPerformanceFrequency()) : 0.0;
    s.previousFrame = now;
    input = s.input.input();
    return true;
}

void SdlDesktop::Present(const DrawList& list, const Atlas& atlas, const Font& font) {
    State& s = *state_;
    const WindowMap box = s.CurrentWindowMap();
    s.renderer.SetTarget(box.drawableW(), box.drawableH(), {box.x(), box.y(), box.w(), box.h()});
    s.renderer.Render(list, atlas, font);
    if (s.capture.on() && s.stats.inWindow()) s.capture.Record(s.renderer, atlas, font);
    SDL_GL_SwapWindow(s.window);
    if (s.stats.Presented(list.scene, s.renderer.lastDrawCalls())) s.statsEnded = true;
}

void SdlDesktop::OutputAudio(Mixer&, double) { state_->audio.Pump(); }

void SdlDesktop::Run(const std::function<bool()>& frame) {
    while (frame()) {
    }
}

void SdlDesktop::Close() {
    State& s = *state_;
    if (s.window) {
        s.stats.Report();
        s.capture.Write();
    }
    s.audio.Close();
    if (s.context) {
        SDL_GL_MakeCurrent(s.window, s.context);
        s.renderer.Release();
    }
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
    if (s.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.videoStarted = false;
}

}  // namespace platform
