// StartGameController: the title screen: starts the menu music, clears the kept-alive single instances
// (except the banner manager), leads to the level selection and shares the game.
#pragma once
#include <string>

#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "services/PlayStoreVarsObject.h"

namespace thwackery {

class StartGameController : public platform::Component {
public:
    const CommunicationChannel* commChannel = nullptr;
    const SoundManager* soundManager = nullptr;
    const PlayStoreVarsObject* playStore = nullptr;
    // Shown for a moment after sharing, where the share text goes to the clipboard; may be empty.
    platform::Ref<platform::GameObject> shareNotice;

    template <class V>
    void Reflect(V& v) {
        v("commChannel", commChannel);
        v("soundManager", soundManager);
        v("playStore", playStore);
        v("shareNotice", shareNotice);
    }

    static constexpr float kLoadDelay = 0.5f;          // seconds of game time from start to the level selection
    static constexpr float kNoticeSeconds = 2.5f;      // how long the share notice stays

    // Plays a punch sound and moves to the level selection 0.5 s later.
    void OnStartGame();
    // Shares the game at the end of this frame.
    void OnShare();
    // The share message: the fixed prefix and the store address.
    std::string ShareMessage() const;

protected:
    void Start() override;

private:
    void LoadLevelSelection();
    platform::Routine LoadLevelSelectionLater();
    platform::Routine Share();
    platform::Routine ShowNotice();

    platform::Ref<platform::AudioSource> audioSource;  // required on its own object, taken at Start
    platform::RoutineHandle notice_;
};

}  // namespace thwackery
