// The player-centred view: world points turned about the player so that the player's
// heading points up and the player stays at pixel (320, 240), and the pen colour that
// the wall fill and the characters share within a frame. The view options move that
// pixel (a wider frame's middle column, a row lower to see ahead) and may keep north
// up instead of turning the world.
#pragma once

#include <cstdint>

#include "sim/geometry.h"
#include "tovik/tovik_records.h"

// The character the view is centred on (an all-zero one when PlayerIndex lies
// outside the table).
const Actor& ViewedPlayer();

// While one lives, the view is centred on (x, y) instead of the player's position.
class ViewCentredOn {
public:
    ViewCentredOn(int32_t x, int32_t y);
    ~ViewCentredOn();
    ViewCentredOn(const ViewCentredOn&) = delete;
    ViewCentredOn& operator=(const ViewCentredOn&) = delete;
};

void ViewAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t heading, float* angle);
// The heading the world is turned by: the player's, or 0 when north stays up.
int32_t ViewHeading();
// The pixel the player is drawn at.
void PlayerScreenPoint(int32_t* sx, int32_t* sy);
void WorldToScreen(int32_t x, int32_t y, int32_t* sx, int32_t* sy);
void DrawWorldLine(int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t heading, Rect rect,
                   uint16_t colour, uint8_t* pixels, int32_t pitch);

extern uint16_t PenColour;
