// SceneFuzz: libFuzzer target for scene files (content/scenes/NAME.json), built as the game builds them.
// A content error is the expected answer to a bad file; any other exception or a crash is a finding.
#include "fuzz/ContentSandbox.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& sandbox = fuzzing::ContentSandbox::Get();
    sandbox.Write("scenes", data, size);
    auto content = sandbox.Open();
    platform::World scratch;
    try {
        content->BuildScene(scratch, "Fuzz", false);
    } catch (const platform::ContentError&) {
    }
    return 0;
}
