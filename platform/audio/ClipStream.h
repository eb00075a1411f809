// ClipStream: a long compressed clip decoded while it plays, a window of frames at a time, instead of whole.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace platform {

// Reads the clip's OGG Vorbis bytes (kept in the clip, which must outlive the stream) with stb_vorbis' pull
// decoder. Holds the decoder's state, one window of decoded frames and the clip's first frame (the neighbour of
// its last one when it loops), a few tens of kilobytes where the whole clip would be megabytes. Samples are the
// ones the whole decode gives (clamped to [-1, 1]), frame for frame. Decoding allocates nothing after Open.
class ClipStream {
public:
    static constexpr std::size_t kWindowFrames = 4096;

    // Opens the clip's compressed data at its beginning; a failure saying why, naming the clip, if it cannot.
    static Result<std::unique_ptr<ClipStream>> Open(const AudioClipData& clip);
    // Decodes the whole stream once, as playing it to its end would: a failure saying why (naming the clip) when
    // it cannot be opened, breaks off before the frames its header states, or decodes to samples that are no
    // numbers.
    static Status DecodeToEnd(const AudioClipData& clip);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // The clip's frame `frame` (channels() samples), valid until the next call. Moving forward decodes on from
    // where the window ends; going back (a loop) starts the decoder over. Past the stream's real end, or once
    // decoding has failed (the window then holds nothing to trust), every frame is silent.
    const float* Frame(std::size_t frame);
    int channels() const { return channels_; }
    // The first thing that went wrong while decoding (naming the clip), once; empty when nothing did since.
    std::string TakeError();

private:
    ClipStream(const AudioClipData& clip, stb_vorbis* vorbis);
    bool Refill();    // decodes the next window; false at the end or on an error
    void Restart();   // back to the first window
    void Fail(const std::string& what);

    const AudioClipData& clip_;
    stb_vorbis* vorbis_;
    int channels_;
    std::vector<float> window_, first_, silence_;
    std::size_t windowStart_ = 0, windowFrames_ = 0;  // the window holds frames [start, start + frames)
    bool ended_ = false, failed_ = false;
    std::string error_;
};

}  // namespace platform
