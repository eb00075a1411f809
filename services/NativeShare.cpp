/*
 * Routes share requests to one process-wide handler, kept in a function-local static so that it is
 * constructed on first use, or else to the debug log.
 */
#include "services/NativeShare.h"

#include "platform/core/Debug.h"

namespace thwackery {
namespace {
NativeShare::Handler& CurrentHandler() {
    static NativeShare::Handler handler;
    return handler;
}
}  // namespace

void NativeShare::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void NativeShare::Share() const {
    if (CurrentHandler()) CurrentHandler()(*this);
    else platform::Debug::LogFormat("Share \"{0}\": {1}", subject_, text_);
}

}  // namespace thwackery
