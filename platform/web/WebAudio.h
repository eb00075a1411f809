// WebAudio: the mixer's output played through the page's Web Audio context, started by the first touch.
#pragma once
namespace platform {

class Mixer;

// Browsers start sound only from a user gesture, so the audio context is made (or resumed) by the first touch,
// click or key, and suspended while the page is away (hidden, or the phone upright). A script processor pulls
// blocks of the mixer's output on the main thread, where the mixer lives (Debian's emscripten has no audio worklet
// support). Until the context runs, WebBackend mixes silently so that sounds started before the first touch end on
// time instead of playing late.
class WebAudio {
public:
    // Frames per pull: about 23 ms at 44.1 kHz, the smallest block that had no gaps under load in
    // bench/web/audio.mjs (256 and 512 each lost a block in one run there; 2048 doubles the wait for a
    // touch's sound).
    static constexpr int kBlockFrames = 1024;

    void Open(Mixer& mixer);
    // Whether the context plays, so that the mixer is pulled by the browser.
    bool running() const;
    // Suspends the context while the page is away and resumes it when it is back.
    void SetAway(bool away);
    // Ends the sound for good: the game has quit.
    void Close();
};

}  // namespace platform
