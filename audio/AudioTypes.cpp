/*
 * Registers both audio listener components by name with the shared registry, and registers one
 * handler, OnDefaultMusic, by name as well.
 */
#include "audio/AudioTypes.h"

#include "audio/MusicEventsListener.h"
#include "audio/SfxEventsListener.h"
#include "platform/content/Content.h"
#include "platform/content/Registry.h"

namespace thwackery {

void RegisterAudioTypes() {
    platform::Registry& r = platform::Registry::Get();
    r.Add<MusicEventsListener>("MusicEventsListener").Method("OnDefaultMusic", &MusicEventsListener::OnDefaultMusic);
    r.Add<SfxEventsListener>("SfxEventsListener");
}

}  // namespace thwackery
