// WebContentStream: asks the page (index.html) about the content's streamed part.
#include "platform/web/WebContentStream.h"

#include <emscripten/emscripten.h>

EM_JS(int, thw_web_streamed_ready, (), { return Module.streamedContentReady ? (Module.streamedContentReady() ? 1 : 0) : 1; });

namespace platform {

bool WebStreamedContentReady() { return thw_web_streamed_ready() != 0; }

}  // namespace platform
