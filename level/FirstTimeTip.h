// FirstTimeTip: a short tip shown the first time something appears in play (the golden glove, the dynamite and
// its button), then never again: a preference key remembers that it was shown. The tip leaves early when what
// it explains goes away (the dynamite used, the glove run out), and gives way to a newer tip or announcement
// that comes in its place.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Routine.h"

namespace thwackery {

class FirstTimeTip : public platform::Component {
public:
    std::string preferenceKey;                  // set to 1 once the tip has been shown
    platform::Ref<platform::GameObject> watched;  // the tip shows when this becomes active
    platform::Ref<platform::GameObject> tip;      // what is shown
    float delay = 0;                            // seconds of game time before it shows (after an announcement)
    float seconds = 4;                          // seconds of game time the tip stays
    // What shows in the tip's place: when one of these appears, the tip leaves (or, still waiting, never shows).
    std::vector<platform::Ref<platform::GameObject>> yieldTo;

    template <class V>
    void Reflect(V& v) {
        v("preferenceKey", preferenceKey);
        v("watched", watched);
        v("tip", tip);
        v("delay", delay);
        v("seconds", seconds);
        v("yieldTo", yieldTo);
    }

protected:
    void Start() override;
    void Update() override;

private:
    platform::Routine ShowTip();
    void HideTip();
    bool Replaced() const;
    bool pending_ = false;  // not shown yet, on this device
    bool showing_ = false;  // between the watched object's appearance and the tip's end
    platform::RoutineHandle routine_{};
};

}  // namespace thwackery
