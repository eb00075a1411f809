// AudioTypes: registers the audio components with the content registry.
#pragma once

namespace thwackery {
void RegisterAudioTypes();
}
