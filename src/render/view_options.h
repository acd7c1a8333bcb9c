// How the play screen is presented: the player's [video] view choices as a plain record.
// They change what is drawn and nothing else; the defaults draw the classic view, the
// player at the centre of a 640 x 480 screen turned with the player's heading.
#pragma once

#include <cstdint>

struct ViewOptions {
    int32_t width = 640;  // the play frame's width, 640 .. 854; 0: the display's (the game asks the platform)
    int32_t ahead = 0;    // percent: 0 the player at the centre, 100 at row 360
    bool north_up = false;  // the world unturned; the look line turns instead
    bool objective_pointer = false;
    bool compass = false;
    bool threat_marks = false;
};

// Widths and percentages out of range are brought into it.
void UseViewOptions(const ViewOptions& options);
const ViewOptions& CurrentViewOptions();

// The rows the view shifts the player down: 120 * ahead / 100, truncated.
int32_t AheadRows(int32_t ahead);
