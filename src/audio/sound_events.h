// How the game lets sounds be heard: calls that leave a sound for the audio side.
// While nobody listens (no sound, tests, tools) they return at once.
#pragma once

#include <cstdint>

#include "audio/sound_effect.h"
#include "audio/sound_queue.h"
#include "world/tick_events.h"

// Call on the main thread, which runs the ticks and handles the messages.
// A sound of the interface, heard in the middle at full loudness.
void PostSound(SoundEffect effect);
// A sound of the world at (x, y), placed from where the player stood when it
// happened; not heard far off screen.
void PostSoundFrom(const PlayerPose& player, SoundEffect effect, int32_t x, int32_t y);

// The audio side turns listening on once its device plays, and off before it stops.
void SetSoundListening(bool on);
bool SoundListening();
SoundQueue& GameSoundQueue();
