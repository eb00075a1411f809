// PlayStoreVarsObject and AppStoreVarsObject: the addresses of the game's pages in the two app stores.
#pragma once
#include <string>

namespace thwackery {

struct PlayStoreVarsObject {
    std::string thwackeryUrl;
    template <class V>
    void Reflect(V& v) {
        v("thwackeryUrl", thwackeryUrl);
    }
};

struct AppStoreVarsObject {
    std::string thwackeryUrl;
    template <class V>
    void Reflect(V& v) {
        v("thwackeryUrl", thwackeryUrl);
    }
};

}  // namespace thwackery
