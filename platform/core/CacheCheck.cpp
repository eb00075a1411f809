/*
 * Ends the process when a scene cache is found out of step with the scene. Both functions return
 * at once when kCheckedBuild is false, so a caller must be able to carry on after the call.
 */
#include "platform/core/CacheCheck.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/GameObject.h"

namespace platform {

void CacheSlotOutOfRange(const char* cache, const GameObject& object, std::uint32_t place, std::size_t slots) {
    if constexpr (!kCheckedBuild) return;
    std::fprintf(stderr, "thwackery: cache %s: object %s is at place %u but the cache has %zu slots; the cache "
                         "missed a change of the scene\n",
                 cache, object.Path().c_str(), place, slots);
    // The message is already out, since stderr is unbuffered; abort runs no destructors.
    std::abort();
}

void CacheStale(const char* cache, const GameObject& object, const char* what) {
    if constexpr (!kCheckedBuild) return;
    std::fprintf(stderr, "thwackery: cache %s: object %s: %s; the cache missed a change of the scene\n", cache,
                 object.Path().c_str(), what);
    std::abort();
}

}  // namespace platform
