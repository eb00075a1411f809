// The engine's fixed numbers, each written once: the screen the game is laid out for, the mixer's output rate
// and the frame step of runs on a fixed clock.
#pragma once

namespace platform {

// The screen the game is made for: the UI's reference units, the headless back end's screen and a world's
// screen until a back end reports its own. The built sprites are sized for it too (cmake/Art.cmake).
inline constexpr int kScreenWidth = 1920;
inline constexpr int kScreenHeight = 1080;

// The mixer's output rate in frames a second, and a clip's rate until its file says otherwise.
inline constexpr int kSampleRate = 44100;

// The fixed step of headless runs and of the tools that play the game: 60 frames a second.
inline constexpr double kFrameStep = 1.0 / 60.0;

}  // namespace platform
