// The arithmetic between a pad's sticks and the game's input: dead zones, the turning
// curve, the whole degrees handed to the game with the fraction kept for later, and
// which way a stick is pushed.
#pragma once

#include <cstdint>

#include "platform/pad_settings.h"

// A stick axis as -1..1: 0 inside the dead zone, the travel beyond it scaled so that
// the edge of the dead zone is 0 and full deflection 1 (no jump at the edge).
double StickFraction(int32_t raw, int32_t dead_zone);

// Degrees a second the right stick's x axis asks for; positive turns right.
double TurnRate(int32_t raw_x, const PadSettings& settings);

// Turning arrives in whole degrees (the game turns by whole units); what is left of a
// frame's turn waits for the next, so slow turns are not lost.
class TurnFraction {
public:
    // Adds `degrees` and gives the whole degrees now due (towards zero).
    int32_t Take(double degrees);
    void Clear() { kept_ = 0; }
    double Kept() const { return kept_; }

private:
    double kept_ = 0;
};

// Degrees the right stick turns over `elapsed_ms` at `raw_x`; a stall longer than
// kLongestTurnStepMs counts as that long, so the view never jumps after a hitch.
constexpr uint32_t kLongestTurnStepMs = 100;
double TurnOver(uint32_t elapsed_ms, int32_t raw_x, const PadSettings& settings);

struct StickPush {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool operator==(const StickPush&) const = default;
};

// Which ways a stick is pushed, from its raw axes (y grows downwards, as SDL's do). A
// way is taken beyond the dead zone and kept until the stick comes back inside three
// quarters of it, so a stick resting at the edge does not chatter. With one_way only
// the stronger axis counts (menus: one step at a time, never diagonally).
StickPush PushOf(int32_t raw_x, int32_t raw_y, int32_t dead_zone, StickPush before, bool one_way);
