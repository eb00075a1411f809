#include "level/UITutorial.h"

namespace thwackery {
namespace {
void Show(const platform::Ref<platform::GameObject>& page, bool show) {
    if (auto* p = page.get()) p->SetActive(show);
}
bool Shown(const platform::Ref<platform::GameObject>& page) {
    auto* p = page.get();
    return p && p->activeSelf();
}
}  // namespace

void UITutorial::Begin() {
    Show(punchesLeft, false);
    Show(score, false);
    Show(countdown, false);
    Show(punchesLeft, true);
    Show(nextButton, true);
}

void UITutorial::OnCloseAndNext() {
    if (Shown(punchesLeft)) {
        Show(punchesLeft, false);
        Show(score, true);
    } else if (Shown(score)) {
        Show(score, false);
        Show(countdown, true);
        Show(nextButton, false);
    }
}

void UITutorial::OnCloseUITutorial() { gameObject().SetActive(false); }

// The help shows alone: what it opened from steps aside while it shows and comes back however it closes.
void UITutorial::OnEnable() {
    Begin();
    Show(covers, false);
}

void UITutorial::OnDisable() {
    if (auto* c = covers.get(); c && !c->destroying()) c->SetActive(true);
}

}  // namespace thwackery
