// The play screen: the world around the player, turned so that the player's heading
// points up; the player stays at pixel (320, 240), also between ticks.
#pragma once

#include <cstdint>

#include "render/characters.h"
#include "render/view.h"

// alpha: how far between the previous tick's state and the last one's (1: the last).
void DrawPlayScreen(float alpha = 1.0f);
