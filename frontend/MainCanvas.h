// MainCanvas: binds the UI canvas on its object to the scene's main camera.
#pragma once
#include "platform/render/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class MainCanvas : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}

protected:
    void Awake() override;

private:
    // The canvas's rendering camera, the main camera when the component was created. Our canvases draw
    // over the world in screen space, so the camera is kept for the screen-to-world conversions of its UI.
    platform::OptionalRef<platform::Camera> renderCamera_;  // a scene may have no camera yet
};

}  // namespace thwackery
