// Grass: marks a grass decoration of the lawn; it has no behaviour of its own.
#pragma once
#include "platform/core/Component.h"

namespace thwackery {
class Grass : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}
};
}  // namespace thwackery
