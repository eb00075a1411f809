// WebStorage: the data folder's writes handed to the page's store (Module.storage, platform/web/pre.js).
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "platform/core/Storage.h"

// UTF8ToString copies the path into a JavaScript string, so the page's set never refers to the C++
// buffer after the call.
EM_JS(void, thw_web_storage_mirror, (const char* path), {
    Module.storage.mirrored.add(UTF8ToString(path));
});

EM_JS(void, thw_web_storage_written, (const char* path), {
    Module.storage.written(UTF8ToString(path));
});

EM_JS(void, thw_web_storage_flush, (), {
    Module.storage.flush();
});

namespace platform {

void WebStorage::KeepAfterEveryWrite(const std::vector<std::filesystem::path>& alsoInLocalStorage) {
    for (const std::filesystem::path& file : alsoInLocalStorage) thw_web_storage_mirror(file.c_str());
    // The hook captures nothing, so it does not depend on this call's list, which may be gone by
    // the next write.
    Storage::SetAfterWrite([](const std::filesystem::path& file) { thw_web_storage_written(file.c_str()); });
}

void WebStorage::Flush() { thw_web_storage_flush(); }

}  // namespace platform
