// WebAudio: a ScriptProcessorNode that copies blocks mixed in wasm memory into its two output channels.
#include "platform/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <vector>

#include "platform/audio/Mixer.h"

namespace {
// Not owned: the mixer must outlive the audio callbacks, which go on after Open returns.
platform::Mixer* playing = nullptr;  // the mixer the audio callback pulls from
std::vector<float> block;            // one pull's interleaved stereo samples
}  // namespace

// Called by the page's script once per block; 2048 frames need 4096 floats. The result points into
// the shared block, so the caller must copy it out before the next call, which may reallocate it.
// With no mixer set, a newly sized block is zeros, which is silence.
extern "C" EMSCRIPTEN_KEEPALIVE float* thw_web_audio_mix(int frames) {
    block.resize(static_cast<std::size_t>(frames) * 2);
    if (playing) playing->Mix(block.data(), static_cast<std::size_t>(frames));
    return block.data();
}

EM_JS(void, thw_web_audio_install, (int sampleRate, int blockFrames), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        console.warn("audio: this browser has no Web Audio; the game runs silent");
        return;
    }
    let context = null;
    const start = () => {
        if (!context) {
            // A browser may throw on a sample rate it does not support; the context is then made
            // at its default rate.
            try {
                context = new Context({sampleRate: sampleRate});
            } catch (e) {
                context = new Context();
            }
            if (context.sampleRate !== sampleRate)
                console.warn("audio: the browser plays at " + context.sampleRate + " Hz, not " + sampleRate);
            const node = context.createScriptProcessor(blockFrames, 0, 2);
            // The mix function returns a byte address, and >> 2 turns it into an index of 4-byte
            // floats: 4096 becomes 1024. The view is taken afresh after each mix, since wasm
            // memory growth would detach an older one.
            node.onaudioprocess = (event) => {
                const out = event.outputBuffer;
                const frames = out.length;
                const at = _thw_web_audio_mix(frames) >> 2;
                const mixed = HEAPF32.subarray(at, at + frames * 2);
                const left = out.getChannelData(0), right = out.getChannelData(1);
                for (let i = 0; i < frames; ++i) {
                    // Splits interleaved samples into channels: frame 3 comes from 6 and 7.
                    left[i] = mixed[2 * i];
                    right[i] = mixed[2 * i + 1];
                }
            };
            node.connect(context.destination);
            Module.audioContext = context;
        }
        if (context.state !== "running" && !document.hidden) context.resume();
    };
    // Every gesture may resume: some browsers suspend the context again after an interruption.
    ["touchend", "mousedown", "keydown"].forEach(type => window.addEventListener(type, start, true));
    document.addEventListener("visibilitychange", () => {
        if (!context) return;
        if (document.hidden) context.suspend();
        else context.resume();
    });
});

// Gives 0 before the first gesture, when there is no context yet, and while the context is
// suspended.
EM_JS(int, thw_web_audio_running, (), {
    return Module.audioContext && Module.audioContext.state === "running" ? 1 : 0;
});

namespace platform {

void WebAudio::Open(Mixer& mixer) {
    // Set before the listeners are installed, so the first pull already finds the mixer.
    playing = &mixer;
    thw_web_audio_install(mixer.sampleRate(), kBlockFrames);
}

bool WebAudio::running() const { return thw_web_audio_running() != 0; }

}  // namespace platform
