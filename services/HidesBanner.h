// HidesBanner: on a modal dialog's root object; the advert banner is hidden while the dialog shows.
#pragma once
#include "platform/core/Component.h"

namespace thwackery {

// The banner sits over the game's canvases, as a phone's native banner sits over the game's view, so no
// shade of the game's can dim it; a store game hides it while a modal dialog asks the player something,
// which also keeps a tap meant for the dialog off the advert. Shown again when the last such dialog closes.
class HidesBanner : public platform::Component {
public:
    template <class V>
    void Reflect(V&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool counted_ = false;  // this dialog is among the banner's open dialogs
};

}  // namespace thwackery
