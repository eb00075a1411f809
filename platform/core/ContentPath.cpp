/*
 * Checks a name one slash-separated segment at a time and refuses it at the first bad segment.
 */
#include "platform/core/ContentPath.h"

namespace platform {

bool IsContentPath(std::string_view name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string_view::npos) return false;
    // The bound is <= so that a trailing slash still yields an empty last segment: for "a/" start
    // reaches 2, the size, and the name is refused.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t slash = name.find('/', start);
        const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

}  // namespace platform
