// WebStorage: the data folder kept in the browser's storage: IndexedDB for all of it, localStorage for the few
// small files that must survive a reload right after they were written (platform/web/pre.js).
#pragma once
#include <filesystem>
#include <vector>

namespace platform {

class WebStorage {
public:
    // Where the page loads the stored files into memory before main runs.
    static constexpr const char* kDataDir = "/data";

    // Makes every write of Storage start a copy of the data folder to IndexedDB; the files named here are also put
    // in localStorage as they are written. A save that reaches neither is said once on the page.
    static void KeepAfterEveryWrite(const std::vector<std::filesystem::path>& alsoInLocalStorage);
    // Starts copying the data folder to IndexedDB. A request while a copy runs starts another copy after it,
    // so the last write is always in. The page's storage.settled() resolves once nothing is left to copy.
    static void Flush();
};

}  // namespace platform
