// Share: the system share sheet. A request is a subject and a text; the back end installs the handler that
// shows it (the desktop puts the text on the clipboard). Without a handler a request goes to the debug log.
#pragma once
#include <functional>
#include <string>

namespace platform {

class Share {
public:
    using Handler = std::function<void(const std::string& subject, const std::string& text)>;
    // Null restores the default.
    static void SetHandler(Handler handler);
    // Hands the request over; its outcome is not observed.
    static void Request(const std::string& subject, const std::string& text);
};

}  // namespace platform
