// FirstLevelHints: on the first level's tutorial panel, a line that explains the level's budgets and targets
// with its own numbers: the countdown, the punches (every tap costs one) and the three star targets.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

struct LevelDefinition;

class FirstLevelHints : public platform::Component {
public:
    int32_t level = 1;                        // the level it explains; hidden on every other
    platform::Ref<platform::Text> text;       // takes the explanation

    template <class V>
    void Reflect(V& v) {
        v("level", level);
        v("text", text);
    }

    // "20 seconds and 15 punches: every tap costs a punch, hit or miss." and, on a second line,
    // "Stars at 7, 10 and 15 points!"
    static std::string Explanation(const LevelDefinition& level, int32_t seconds, int32_t punches);

protected:
    void Update() override;

private:
    bool done_ = false;
};

}  // namespace thwackery
