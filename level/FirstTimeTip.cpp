#include "level/FirstTimeTip.h"

#include "platform/core/Debug.h"
#include "platform/services/Preferences.h"

namespace thwackery {

void FirstTimeTip::Start() {
    if (auto* t = tip.get()) t->SetActive(false);
    // An empty key turns the tip off altogether.
    pending_ = !preferenceKey.empty() && platform::Preferences::GetInt(preferenceKey, 0) == 0;
}

void FirstTimeTip::Update() {
    const platform::GameObject* w = watched.get();
    const bool watchedShown = w && w->activeInHierarchy();
    if (showing_) {
        // Its subject is gone (the dynamite was used or the glove ran out), so the tip has nothing left to
        // explain; or a newer tip or announcement in yieldTo has come up in its place.
        if (!watchedShown || Replaced()) HideTip();
        return;
    }
    if (!pending_ || !watchedShown) return;
    pending_ = false;
    platform::Preferences::SetInt(preferenceKey, 1);
    platform::Preferences::Save();
    platform::Debug::Log("First-time tip: " + preferenceKey);
    showing_ = true;
    routine_ = StartCoroutine(ShowTip());
}

bool FirstTimeTip::Replaced() const {
    for (const auto& r : yieldTo)
        if (const platform::GameObject* o = r.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void FirstTimeTip::HideTip() {
    StopCoroutine(routine_);
    showing_ = false;
    if (auto* t = tip.get()) t->SetActive(false);
}

platform::Routine FirstTimeTip::ShowTip() {
    if (delay > 0) co_await platform::WaitForSeconds(delay);
    if (auto* t = tip.get()) t->SetActive(true);
    co_await platform::WaitForSeconds(seconds);
    showing_ = false;
    if (auto* t = tip.get()) t->SetActive(false);
}

}  // namespace thwackery
