// TutorialsObject: first-match lookup of a level's tutorial balloon.
#include "config/TutorialsObject.h"

namespace thwackery {

const Tutorial* TutorialsObject::Find(int32_t level) const {
    for (const Tutorial& entry : tutorials)
        if (entry.level == level) return &entry;
    return nullptr;
}

}  // namespace thwackery
