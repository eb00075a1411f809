// PanelSwitch: shows and hides one panel from buttons and events (a settings page, a dialog).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class PanelSwitch : public platform::Component {
public:
    platform::Ref<platform::GameObject> panel;

    template <class V>
    void Reflect(V& v) {
        v("panel", panel);
    }

    void Show() { Set(true); }
    void Hide() { Set(false); }

private:
    void Set(bool show) {
        if (auto* p = panel.get()) p->SetActive(show);
    }
};

}  // namespace thwackery
