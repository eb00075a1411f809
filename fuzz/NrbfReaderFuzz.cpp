// NrbfReaderFuzz: libFuzzer target for the progress-file decoder, with round-trip checks.
//
// Besides the sanitizers' findings, it aborts when an accepted stream breaks what the store
// relies on: the decoded end lies inside the input, the bytes after it change nothing, and the
// graph written again reads back equal and whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "progression/NrbfReader.h"
#include "progression/NrbfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    const platform::Result<nrbf::Decoded> first = nrbf::ReadProgress(input);
    if (!first) {
        if (first.error().empty()) std::abort();
        return 0;
    }
    if (first->end == 0 || first->end > size) std::abort();

    const platform::Result<nrbf::Decoded> head = nrbf::ReadProgress(input.first(first->end));
    if (!head || head->graph != first->graph || head->libraryName != first->libraryName) std::abort();

    const auto written = nrbf::WriteProgress(first->graph, "Fuzz");
    const platform::Result<nrbf::Decoded> again = nrbf::ReadProgress(written);
    if (!again || again->graph != first->graph || again->end != written.size()) std::abort();
    return 0;
}
