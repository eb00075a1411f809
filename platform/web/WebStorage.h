// WebStorage: the data folder kept in the browser's IndexedDB (emscripten's IDBFS).
#pragma once

namespace platform {

class WebStorage {
public:
    // Where the page mounts IndexedDB and loads it into memory before main runs (platform/web/pre.js).
    static constexpr const char* kDataDir = "/data";

    // Makes every atomic write of Storage copy the data folder to IndexedDB.
    static void FlushAfterEveryWrite();
    // Starts copying the data folder to IndexedDB. A request while a copy runs starts another copy after it,
    // so the last write is always in. The page's storage.settled() resolves once nothing is left to copy.
    static void Flush();
};

}  // namespace platform
