// RateUsDialog: asks for a store rating, remembers the answer in the preferences store and opens the
// store page when the player agrees; the owner shows and hides it.
#pragma once
#include <cstdint>
#include <string>

#include "progression/MessageState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"
#include "services/PlayStoreVarsObject.h"

namespace thwackery {

class RateUsDialog : public platform::Component {
public:
    platform::Ref<platform::Button> askLaterButton;
    platform::Ref<platform::Button> dontAskButton;
    platform::Ref<platform::Button> rateUsButton;
    const PlayStoreVarsObject* playStore = nullptr;
    const AppStoreVarsObject* appStore = nullptr;
    // Handlers run on each answer, after the answer is stored.
    platform::Event<> onAskLaterComplete;
    platform::Event<> onDontAskComplete;
    platform::Event<> onRateUsComplete;

    // The preferences key of the stored choice.
    const std::string RateUsUserOptionKey = "rateUsUserOption";

    template <class V>
    void Reflect(V& v) {
        v("askLaterButton", askLaterButton);
        v("dontAskButton", dontAskButton);
        v("rateUsButton", rateUsButton);
        v("playStore", playStore);
        v("appStore", appStore);
        v("onAskLaterComplete", onAskLaterComplete);
        v("onDontAskComplete", onDontAskComplete);
        v("onRateUsComplete", onRateUsComplete);
    }

    // Empties the three handler lists.
    void ClearEventHandlers();
    // True while the stored choice is REMIND, which is also what no stored choice means.
    bool HasToRateUs() const;

protected:
    // Subscribes to the buttons as soon as the dialog exists, so a dialog shown and pressed at once answers.
    void Awake() override;

private:
    int32_t GetRateUsUserOption() const;
    void SetRateUsUserOption(MessageState option) const;
    void OnClickAskLater() { RaiseOnRateUSPopupComplete(MessageState::REMIND); }
    void OnClickDontAsk() { RaiseOnRateUSPopupComplete(MessageState::DECLINED); }
    void OnClickRateUs() { RaiseOnRateUSPopupComplete(MessageState::RATED); }
    void RaiseOnRateUSPopupComplete(MessageState state);
    // The store page for this platform, or "" where there is none to open.
    std::string StorePage() const;
};

}  // namespace thwackery
