// AnimatorFuzz: libFuzzer target for animator controllers (content/animators/NAME.json). A content error is
// the expected answer to a bad file; any other exception, a crash, or an accepted controller whose states and
// transitions point outside it is a finding.
#include "fuzz/ContentSandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& sandbox = fuzzing::ContentSandbox::Get();
    sandbox.Write("animators", data, size);
    auto content = sandbox.Open();
    const platform::AnimatorController* c = nullptr;
    try {
        c = content->Animator("Fuzz");
    } catch (const platform::ContentError&) {
        return 0;
    }
    const int states = static_cast<int>(c->states.size());
    if (c->defaultState < 0 || c->defaultState >= states) std::abort();
    for (const auto& t : c->transitions) {
        if (t.from < -1 || t.from >= states || t.to < 0 || t.to >= states) std::abort();
        for (const auto& cond : t.conditions)
            if (cond.param < 0 || cond.param >= static_cast<int>(c->parameters.size())) std::abort();
    }
    return 0;
}
