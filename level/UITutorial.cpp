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

}  // namespace thwackery
