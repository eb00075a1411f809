// WebServices: the page's outside services: the share sheet, the clipboard, new tabs and the console.
#pragma once
#include <string>

namespace platform {

// Hands subject and text to the Web Share API; false when the browser has none.
bool WebShare(const std::string& subject, const std::string& text);
// Puts text on the clipboard (the asynchronous clipboard, else a copy command); false when neither exists.
bool WebCopyText(const std::string& text);
// Opens an address in a new tab, with no way back to this page.
void WebOpenInNewTab(const std::string& url);
// One debug log line to the browser's console (warnings as warnings).
void WebConsoleLine(bool warning, const std::string& line);

}  // namespace platform
