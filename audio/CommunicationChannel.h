// CommunicationChannel: the shared audio event channel: the two switch events and the two music requests.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"

namespace thwackery {

class ToggleMusicEvent : public platform::Event<bool> {};
class ToggleSfxEvent : public platform::Event<bool> {};
class InLevelToggleMusic : public platform::Event<platform::AudioClip> {};
class SwichtToDefaultMusic : public platform::Event<> {};

struct CommunicationChannel {
    // Mutable: the asset is shared read-only, but its events take listeners at run time.
    mutable ToggleMusicEvent OnToggleMusic;
    mutable ToggleSfxEvent OnToggleSfx;
    mutable InLevelToggleMusic OnLevelToggleMusic;
    mutable SwichtToDefaultMusic OnDefaultMusic;
    // The events are made at run time; the asset has no authored fields.
    template <class V>
    void Reflect(V&) {}
};

}  // namespace thwackery
