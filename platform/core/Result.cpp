/*
 * Reports a misread result on standard error, then aborts the program.
 */
#include "platform/core/Result.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void ResultMisused(const std::string& what) {
    std::fprintf(stderr, "thwackery: %s\n", what.c_str());
    std::abort();
}

}  // namespace platform
