/*
 * Shows the message, suspends for the delay, then loads the level selection scene. The parameters
 * are taken by value so that the coroutine keeps its own copies across the wait.
 */
#include "progression/BackToLevelGrid.h"

#include "platform/ui/Ui.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {

platform::Routine ShowMessageThenLevelGrid(platform::Ref<platform::GameObject> panel, std::string message) {
    if (platform::GameObject* shown = panel.get()) {
        shown->SetActive(true);
        if (auto* text = shown->GetComponentInChildren<platform::Text>()) text->text = message;
    }
    co_await platform::WaitForSeconds(kBackToLevelGridSeconds);
    SceneManagerWithParameters::Load(SceneManagerWithParameters::LevelSelectionScene);
}

}  // namespace thwackery
