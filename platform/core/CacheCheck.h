// CacheCheck: what a scene cache does when a caller hands it an object its slots cannot hold, which means
// the cache missed a change of the scene (Scenes.h lists what makes each cache stale). Checked builds
// (debug, sanitizer and fuzz builds) stop there with a message naming the cache and the object; a release
// build carries on with the cache grown to fit, so it never reads outside it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

class GameObject;

#if !defined(NDEBUG) || defined(THWACKERY_CHECKED)
inline constexpr bool kCheckedBuild = true;
#else
inline constexpr bool kCheckedBuild = false;
#endif

// Prints "cache <name>: object <path> is at place <place> but the cache has <slots> slots" on standard error
// and aborts, in checked builds; does nothing in release builds.
void CacheSlotOutOfRange(const char* cache, const GameObject& object, std::uint32_t place, std::size_t slots);

// For a cache that checked builds work out afresh beside the kept value: prints "cache <name>: object <path>:
// <what>" on standard error and aborts, in checked builds; does nothing in release builds.
void CacheStale(const char* cache, const GameObject& object, const char* what);

}  // namespace platform
