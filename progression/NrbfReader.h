// NrbfReader: decodes an untrusted MS-NRBF stream that holds a progress graph, and nothing else.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/Result.h"
#include "progression/NrbfProgressShape.h"

namespace nrbf {

struct Decoded {
    ProgressGraph graph;
    std::string libraryName;  // the BinaryLibrary's display name, as written
    std::size_t end = 0;      // bytes up to and including MessageEnd; later bytes are ignored
};

// Accepts exactly the record sequence of a progress stream (see docs/progress-file.md), with any
// library name and any positive, unique ids whose references resolve forward. Builds no other
// type, never allocates more than the stream's remaining bytes can fill, and does not recurse. A failure says
// what broke and at which offset.
platform::Result<Decoded> ReadProgress(std::span<const uint8_t> bytes);

}  // namespace nrbf
