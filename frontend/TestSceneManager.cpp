/*
 * Waits in a coroutine, then shows the panel if it still exists.
 */
#include "frontend/TestSceneManager.h"

namespace thwackery {

platform::Routine TestSceneManager::ShowPanel() {
    co_await platform::WaitForSeconds(2);
    if (auto* p = panel.get()) p->SetActive(true);
}

}  // namespace thwackery
