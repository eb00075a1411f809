/*
 * Turns a press on one of three buttons into a stored choice, an event for the owner and, for a
 * rating, an opened store page. Awake wires the buttons, each press goes through
 * RaiseOnRateUSPopupComplete, and HasToRateUs reads the same preferences key to tell whether to
 * ask again.
 */
#include "progression/RateUsDialog.h"

#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/services/Preferences.h"

namespace thwackery {
using platform::App;
using platform::Preferences;
using platform::RuntimePlatform;

// The button subscriptions made in Awake stay, so a press still stores its choice while these
// lists are empty.
void RateUsDialog::ClearEventHandlers() {
    onAskLaterComplete.RemoveAllListeners();
    onDontAskComplete.RemoveAllListeners();
    onRateUsComplete.RemoveAllListeners();
}

bool RateUsDialog::HasToRateUs() const { return GetRateUsUserOption() == static_cast<int32_t>(MessageState::REMIND); }

void RateUsDialog::Awake() {
    // Checked before the first subscription, so a dialog with a missing button throws with none
    // wired. The store assets are not required here, since StorePage copes with null ones.
    if (!askLaterButton || !dontAskButton || !rateUsButton)
        throw platform::ConfigError(gameObject().Path() + ": the rate-us dialog needs its three buttons");
    askLaterButton->onClick.AddListener(lifeWatch(), [this] { OnClickAskLater(); });
    dontAskButton->onClick.AddListener(lifeWatch(), [this] { OnClickDontAsk(); });
    rateUsButton->onClick.AddListener(lifeWatch(), [this] { OnClickRateUs(); });
}

int32_t RateUsDialog::GetRateUsUserOption() const {
    // The number is returned without a range check; a stored value that matches no MessageState
    // makes HasToRateUs false.
    int32_t option = Preferences::HasKey(RateUsUserOptionKey) ? Preferences::GetInt(RateUsUserOptionKey)
                                                              : static_cast<int32_t>(MessageState::REMIND);
    platform::Debug::Log("option: " + std::to_string(option));
    return option;
}

void RateUsDialog::SetRateUsUserOption(MessageState option) const {
    Preferences::SetInt(RateUsUserOptionKey, static_cast<int32_t>(option));
    Preferences::Save();
}

std::string RateUsDialog::StorePage() const {
    switch (App::platform()) {
        // The desktop build opens the Android store page in the browser.
        case RuntimePlatform::Android:
        case RuntimePlatform::Desktop: return playStore ? playStore->thwackeryUrl : "";
        case RuntimePlatform::IPhone: return appStore ? appStore->thwackeryUrl : "";
        default: return "";
    }
}

void RateUsDialog::RaiseOnRateUSPopupComplete(MessageState state) {
    // The choice is stored before any handler runs, so a handler that leaves the scene cannot lose it.
    switch (state) {
        case MessageState::RATED: {
            SetRateUsUserOption(state);
            onRateUsComplete.Invoke();
            // The page opens after the handlers have run. An empty address, as from a null asset
            // or another platform, skips only this step.
            if (std::string page = StorePage(); !page.empty()) App::OpenURL(page);
            platform::Debug::Log("Rate Us button pressed");
            break;
        }
        case MessageState::DECLINED:
            SetRateUsUserOption(state);
            onDontAskComplete.Invoke();
            platform::Debug::Log("Dont Ask button pressed");
            break;
        case MessageState::REMIND:
            // Storing REMIND keeps HasToRateUs true, so this answer, unlike the other two, lets
            // the question come back.
            SetRateUsUserOption(state);
            onAskLaterComplete.Invoke();
            platform::Debug::Log("Ask later button pressed");
            break;
        default: break;
    }
}

}  // namespace thwackery
