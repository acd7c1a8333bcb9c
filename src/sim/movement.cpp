#include "sim/movement.h"

#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/numeric.h"
#include "sim/random.h"
#include "sim/triggers.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr int32_t kLookLength = 60;

struct KeyMove {
    int32_t Speed;
    int32_t Turn;  // added to the heading
    int32_t Sign;
};

// Movement chosen by the value of MoveKeys; Speed 0 means no movement. Opposite keys
// held together cancel out.
KeyMove KeyMoveFor(int32_t keys) {
    switch (keys) {
        case 1:
        case 13: return {DebugMode ? 50 : 10, 0, 1};
        case 2:
        case 14: return {3, 0, -1};
        case 4:
        case 7: return {5, 270, 1};
        case 8:
        case 11: return {5, 90, 1};
        case 5: return {7, 315, 1};
        case 9: return {7, 45, 1};
        case 6: return {6, 45, -1};
        case 10: return {6, 315, -1};
        default: return {0, 0, 0};
    }
}

double UnsignedSpeed(int32_t speed) { return static_cast<double>(static_cast<uint32_t>(speed)); }

void ComputePlayerMove(Actor& a) {
    const int32_t h = a.Heading;
    a.LookX = RoundHalfUp(SinDeg(h) * kLookLength);
    a.LookY = FloorToInt32(0.5 - CosDeg(h) * kLookLength);
    const KeyMove move = KeyMoveFor(MoveKeys);
    if (move.Sign == 0) {
        a.NextX = a.X;
        a.NextY = a.Y;
        return;
    }
    a.Speed = move.Speed;
    const int32_t direction = WrapAdd(h, move.Turn);
    const double step = static_cast<double>(move.Sign) * UnsignedSpeed(a.Speed);
    a.NextX = TruncToInt32(static_cast<double>(a.X) + SinDeg(direction) * step);
    a.NextY = TruncToInt32(static_cast<double>(a.Y) - CosDeg(direction) * step);
}

void ComputeBotMove(Actor& a) {
    const int32_t h = a.Heading;
    const double speed = UnsignedSpeed(a.Speed);
    a.NextX = TruncToInt32(static_cast<double>(a.X) + SinDeg(h) * speed);
    a.NextY = TruncToInt32(static_cast<double>(a.Y) - CosDeg(h) * speed);
    // A faster bot looks further ahead.
    const uint32_t look_length = static_cast<uint32_t>(a.Speed) / 2 + kLookLength;
    a.LookX = TruncToInt32(SinDeg(h) * static_cast<double>(look_length));
    a.LookY = TruncToInt32(-CosDeg(h) * static_cast<double>(look_length));
}

bool TouchesWallsAt(const Actor& a, int32_t cx, int32_t cy, const WallShortlist& walls) {
    return OctagonTouchesShortlistedWalls(MakeOctagon(cx, cy, a.Radius, a.Diagonal), walls);
}

// Overlap of the two boxes' extents on one axis, on unsigned values; extents that
// only touch do not overlap.
bool AxisOverlaps(int32_t a_centre, int32_t a_half, int32_t b_centre, int32_t b_half) {
    const uint32_t a0 = static_cast<uint32_t>(WrapSub(a_centre, a_half));
    const uint32_t a1 = static_cast<uint32_t>(WrapAdd(a_centre, a_half));
    const uint32_t b0 = static_cast<uint32_t>(WrapSub(b_centre, b_half));
    const uint32_t b1 = static_cast<uint32_t>(WrapAdd(b_centre, b_half));
    if (a0 < b0) return a1 > b0;
    return a0 < b1;
}

// Radius < v < 2999 - Radius, on unsigned values.
bool InsideWorldMargin(int32_t v, int32_t radius) {
    const uint32_t low = static_cast<uint32_t>(radius);
    const uint32_t high = static_cast<uint32_t>(WrapSub(kWorldRect.Right, radius));
    return low < static_cast<uint32_t>(v) && static_cast<uint32_t>(v) < high;
}

}  // namespace

void ComputeTentativeMove(int32_t i) {
    Actor& a = Actors[i];
    if (i == PlayerIndex) {
        ComputePlayerMove(a);
    } else {
        ComputeBotMove(a);
    }
}

int32_t WallFlags(int32_t i) {
    const Actor& a = Actors[i];
    // All three octagons lie between the position and the tentative one: one pass
    // over the walls finds the few that any of them can touch.
    WallShortlist walls;
    ShortlistWalls(a.X, a.Y, a.NextX, a.NextY, a.Radius, a.Diagonal, walls);
    int32_t flags = 0;
    if (TouchesWallsAt(a, a.NextX, a.NextY, walls)) flags = kWallWholeMove;
    // Only a character whose heading is off the axes slides; the heading decides, not
    // the direction of the move.
    if (flags != 0 && a.Heading % 90 != 0) {
        if (TouchesWallsAt(a, a.X, a.NextY, walls)) flags |= kWallYPart;
        if (TouchesWallsAt(a, a.NextX, a.Y, walls)) flags |= kWallXPart;
    } else {
        flags |= kWallYPart | kWallXPart;
    }
    return flags;
}

void ResolveWallFlags(int32_t i, int32_t flags) {
    Actor& a = Actors[i];
    switch (flags) {
        case kWallWholeMove:
            // A convex corner: either single-axis part is free, pick one at random.
            if (NextRandom() % 2 != 0) {
                a.NextX = a.X;
            } else {
                a.NextY = a.Y;
            }
            break;
        case kWallWholeMove | kWallYPart: a.NextY = a.Y; break;
        case kWallWholeMove | kWallXPart: a.NextX = a.X; break;
        case kWallWholeMove | kWallYPart | kWallXPart: a.CanMove = 0; break;
        default: break;
    }
}

void TestActorOverlap(int32_t i) {
    Actor& a = Actors[i];
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == i) continue;
        const Actor& b = Actors[j];
        if (AxisOverlaps(a.NextX, a.Radius, b.X, b.Radius) && AxisOverlaps(a.NextY, a.Radius, b.Y, b.Radius)) {
            a.CanMove = 0;
            return;
        }
    }
}

void CommitMove(int32_t i) {
    Actor& a = Actors[i];
    if (a.CanMove != 0 && InsideWorldMargin(a.NextX, a.Radius) && InsideWorldMargin(a.NextY, a.Radius)) {
        a.X = a.NextX;
        a.Y = a.NextY;
    }
}

void ClipLookToWorld(int32_t i) {
    Actor& a = Actors[i];
    int32_t ex = WrapAdd(a.X, a.LookX);
    int32_t ey = WrapAdd(a.Y, a.LookY);
    ClipSegmentToRect(a.X, a.Y, kWorldRect, &ex, &ey);
    a.LookX = WrapSub(ex, a.X);
    a.LookY = WrapSub(ey, a.Y);
}

void MoveActor(int32_t i) {
    Actors[i].CanMove = 1;
    ComputeTentativeMove(i);
    ResolveWallFlags(i, WallFlags(i));
    // Runs even when a wall already refused the move.
    TestActorOverlap(i);
    CommitMove(i);
    TestCheckpoint();
    ClipLookToWorld(i);
}

void MoveActors() {
    for (int32_t i = 0; i <= LastActor; ++i) MoveActor(i);
}
