/*
 * Turns SDL's zero-on-success clipboard result into true for success.
 */
#include "platform/sdl/SdlSystem.h"

#include <SDL.h>

namespace platform {

bool SdlSetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace platform
