// SdlSystem: the desktop's system services: the clipboard, and opening an address with the system's opener.
#pragma once
#include <string>

namespace platform {
bool SdlSetClipboardText(const std::string& text);
// Opens an http(s) address with xdg-open from $PATH, without a shell and without leaving a child to reap;
// false when it could not be started.
bool OpenWithSystemOpener(const std::string& url);
}  // namespace platform
