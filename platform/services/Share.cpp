/*
 * Routes a share request to the handler held by the current context, or to the debug log while
 * that handler is empty.
 */
#include "platform/services/Share.h"

#include "platform/core/Context.h"
#include "platform/core/Debug.h"

namespace platform {
namespace {
struct Installed {
    Share::Handler handler;
};
Share::Handler& CurrentHandler() { return Context::Current().Get<Installed>().handler; }
}  // namespace

void Share::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void Share::Request(const std::string& subject, const std::string& text) {
    // Calling an empty std::function would throw, hence the test.
    if (CurrentHandler()) CurrentHandler()(subject, text);
    else Debug::LogFormat("Share \"{0}\": {1}", subject, text);
}

}  // namespace platform
