// Where a sound is heard from: loudness by its distance from the player, pan by its
// side on the screen. The screen turns with the player (its heading points up), so a
// source on the player's left is heard on the left.
#pragma once

#include <cstdint>

// The audible box around the player: one screen beyond each edge of the 640 x 480 view.
constexpr double kAudibleHalfWidth = 640.0;
constexpr double kAudibleHalfHeight = 480.0;

struct SoundPlacement {
    float gain = 1.0f;  // 0..1
    float pan = 0.0f;   // -1 left .. 1 right
};

// dx, dy: the source minus the player, in world units; heading in degrees as the
// characters carry it. False when the source lies outside the audible box.
bool PlaceSound(int32_t dx, int32_t dy, int32_t heading, SoundPlacement* out);
