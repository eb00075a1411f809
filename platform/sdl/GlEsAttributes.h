// GlEsAttributes: the GL ES 2 context the desktop window asks SDL for, shared with the bare-loop benchmark so
// that both draw into the same kind of surface.
#pragma once
#include <SDL.h>

namespace platform {

// Call after SDL_Init and before SDL_CreateWindow: GL ES 2.0, double-buffered, 8-bit RGB, no depth buffer.
inline void SetGlEsAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace platform
