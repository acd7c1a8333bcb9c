// The game's sound, from start to end: the effects made, the device opened as the
// settings ask, the mute key. A missing or failing device leaves a silent game and
// one line in the log and on the terminal.
#pragma once

#include <cstdint>

// Opens the output as CurrentSoundSettings() asks; true when sound plays.
bool StartSound();
void StopSound();
// The mute key, in any screen: true when the key was taken for muting.
bool HandleSoundKey(uint32_t key);
// The sound as CurrentSoundSettings() says now: the volume changed at once, the device
// opened when it was closed and there is something to play.
void FollowSoundSettings();
// Muted by the mute key or the settings screen (nothing plays either way without a device).
bool SoundMuted();
void SetSoundMuted(bool muted);
// The audio callback's work on one buffer (also timed by the benchmarks).
void FillSoundBuffer(int16_t* stereo, int32_t frames);
