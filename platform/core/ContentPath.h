// ContentPath: the names content may use to reach a file inside the content folder.
#pragma once
#include <string_view>

namespace platform {

// A relative path of plain segments: no empty segment, no "." or "..", no backslash, not absolute.
bool IsContentPath(std::string_view name);
// One such segment: a file name with no folder.
inline bool IsPlainFileName(std::string_view name) { return IsContentPath(name) && name.find('/') == std::string_view::npos; }

}  // namespace platform
