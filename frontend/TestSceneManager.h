// TestSceneManager: shows a panel two seconds of game time after a test scene starts.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class TestSceneManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> panel;

    template <class V>
    void Reflect(V& v) {
        v("panel", panel);
    }

protected:
    void Start() override { StartCoroutine(ShowPanel()); }

private:
    platform::Routine ShowPanel();
};

}  // namespace thwackery
