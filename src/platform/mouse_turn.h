// The player's turn from mouse movement: sensitivity degrees per unit, the other way
// round when inverted. What is left of a degree is carried to the next frame, so that
// slow movement still turns; only whole degrees reach the game (and its demos).
#pragma once

#include <cstdint>

class MouseTurn {
public:
    void Configure(double sensitivity, bool invert);
    // Whole degrees for this frame's movement.
    int32_t Degrees(int32_t movement);

private:
    double sensitivity_ = 1.0;
    bool invert_ = false;
    double carried_ = 0;
};
