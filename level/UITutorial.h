// UITutorial: the pause menu's help tutorial, three pages about the in-level display shown one after another.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class UITutorial : public platform::Component {
public:
    platform::Ref<platform::GameObject> punchesLeft;  // first page
    platform::Ref<platform::GameObject> score;        // second page
    platform::Ref<platform::GameObject> countdown;    // third page
    platform::Ref<platform::GameObject> nextButton;   // the next arrow, hidden on the last page; may be empty
    platform::Ref<platform::GameObject> covers;       // hidden while the help shows (the pause menu's panel); may be empty

    template <class V>
    void Reflect(V& v) {
        v("punchesLeft", punchesLeft);
        v("score", score);
        v("countdown", countdown);
        v("nextButton", nextButton);
        v("covers", covers);
    }

    // Shows the first page; runs before the first frame and at every opening.
    void Begin();
    // The next page; nothing on the last one, which hides the next arrow.
    void OnCloseAndNext();
    // Hides the whole help tutorial.
    void OnCloseUITutorial();

protected:
    void OnEnable() override;
    void Start() override { Begin(); }
    void OnDisable() override;
};

}  // namespace thwackery
