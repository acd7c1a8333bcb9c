// The audio output: one stereo 16-bit stream that the backend pulls from the game's
// fill function on a thread of its own. The SDL backend plays it on the sound card;
// the headless backend plays nothing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes `frames` stereo frames (left, right); must never wait on the game.
using AudioFill = void (*)(int16_t* stereo, int32_t frames);

// Opens the default output at `rate` frames per second and starts pulling. False when
// there is no device or it fails; *why then says why (empty: a backend without sound).
bool AudioOpen(int32_t rate, AudioFill fill, std::string* why);
// Stops pulling; fill is not called again once this returns.
void AudioClose();

}  // namespace platform
