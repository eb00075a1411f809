/*
 * Turns a press of either button into an event: both clicks go through RaiseOnDialogPopupComplete,
 * which runs the handlers for that answer.
 */
#include "frontend/ConfirmDialog.h"

#include "platform/core/ConfigError.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace thwackery {

// The button subscriptions stay, so the dialog can be given new handlers and used again.
void ConfirmDialog::ClearEventHandlers() {
    onYesComplete.RemoveAllListeners();
    onNoComplete.RemoveAllListeners();
}

void ConfirmDialog::Awake() {
    if (!yesButton || !noButton) throw platform::ConfigError(gameObject().Path() + ": the dialog needs its yes and no buttons");
    yesButton->onClick.AddListener(lifeWatch(), [this] { OnClickYes(); });
    noButton->onClick.AddListener(lifeWatch(), [this] { OnClickNo(); });
}

// Handlers run before the log line; a state other than NO or YES does nothing.
void ConfirmDialog::RaiseOnDialogPopupComplete(MessageState state) {
    switch (state) {
        case MessageState::NO:
            onNoComplete.Invoke();
            platform::Debug::Log("No button pressed");
            break;
        case MessageState::YES:
            onYesComplete.Invoke();
            platform::Debug::Log("Yes button pressed");
            break;
        default: break;
    }
}

}  // namespace thwackery
