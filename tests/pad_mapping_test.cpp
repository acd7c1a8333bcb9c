#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/pad_mapping.h"

namespace {

TEST(PadMapping, StickFractionIsZeroInsideTheDeadZoneAndScalesFromItsEdge) {
    struct Case {
        int32_t raw;
        int32_t dead_zone;
        double fraction;
    };
    const Case cases[] = {
        {0, 8000, 0.0},          {8000, 8000, 0.0},       {-8000, 8000, 0.0},      {32767, 8000, 1.0},
        {-32768, 8000, -1.0},    {20383, 8000, 0.5},      {-20384, 8000, -0.5},    {16384, 0, 16384 / 32767.0},
        {32767, -5, 1.0},        // a negative dead zone is none
        {32767, 99999, 1.0},     // one beyond the axis still leaves full deflection
        {100, 99999, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(StickFraction(c.raw, c.dead_zone), c.fraction, 1e-4) << c.raw << " in " << c.dead_zone;
    }
}

TEST(PadMapping, TurnRateFollowsTheCurveUpToTurnSpeed) {
    struct Case {
        int32_t raw;
        double speed;
        double curve;
        double rate;
    };
    const Case cases[] = {
        {32767, 180, 2, 180},    {-32768, 180, 2, -180},  {20383, 180, 2, 45},     {20383, 180, 1, 90},
        {20383, 360, 3, 45},     {7000, 180, 2, 0},       // inside the dead zone
        {32767, 180, 0.5, 180},  {20383, 180, 0.5, 90},   // a curve below 1 counts as 1
        {32767, NAN, 2, 0},      {32767, 1e9, 2, 3600},   // nonsense speeds do not run away
        {20383, 180, NAN, 90},
    };
    for (const Case& c : cases) {
        PadSettings s;
        s.turn_speed = c.speed;
        s.turn_curve = c.curve;
        EXPECT_NEAR(TurnRate(c.raw, s), c.rate, 0.01) << c.raw << " speed " << c.speed << " curve " << c.curve;
    }
}

// Frames of `ms` milliseconds at one stick position, and the whole degrees each gives.
std::vector<int32_t> TurnsOverFrames(int32_t raw, const std::vector<uint32_t>& frame_ms) {
    PadSettings s;
    TurnFraction kept;
    std::vector<int32_t> turns;
    for (uint32_t ms : frame_ms) turns.push_back(kept.Take(TurnOver(ms, raw, s)));
    return turns;
}

TEST(PadMapping, FractionsOfADegreeAreKeptBetweenFrames) {
    // Full right at 180 degrees a second: 16 ms frames give 2.88 degrees each.
    EXPECT_EQ(TurnsOverFrames(32767, {16, 16, 16, 16, 16}), (std::vector<int32_t>{2, 3, 3, 3, 3}));
    // A slow turn (a quarter deflection beyond the dead zone: 11.25 degrees a second)
    // still turns: one degree about every 89 ms.
    const std::vector<int32_t> slow = TurnsOverFrames(14192, std::vector<uint32_t>(12, 16));
    EXPECT_EQ(slow, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
    // Leftwards the same, negative, and no frame ever gives more than its share.
    EXPECT_EQ(TurnsOverFrames(-32768, {16, 16, 16, 16, 16}), (std::vector<int32_t>{-2, -3, -3, -3, -3}));
    // A stall of a second turns no more than 100 ms would.
    EXPECT_EQ(TurnsOverFrames(32767, {1000, 100}), (std::vector<int32_t>{18, 18}));
}

TEST(PadMapping, TurnFractionClearsAndIgnoresNonsense) {
    TurnFraction kept;
    EXPECT_EQ(kept.Take(0.75), 0);
    EXPECT_EQ(kept.Take(NAN), 0);
    EXPECT_EQ(kept.Take(0.5), 1);
    EXPECT_NEAR(kept.Kept(), 0.25, 1e-9);
    kept.Clear();
    EXPECT_EQ(kept.Take(0.75), 0);
    EXPECT_EQ(kept.Take(-1.5), 0);  // -0.75: not yet a whole degree back
    EXPECT_EQ(kept.Take(1e300), 999999);
}

TEST(PadMapping, StickPushHasHysteresisAndMenusTakeOneWay) {
    const StickPush none{};
    const StickPush up{true, false, false, false};
    const StickPush right{false, false, false, true};
    const StickPush up_right{true, false, false, true};
    struct Case {
        int32_t x, y;
        StickPush before;
        bool one_way;
        StickPush push;
    };
    const Case cases[] = {
        {0, -8001, none, false, up},            // beyond the dead zone
        {0, -8000, none, false, none},          // at its edge: not yet
        {0, -6001, up, false, up},              // held on above three quarters of it
        {0, -6000, up, false, none},            // let go at three quarters
        {9000, -9000, none, false, up_right},   // walking diagonally
        {9000, -12000, none, true, up},         // a menu takes the stronger axis
        {12000, -9000, none, true, right},
        {9000, -9000, right, true, right},      // a tie keeps the way held before
        {9000, -9000, none, true, up},
        {0, 32767, none, false, StickPush{false, true, false, false}},
        {-32768, 0, none, false, StickPush{false, false, true, false}},
    };
    for (const Case& c : cases) {
        const StickPush got = PushOf(c.x, c.y, 8000, c.before, c.one_way);
        EXPECT_TRUE(got == c.push) << c.x << "," << c.y << " one_way " << c.one_way;
    }
}

}  // namespace
