// NrbfWriter: writes a progress graph as the MS-NRBF record sequence BinaryFormatter produces for it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progression/NrbfProgressShape.h"

namespace nrbf {

// "<simpleName>, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
std::string LibraryDisplayName(std::string_view simpleName);

// A simple name that needs no escaping inside a display name: printable ASCII, not empty,
// no leading or trailing blank, none of , = " ' \ and at most 255 bytes.
bool IsValidLibrarySimpleName(std::string_view simpleName);

// The whole stream, ids assigned as BinaryFormatter does: root 1, library 2, array 3, entries 4 on.
// The simple name must pass IsValidLibrarySimpleName (std::invalid_argument otherwise).
std::vector<uint8_t> WriteProgress(const ProgressGraph& graph, std::string_view librarySimpleName);

}  // namespace nrbf
