/*
 * Shows a tip once per preference key, when the watched object is first seen active. Start reads
 * the key, Update polls, and ShowTip handles the timing.
 */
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
    if (!pending_) return;
    const platform::GameObject* w = watched.get();
    if (!w || !w->activeInHierarchy()) return;
    pending_ = false;
    // Stored before the delay begins, so quitting during it still counts as shown.
    platform::Preferences::SetInt(preferenceKey, 1);
    platform::Preferences::Save();
    platform::Debug::Log("First-time tip: " + preferenceKey);
    StartCoroutine(ShowTip());
}

platform::Routine FirstTimeTip::ShowTip() {
    if (delay > 0) co_await platform::WaitForSeconds(delay);
    if (auto* t = tip.get()) t->SetActive(true);
    co_await platform::WaitForSeconds(seconds);
    if (auto* t = tip.get()) t->SetActive(false);
}

}  // namespace thwackery
