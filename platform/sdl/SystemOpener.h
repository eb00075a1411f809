// SystemOpener: opens an address with the desktop system's opener (xdg-open). Plain POSIX, no SDL, so the
// tests can run it without a window.
#pragma once
#include <string>

namespace platform {
// Opens an http(s) address with xdg-open from $PATH, without a shell and without leaving a child to reap;
// false when it could not be started.
[[nodiscard]] bool OpenWithSystemOpener(const std::string& url);
}  // namespace platform
