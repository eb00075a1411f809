// ConfirmDialog: a yes/no dialog that tells its owner which answer was given; the owner shows and hides it.
#pragma once
#include "progression/MessageState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class ConfirmDialog : public platform::Component {
public:
    platform::Ref<platform::Button> yesButton;
    platform::Ref<platform::Button> noButton;
    // Handlers run on each answer, in the order they were added.
    platform::Event<> onYesComplete;
    platform::Event<> onNoComplete;

    template <class V>
    void Reflect(V& v) {
        v("yesButton", yesButton);
        v("noButton", noButton);
        v("onYesComplete", onYesComplete);
        v("onNoComplete", onNoComplete);
    }

    // Empties both handler lists.
    void ClearEventHandlers();

protected:
    // Subscribes to the buttons as soon as the dialog exists, so a dialog shown and pressed at once answers.
    void Awake() override;

private:
    void OnClickYes() { RaiseOnDialogPopupComplete(MessageState::YES); }
    void OnClickNo() { RaiseOnDialogPopupComplete(MessageState::NO); }
    void RaiseOnDialogPopupComplete(MessageState state);
};

}  // namespace thwackery
