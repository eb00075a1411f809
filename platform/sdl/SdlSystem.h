// SdlSystem: the desktop's clipboard through SDL (the system opener is in SystemOpener.h).
#pragma once
#include <string>

namespace platform {
[[nodiscard]] bool SdlSetClipboardText(const std::string& text);
}  // namespace platform
