// TemplateFuzz: libFuzzer target for object templates (content/templates/NAME.json), instantiated as the
// game does. A content error is the expected answer to a bad file; any other exception or a crash is a finding.
#include "fuzz/ContentSandbox.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& sandbox = fuzzing::ContentSandbox::Get();
    sandbox.Write("templates", data, size);
    auto content = sandbox.Open();
    platform::World scratch;
    try {
        content->Instantiate(scratch, *content->Template("Fuzz"), nullptr, false);
    } catch (const platform::ContentError&) {
    }
    return 0;
}
