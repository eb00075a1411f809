// The context of a program whose main() is a library's (Google Benchmark's, libFuzzer's): made before main
// runs and ended after it returns, so everything process-wide the program uses has an owner.
#include "platform/core/Context.h"

namespace {
platform::Context programContext;
}  // namespace
