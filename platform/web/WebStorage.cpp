// WebStorage: the data folder's writes followed by an IDBFS sync from memory to IndexedDB.
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "platform/core/Storage.h"

EM_JS(void, thw_web_storage_flush, (), {
    Module.storage.flush();
});

namespace platform {

void WebStorage::FlushAfterEveryWrite() {
    Storage::SetAfterWrite([](const std::filesystem::path&) { Flush(); });
}

void WebStorage::Flush() { thw_web_storage_flush(); }

}  // namespace platform
