#include "services/NativeShare.h"

#include "platform/services/Share.h"

namespace thwackery {

void NativeShare::Share() const { platform::Share::Request(subject_, text_); }

}  // namespace thwackery
