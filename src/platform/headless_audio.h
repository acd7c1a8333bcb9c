// The headless backend's audio output, for tests: plays nothing, but can be told to
// accept the output so that a test pulls what the game would have played.
#pragma once

#include <cstdint>

namespace headless {

// Off after Reset-free start: AudioOpen fails quietly, as for a machine without sound.
void AcceptAudio(bool accept);
// How many times the game opened the output since the last AcceptAudio.
int32_t AudioOpenCount();
bool AudioIsOpen();
// Calls the open output's fill function on the calling thread; false when none is open.
bool PullAudio(int16_t* stereo, int32_t frames);

}  // namespace headless
