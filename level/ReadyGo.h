// ReadyGo: the short "READY... GO!" over a level that starts without a tutorial balloon. It only shows: the
// level's clock and moles start as they always do, and its texts take no touches. Its animator plays the two
// words and then switches the object off.
#pragma once
#include "platform/core/Component.h"

namespace thwackery {

class ReadyGo : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}

protected:
    void Update() override;
};

}  // namespace thwackery
