// Mouse sensitivity: whole degrees reach the game, the rest is carried, so slow
// movement turns too and a sensitivity of 0.5 turns exactly half as far.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/mouse_turn.h"

namespace {

// Feeds one Degrees call per frame to a fresh MouseTurn, so no fraction carried from another case
// leaks in. At 0.5, ten movements of 1 give a whole degree for every two frames, 5 in all.
int32_t TotalTurn(double sensitivity, bool invert, const std::vector<int32_t>& frames) {
    MouseTurn turn;
    turn.Configure(sensitivity, invert);
    int32_t total = 0;
    for (const int32_t movement : frames) total += turn.Degrees(movement);
    return total;
}

TEST(MouseTurn, TurnsBySensitivityCarryingFractions) {
    struct Case {
        const char* what;
        double sensitivity;
        bool invert;
        std::vector<int32_t> frames;
        int32_t turn;
    };
    // In the first row 5 - 3 leaves 2 before INT_MIN is added, so the 32-bit total stays in range;
    // a negative sum there would overflow. The last row expects a limit of 1000000 instead of the
    // product, which would not fit.
    const Case cases[] = {
        {"one degree a unit, as always", 1.0, false, {5, -3, INT_MIN}, INT_MIN + 2},
        {"half: slow movement still turns", 0.5, false, std::vector<int32_t>(10, 1), 5},
        {"half: back and forth cancels", 0.5, false, {1, -1, 1, -1, 3}, 1},
        {"half of a full turn is half", 0.5, false, {90, 90, 90, 90}, 180},
        {"a third, to the left", 1.0 / 3, false, std::vector<int32_t>(9, -1), -3},
        {"inverted", 1.0, true, {10, -4}, -6},
        {"twice", 2.0, false, {3, 4}, 14},
        {"none", 0.0, false, {100, -50}, 0},
        {"a runaway device is cut short", 100.0, false, {INT_MAX}, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TotalTurn(c.sensitivity, c.invert, c.frames), c.turn);
    }
}

}  // namespace
