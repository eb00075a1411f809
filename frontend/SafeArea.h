// SafeArea: keeps a UI panel inside the part of the screen not covered by notches or rounded corners
// (the screen's safe area comes from platform::Screen).
#pragma once
#include <functional>
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class SafeArea : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;
    void Update() override { Refresh(); }

private:
    void Refresh();
    platform::Rect GetSafeArea() const;
    void ApplySafeArea(platform::Rect r);

    platform::Rect lastSafeArea{0, 0, 0, 0};  // pixels
};

}  // namespace thwackery
