#include "platform/sdl/SdlSystem.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

bool SdlSetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool OpenWithSystemOpener(const std::string& url) {
    // The address goes to the opener as one argument; no shell ever sees it.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
    // Reaped later by the opener itself exiting; do not block the frame loop waiting for a browser.
    return true;
}

}  // namespace platform
