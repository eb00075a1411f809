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
    const nrbf::ReadResult first = nrbf::ReadProgress(input);
    if (!first.ok) {
        if (first.error.empty() || first.graph.entries) std::abort();
        return 0;
    }
    if (first.end == 0 || first.end > size) std::abort();

    const nrbf::ReadResult head = nrbf::ReadProgress(input.first(first.end));
    if (!head.ok || head.graph != first.graph || head.libraryName != first.libraryName) std::abort();

    const auto written = nrbf::WriteProgress(first.graph, "Fuzz");
    const nrbf::ReadResult again = nrbf::ReadProgress(written);
    if (!again.ok || again.graph != first.graph || again.end != written.size()) std::abort();
    return 0;
}
