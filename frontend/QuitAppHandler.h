// QuitAppHandler: the back key on the title asks before quitting; reports the answer, app pauses and the quit.
#pragma once
#include <vector>

#include "frontend/ConfirmDialog.h"
#include "platform/services/Analytics.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class QuitAppHandler : public platform::Component {
public:
    platform::Ref<platform::GameObject> areYouSure;  // the dialog's object; carries a ConfirmDialog
    // Panels of the screen the back key closes before it asks (the title's settings): one dialog at a time,
    // the one on top first (the later in the list).
    std::vector<platform::Ref<platform::GameObject>> closeFirst;

    template <class V>
    void Reflect(V& v) {
        v("areYouSure", areYouSure);
        v("closeFirst", closeFirst);
    }

    // Registers Quit() with the app's quitting notification; meant for the once-per-run start hook.
    static void RunOnStart();
    // Sends "Quit" with the app details.
    static void Quit();
    // "time" (real seconds since start), "deviceId", "version", built fresh for each event.
    static platform::AnalyticsParams GetAnalyticsDetails();

    ConfirmDialog* dialog() const { return areYouSureDialog.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override { HandleBackButton(); }

private:
    void SetupAreYouSurePanel();
    void HandleBackButton();
    void OnQuit();
    void ConfirmQuitYes();
    void ConfirmQuitNo();
    void SendConfirmation(const char* answer);

    platform::Ref<ConfirmDialog> areYouSureDialog;  // required on areYouSure, taken at Start
};

}  // namespace thwackery
