// TutorialsObject: the tutorial balloons by level number (first match wins).
#pragma once
#include <cstdint>
#include <vector>

#include "config/Tutorial.h"

namespace thwackery {

struct TutorialsObject {
    std::vector<Tutorial> tutorials;

    // The first entry for `level`, or nullptr when the level has no tutorial.
    const Tutorial* Find(int32_t level) const;

    template <class V>
    void Reflect(V& v) {
        v("tutorials", tutorials);
    }
};

}  // namespace thwackery
