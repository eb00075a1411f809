/*
 * Turns touches into button clicks: a beginning touch files the button under it by finger id in
 * the world's pressed list, and the ending touch takes that entry back and hit-tests again.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace platform {
void UiInput::Process(World& world) {
    auto& pressed = world.ui().pressed;
    for (const Touch& t : world.input().touches()) {
        if (t.phase == TouchPhase::Began) {
            if (Button* b = Ui::ButtonAt({t.x, t.y})) pressed.emplace_back(t.fingerId, b->ref());
            continue;
        }
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        auto it = std::find_if(pressed.begin(), pressed.end(), [&](auto& e) { return e.first == t.fingerId; });
        if (it == pressed.end()) continue;
        Component* down = it->second.get();
        // Erased before the exits below, so a canceled touch leaves no entry for a later touch
        // with the same finger id.
        pressed.erase(it);
        if (t.phase != TouchPhase::Ended || !down) continue;
        Button* up = Ui::ButtonAt({t.x, t.y});
        // down is non-null here, so a release over no button fails this too.
        if (up != down) continue;
        // Selected before the call, so onClick's handlers already see this object as selected.
        Ui::SetSelected(&up->gameObject());
        world.Guard(up, "onClick", [&] { up->onClick.Invoke(); });
    }
}

}  // namespace platform
