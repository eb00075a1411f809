/*
 * Reports the app's quitting and pausing to analytics, and puts a yes/no question between the back
 * key and leaving the app. Start wires the dialog's two answers to this component and hides the
 * dialog. From then on, each frame's key check either closes an open panel or shows the dialog.
 * Both answers pass through SendConfirmation, which reports them and hides the dialog again; only
 * yes goes on to quit the app.
 */
#include "frontend/QuitAppHandler.h"

#include "services/AnalyticsCatalogue.h"

#include <cstdio>

#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/InputState.h"
#include "services/BackKey.h"
#include "platform/core/Time.h"
#include "services/GameAnalytics.h"

namespace thwackery {
using platform::App;

void QuitAppHandler::RunOnStart() {
    // Tied to no component's lifeWatch: this is a static hook, and Quit needs no instance.
    App::quitting().AddListener([] { Quit(); });
}

void QuitAppHandler::Quit() { GameAnalytics::Custom("Quit", GetAnalyticsDetails(), false); }

platform::AnalyticsParams QuitAppHandler::GetAnalyticsDetails() {
    // The app details, "time" in the device's number format.
    return AnalyticsCatalogue::AppDetails();
}

void QuitAppHandler::Awake() {
    // The scene's own app notifications: the quit (so "Quit" may go out twice) and going to the background.
    App::quitting().AddListener(lifeWatch(), [] { Quit(); });
    App::pauseChanged().AddListener(lifeWatch(), [](bool paused) {
        if (paused) GameAnalytics::Custom("Pause", GetAnalyticsDetails(), false);
    });
}

void QuitAppHandler::Start() { SetupAreYouSurePanel(); }

void QuitAppHandler::SetupAreYouSurePanel() {
    if (!areYouSure) throw platform::ConfigError(gameObject().Path() + ": QuitAppHandler has no areYouSure");
    areYouSureDialog = platform::Require(areYouSure->GetComponent<ConfirmDialog>(), *areYouSure, "on it");
    // Cleared before the two handlers are added, so that an answer doesn't also run handlers left
    // from earlier.
    areYouSureDialog->ClearEventHandlers();
    areYouSureDialog->onYesComplete.AddListener(lifeWatch(), [this] { ConfirmQuitYes(); });
    areYouSureDialog->onNoComplete.AddListener(lifeWatch(), [this] { ConfirmQuitNo(); });
    areYouSure->SetActive(false);
}

void QuitAppHandler::HandleBackButton() {
    if (!BackKeyWentDown()) return;
    // Walks from the back of the list, skipping empty references and hidden panels. With two
    // panels open, the first press closes the later one, the second the earlier one, and the third
    // reaches OnQuit.
    for (auto it = closeFirst.rbegin(); it != closeFirst.rend(); ++it)
        if (platform::GameObject* panel = it->get(); panel && panel->activeSelf()) {
            panel->SetActive(false);
            return;
        }
    OnQuit();
}

void QuitAppHandler::OnQuit() {
    if (auto* o = areYouSure.get()) o->SetActive(true);
}

void QuitAppHandler::SendConfirmation(const char* answer) {
    platform::AnalyticsParams details = GetAnalyticsDetails();
    details.emplace_back("confirmQuit", std::string(answer));
    GameAnalytics::Custom("OnConfirmationQuit", details, false);
    if (auto* o = areYouSure.get()) o->SetActive(false);
}

void QuitAppHandler::ConfirmQuitYes() {
    // The answer is sent before the app is told to quit, so it is reported ahead of the quit
    // itself.
    SendConfirmation("yes");
    App::Quit();
}

void QuitAppHandler::ConfirmQuitNo() { SendConfirmation("no"); }

}  // namespace thwackery
