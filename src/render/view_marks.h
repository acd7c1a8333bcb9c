// The play screen's helping marks, each a [video] view choice, off by default: the
// objective pointer (an arrow at the edge towards the current checkpoint when it lies
// beyond the screen, with its distance), the compass (a small mark at the top right
// pointing north, the top of the level's map) and the threat marks (threat_marks.h).
#pragma once

#include <cstdint>

// Where the compass's hub is and how long its needle.
constexpr int32_t kCompassRadius = 14;
constexpr int32_t kCompassFromEdge = 36;

// The compass needle's tip for the view now (its hub at the frame's top right).
void CompassNeedle(int32_t* hub_x, int32_t* hub_y, int32_t* tip_x, int32_t* tip_y);

// Draws the marks the view options ask for.
void DrawViewMarks();
