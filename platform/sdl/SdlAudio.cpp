// SdlAudio: SDL2 queue-based output of the mixer.
#include "platform/sdl/SdlAudio.h"

#include "platform/audio/Mixer.h"

#include <SDL.h>

namespace platform {

SdlAudioDevice::~SdlAudioDevice() { Close(); }

Status SdlAudioDevice::Open(Mixer& mixer) {
    Close();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return Failure(std::string("audio: SDL could not start its audio subsystem: ") + SDL_GetError());
        // Set only when the subsystem was not running before, so Close leaves alone one that other
        // code started.
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our stereo float stream to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // The message is built before Close, which may shut the subsystem down and so lose the
        // driver's name and the error text.
        Failure failure(std::string("audio: cannot open an output device (driver ") +
                        (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") + "): " + SDL_GetError());
        Close();
        return failure;
    }
    // Only the address is kept: the mixer must outlive its use by Pump, until Close clears it.
    mixer_ = &mixer;
    // Two floats a frame: at 48000 Hz, 3840 frames or 7680 floats.
    buffer_.assign(static_cast<std::size_t>(mixer.sampleRate()) * kTargetMs / 1000 * 2, 0.0f);
    // SDL opens a device paused; this starts playback.
    SDL_PauseAudioDevice(device_, 0);
    return Status::Ok();
}

std::uint32_t SdlAudioDevice::queuedFrames() const {
    return device_ ? SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)) : 0;
}

void SdlAudioDevice::Pump() {
    if (!device_ || !mixer_) return;
    const std::uint32_t rate = static_cast<std::uint32_t>(mixer_->sampleRate());
    const std::uint32_t low = rate * kLowWaterMs / 1000;
    const std::uint32_t target = rate * kTargetMs / 1000;
    const std::uint32_t queued = queuedFrames();
    if (queued >= low) return;
    // Cannot wrap below zero, as queued is under low and low is no more than target. At 48000 Hz
    // low is 2400 and target 3840, so 1000 queued frames leave 2840 to mix.
    std::uint32_t missing = target - queued;
    const std::uint32_t block = static_cast<std::uint32_t>(buffer_.size() / 2);
    while (missing > 0) {
        const std::uint32_t frames = missing < block ? missing : block;
        mixer_->Mix(buffer_.data(), frames);
        // On failure the loop stops; the next Pump measures the queue afresh.
        if (SDL_QueueAudio(device_, buffer_.data(), frames * 2 * static_cast<std::uint32_t>(sizeof(float))) != 0) return;
        missing -= frames;
    }
}

std::string SdlAudioDevice::driverName() const {
    const char* name = device_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SdlAudioDevice::Close() {
    // The device goes before its subsystem, and each is reset once released, so a repeated call
    // finds nothing to do.
    if (device_) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    mixer_ = nullptr;
}

}  // namespace platform
