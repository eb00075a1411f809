// SdlAudio: the desktop audio device. Feeds the engine's mixer into an SDL2 audio queue from the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class Mixer;

// Opens the default output device in stereo float at the mixer's rate, with no callback: Pump, called
// once a frame on the main thread, mixes more whenever less than kLowWaterMs is queued, topping the
// queue up to kTargetMs. Without a sound card SDL's "dummy" driver (or "disk", which writes the stream
// to SDL_DISKAUDIOFILE) stands in; when no driver opens, the game runs silent.
class SdlAudioDevice {
public:
    static constexpr int kLowWaterMs = 50;
    static constexpr int kTargetMs = 80;

    SdlAudioDevice() = default;
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Initialises SDL's audio subsystem if needed and opens the device. A failure says why.
    Status Open(Mixer& mixer);
    // Keeps the device's queue between the low-water mark and the target.
    void Pump();
    // Closes the device (and the audio subsystem if Open started it). Safe to call twice.
    void Close();

    bool isOpen() const { return device_ != 0; }
    // The frames queued but not yet played.
    std::uint32_t queuedFrames() const;
    // The name of the SDL audio driver in use, empty when closed.
    std::string driverName() const;

private:
    Mixer* mixer_ = nullptr;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID
    bool ownsSubsystem_ = false;
    std::vector<float> buffer_;  // one mixing block, sized at Open
};

}  // namespace platform
