// TestSceneManager: shows a panel two seconds of game time after a test scene starts.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"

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
