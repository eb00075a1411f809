/*
 * Checks in Awake that its object carries a Canvas, failing with the object's path otherwise, then
 * looks up the main camera once.
 */
#include "frontend/MainCanvas.h"

#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/GameObject.h"

namespace thwackery {

void MainCanvas::Awake() {
    if (!GetComponent<platform::Canvas>()) throw platform::ConfigError(gameObject().Path() + ": MainCanvas needs a Canvas on its object");
    renderCamera_ = platform::RefTo(platform::Camera::main());
}

}  // namespace thwackery
