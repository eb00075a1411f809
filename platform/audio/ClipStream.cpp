// ClipStream: stb_vorbis' pull decoder over a clip's kept OGG bytes, one window of frames at a time.
#include "platform/audio/ClipStream.h"

#include <algorithm>
#include <climits>
#include <cmath>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {

Result<std::unique_ptr<ClipStream>> ClipStream::Open(const AudioClipData& clip) {
    const std::string name = "audio clip " + clip.name;
    // The bytes passed LoadAudioFile's header checks; this only opens them again.
    if (clip.encoded.empty() || clip.encoded.size() > static_cast<std::size_t>(INT_MAX) || clip.channels < 1)
        return Failure(name + ": has no compressed stream to play from");
    int vorbisError = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(clip.encoded.data(), static_cast<int>(clip.encoded.size()),
                                                &vorbisError, nullptr);
    if (!vorbis) return Failure(name + ": cannot open its stream (stb_vorbis error " + std::to_string(vorbisError) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    // The window size and the stride in Frame come from the clip's channel count, so the decoder
    // must agree with it. No ClipStream owns the decoder yet, so it is closed by hand here.
    if (info.channels != clip.channels || static_cast<int>(info.sample_rate) != clip.sampleRate) {
        stb_vorbis_close(vorbis);
        return Failure(name + ": its stream changes format after the header");
    }
    // From here the destructor closes the decoder on each return. The constructor is private,
    // which rules out make_unique.
    std::unique_ptr<ClipStream> stream(new ClipStream(clip, vorbis));
    // Refill leaves no error text when the clip states zero frames and none decode, so that case
    // gets its own message.
    if (!stream->Refill()) return Failure(stream->error_.empty() ? name + ": its stream holds no samples" : stream->error_);
    // Frame 0 is copied because the window moves on, while a looping clip needs it next to its
    // last frame.
    stream->first_.assign(stream->window_.begin(), stream->window_.begin() + clip.channels);
    return stream;
}

Status ClipStream::DecodeToEnd(const AudioClipData& clip) {
    Result<std::unique_ptr<ClipStream>> opened = Open(clip);
    if (!opened) return opened.status();
    ClipStream& stream = **opened;
    // Refill does all the work, checking each window as it decodes it. It returns false both at a
    // proper end and on failure; failed_ tells them apart.
    while (stream.Refill()) {
    }
    if (!stream.failed_) return Status::Ok();
    return Failure(stream.error_);
}

ClipStream::ClipStream(const AudioClipData& clip, stb_vorbis* vorbis)
    : clip_(clip),
      vorbis_(vorbis),
      channels_(clip.channels),
      window_(kWindowFrames * static_cast<std::size_t>(clip.channels)),
      silence_(static_cast<std::size_t>(clip.channels), 0.0f) {}

ClipStream::~ClipStream() { stb_vorbis_close(vorbis_); }

void ClipStream::Fail(const std::string& what) {
    failed_ = true;
    // The first error is kept. failed_ stays set after TakeError empties the text, so the stream
    // remains silent without reporting again.
    if (error_.empty()) error_ = "audio clip " + clip_.name + ": " + what;
}

bool ClipStream::Refill() {
    if (ended_ || failed_) return false;
    // Moves the start to the first frame not yet decoded: a window of 4096 frames from 0 is
    // followed by one from 4096.
    windowStart_ += windowFrames_;
    windowFrames_ = 0;
    // The decoder is given the room in floats but returns frames per channel: 8192 floats of
    // stereo hold at most 4096 frames.
    const int got = stb_vorbis_get_samples_float_interleaved(vorbis_, channels_, window_.data(),
                                                             static_cast<int>(window_.size()));
    if (got <= 0) {
        ended_ = true;
        if (windowStart_ < clip_.frames())
            Fail("its stream ends at frame " + std::to_string(windowStart_) + ", before the " +
                 std::to_string(clip_.frames()) + " frames its header states");
        return false;
    }
    const std::size_t samples = static_cast<std::size_t>(got) * static_cast<std::size_t>(channels_);
    for (std::size_t k = 0; k < samples; ++k) {
        // A damaged stream can decode to values that are no numbers, which no clamp keeps out of the mix.
        if (!std::isfinite(window_[k])) {
            Fail("its stream decodes to samples that are not numbers near frame " + std::to_string(windowStart_));
            return false;
        }
        window_[k] = std::clamp(window_[k], -1.0f, 1.0f);
    }
    // Set only once every sample has passed, so a failed window counts as empty.
    windowFrames_ = static_cast<std::size_t>(got);
    return true;
}

void ClipStream::Restart() {
    // Refill adds windowFrames_ to windowStart_, so both must be zero for the new window to begin
    // at frame 0. ended_ must be cleared too, or Refill would return at once.
    windowStart_ = windowFrames_ = 0;
    ended_ = false;
    if (stb_vorbis_seek_start(vorbis_) == 0) Fail("cannot go back to the beginning of its stream");
    Refill();
}

const float* ClipStream::Frame(std::size_t frame) {
    // A failed refill may have overwritten the window, and the frames before it are gone: all silent.
    if (failed_) return silence_.data();
    // Served without touching the window, so mixing a loop's last frame with its first does not
    // restart the decoder.
    if (frame == 0) return first_.data();
    if (frame < windowStart_) Restart();
    // With the window at [0, 4096), frame 5000 takes one full refill to [4096, 8192) and is found
    // 904 frames in.
    while (frame >= windowStart_ + windowFrames_)
        if (!Refill()) return silence_.data();
    return window_.data() + (frame - windowStart_) * static_cast<std::size_t>(channels_);
}

std::string ClipStream::TakeError() {
    std::string taken;
    taken.swap(error_);
    return taken;
}

}  // namespace platform
