// The play screen: the world around the player, turned so that the player's heading
// points up; the player stays at pixel (320, 240).
#pragma once

#include <cstdint>

#include "render/characters.h"
#include "render/view.h"

void DrawPlayScreen();
