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

// Module.audio holds the context and what the back end asks of it: away (hidden or upright) and closed (the game
// quit). A browser without Web Audio, or one that refuses a context, leaves the game silent with one warning.
EM_JS(void, thw_web_audio_install, (int sampleRate, int blockFrames), {
    // late: blocks asked for after the time they should have started playing, each one a gap in the sound.
    const audio = Module.audio = {context: null, away: false, closed: false, blocks: 0, late: 0};
    // The block may be set by the page (the audio bench tries several sizes).
    const blockSize = Module.audioBlockFrames || blockFrames;
    const gestures = ["touchend", "mousedown", "keydown"];
    const listen = (on) => gestures.forEach(type => on ? window.addEventListener(type, start, true)
                                                       : window.removeEventListener(type, start, true));
    const silent = (why) => {
        console.warn("audio: " + why + "; the game runs silent");
        listen(false);
    };
    const Context = window.AudioContext || window.webkitAudioContext;
    const open = () => {
        let context;
        try {
            context = new Context({sampleRate: sampleRate});
        } catch (e) {
            context = new Context();  // a browser that takes no options, or not this rate
        }
        if (context.sampleRate !== sampleRate)
            console.warn("audio: the browser plays at " + context.sampleRate + " Hz, not " + sampleRate);
        const node = context.createScriptProcessor(blockSize, 0, 2);
        node.onaudioprocess = (event) => {
            ++audio.blocks;
            if (event.playbackTime < context.currentTime) ++audio.late;
            const out = event.outputBuffer;
            const frames = out.length;
            const at = _thw_web_audio_mix(frames) >> 2;
            const mixed = HEAPF32.subarray(at, at + frames * 2);
            const left = out.getChannelData(0), right = out.getChannelData(1);
            for (let i = 0; i < frames; ++i) {
                left[i] = mixed[2 * i];
                right[i] = mixed[2 * i + 1];
            }
        };
        node.connect(context.destination);
        return context;
    };
    const resume = () => {
        const context = audio.context;
        if (context && context.state === "suspended" && !audio.away && !document.hidden)
            context.resume().catch(() => {});
    };
    function start() {
        if (!audio.context) {
            try {
                audio.context = Module.audioContext = open();
            } catch (e) {
                return silent("the browser refused a sound context (" + e + ")");
            }
        }
        resume();
    }
    audio.setAway = (away) => {
        audio.away = away;
        if (!audio.context || audio.closed) return;
        if (away) audio.context.suspend().catch(() => {});
        else resume();
    };
    audio.close = () => {
        audio.closed = true;
        listen(false);
        if (audio.context) audio.context.close().catch(() => {});
    };
    if (!Context) return silent("this browser has no Web Audio");
    // Every gesture may resume: some browsers suspend the context again after an interruption.
    listen(true);
});

EM_JS(void, thw_web_audio_away, (int away), {
    if (Module.audio && Module.audio.setAway) Module.audio.setAway(away !== 0);
});

EM_JS(void, thw_web_audio_close, (), {
    if (Module.audio && Module.audio.close) Module.audio.close();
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

void WebAudio::SetAway(bool away) { thw_web_audio_away(away ? 1 : 0); }

void WebAudio::Close() { thw_web_audio_close(); }

}  // namespace platform
