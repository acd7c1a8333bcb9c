// The fast hot paths of the tick, the bot module and the play frame against plain
// versions written here the straightforward way, on many random worlds: every output
// must be identical, bit for bit. The worlds mix ordinary levels with the awkward
// corners of the data: shots and sight lines grazing wall corners and octagon
// vertices, bounds in reverse order, boxes of no size, and coordinates around and far
// beyond the range where the fast paths pass tests over, where they must fall back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/characters.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "render/wall_fill.h"
#include "shell/button_drawing.h"
#include "shell/menu.h"
#include "shell/screens.h"
#include "sim/collision.h"
#include "sim/geometry.h"
#include "sim/movement.h"
#include "sim/numeric.h"
#include "sim/random.h"
#include "sim/tick.h"
#include "sim/triggers.h"
#include "sim/weapons.h"
#include "test_support.h"
#include "tovik/tovik.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

// ---------------------------------------------------------------------------------
// Random worlds.

class Random {
public:
    // The whole sequence follows from the seed, and each test starts its own with a fixed one, so
    // a failing world comes back under the same number when the same program runs again. Adding or
    // removing a draw shifts everything drawn after it.
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        // A linear congruential step; the unsigned product is meant to wrap at 64 bits. The upper
        // half is handed out because the low bits of such a generator repeat after short periods.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 32);
    }
    // lo..hi inclusive.
    int32_t Range(int32_t lo, int32_t hi) {
        // The span is counted in 64 bits so that the full int32_t range fits: Range(-1, 40) has 42
        // values, and INT32_MIN to INT32_MAX has 4294967296. hi must not be below lo; with hi one
        // less than lo the span is 0 and the remainder divides by zero, which is why callers test
        // LastWall before picking a wall.
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
        return static_cast<int32_t>(lo + static_cast<int64_t>(Next() % span));
    }
    bool Percent(int32_t p) { return Range(0, 99) < p; }
    int32_t Any() { return static_cast<int32_t>(Next()); }

private:
    uint64_t state_;
};

// A coordinate: mostly inside the world, often on a coarse grid (so that ends meet
// edges exactly), sometimes just inside or outside the range of exact tests, beyond
// it where the products of the tests wrap, and anywhere in 32 bits.
int32_t Coordinate(Random& r) {
    const int32_t kind = r.Range(0, 99);
    const int32_t sign = r.Percent(50) ? 1 : -1;
    if (kind < 52) return r.Range(0, 2999);
    if (kind < 70) return 10 * r.Range(0, 300);
    if (kind < 80) return r.Range(-300, 3300);
    if (kind < 88) return sign * r.Range(16370, 16400);
    // Differences this large overflow when multiplied: 60000 times 60000 is 3,600,000,000, above
    // the 2,147,483,647 an int32_t can hold.
    if (kind < 96) return sign * r.Range(16400, 60000);
    return r.Any();
}

// Worlds spread far beyond the range of exact tests, where the products of the plain
// formulas wrap and find meeting points that the true geometry would not: the fast
// paths must find the same ones.
bool WideWorld = false;

// A wide world draws evenly from 16 bits, so two coordinates can lie 65535 apart. The flag is
// global and stays set until a test or the fixture clears it, and RandomWall reads it as well.
int32_t AnyCoordinate(Random& r) { return WideWorld ? r.Range(-32768, 32767) : Coordinate(r); }

// A coordinate near v: on it, a unit or two off, or a little further.
int32_t Near(Random& r, int32_t v) {
    const int32_t kind = r.Range(0, 9);
    // Three draws in ten stay exactly on v, four move by at most 2 and three by at most 40, so
    // both sides of a boundary and the boundary itself come up often.
    const int32_t off = kind < 3 ? 0 : (kind < 7 ? r.Range(-2, 2) : r.Range(-40, 40));
    return WrapAdd(v, off);
}

Wall RandomWall(Random& r) {
    const int32_t left = AnyCoordinate(r);
    const int32_t top = AnyCoordinate(r);
    int32_t w = r.Percent(10) ? 0 : r.Range(1, 300);
    int32_t h = r.Percent(10) ? 0 : r.Range(1, 300);
    if (r.Percent(8)) w = -w;  // bounds in reverse order
    if (r.Percent(8)) h = -h;
    // This replaces a zero or reversed width chosen above, so a wall can stretch across most of
    // the number range or wrap round it.
    if (r.Percent(3)) w = r.Any();
    if (WideWorld && r.Percent(30)) {
        w = r.Range(-40000, 40000);  // walls as long as the wide world
        h = r.Range(-40000, 40000);
    }
    // Left plus width can pass the end of int32_t, where a plain + would be undefined behaviour;
    // WrapAdd comes round at the other end and may leave Right below Left.
    return Wall{left, top, WrapAdd(left, w), WrapAdd(top, h)};
}

// A point near a wall corner or a character's octagon vertex, where tests graze.
void GrazingPoint(Random& r, int32_t* x, int32_t* y) {
    // LastWall is -1 when there are no walls, and then the point comes from a character. There
    // must be at least one character for that, since the index is drawn from 0 to LastActor.
    if (LastWall >= 0 && r.Percent(60)) {
        const Wall& w = Walls[r.Range(0, LastWall)];
        *x = Near(r, r.Percent(50) ? w.Left : w.Right);
        *y = Near(r, r.Percent(50) ? w.Top : w.Bottom);
        return;
    }
    const Actor& a = Actors[r.Range(0, LastActor)];
    const int32_t k = r.Range(0, 7);
    // Vertex offsets clockwise from the top, where a smaller y is higher; index k picks the same
    // vertex in both arrays. With Radius 10 and Diagonal 7, k = 1 gives (7, -7) and k = 4 gives
    // (0, 10). OctagonAt lists its vertices in this order too.
    const int32_t dx[8] = {0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal, -a.Radius, -a.Diagonal};
    const int32_t dy[8] = {-a.Radius, -a.Diagonal, 0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal};
    *x = Near(r, WrapAdd(a.X, dx[k]));
    *y = Near(r, WrapAdd(a.Y, dy[k]));
}

// One radius in twenty is zero, one negative and one between 1000 and 20000; the other seventeen
// are ordinary sizes from 1 to 40. Zero folds the octagon into a point and a negative radius turns
// it inside out, and both versions have to agree on these as well.
int32_t RandomRadius(Random& r) {
    const int32_t kind = r.Range(0, 19);
    if (kind == 0) return 0;
    if (kind == 1) return -r.Range(1, 30);
    if (kind == 2) return r.Range(1000, 20000);
    return r.Range(1, 40);
}

// Walls 0..last_wall, characters 0..last_actor with unique Ids; a few door spares past
// the last wall.
void FillRandomWorld(Random& r, int32_t last_wall, int32_t last_actor) {
    // The resets come first, so nothing a previous world left in a table or a counter reaches this
    // one. WideWorld is not touched here and must be set before the call.
    ResetWorld();
    ResetWeapons();
    ResetGameState();
    LastWall = last_wall;
    // Four walls past the last one are filled too, for doors to refer to, and the rest are
    // blanked. The loop ends at the capacity, so a last_wall close to the limit simply gets fewer
    // spares.
    for (int32_t w = 0; w < kWallCapacity; ++w) Walls[w] = w <= last_wall + 4 ? RandomWall(r) : Wall{};
    LastActor = last_actor;
    for (int32_t j = 0; j <= last_actor; ++j) {
        Actor& a = Actors[j];
        a.X = AnyCoordinate(r);
        a.Y = AnyCoordinate(r);
        SetActorSize(a, RandomRadius(r));
        // Now and then the diagonal is unrelated to the radius or negative, so the octagon need
        // not be convex.
        if (r.Percent(3)) a.Diagonal = r.Range(-50, 50);
        a.Heading = r.Percent(80) ? r.Range(0, 359) : (r.Percent(50) ? 90 * r.Range(0, 4) : r.Range(-1000, 1000));
        // Ids run 7, 10, 13 and so on, so an Id is not equal to its own table index and a mix-up
        // of the two shows. Id 7 belongs to index 0, while index 7 has Id 28.
        a.Id = j * 3 + 7;
        a.Side = r.Percent(45) ? kSideHostile : (r.Percent(80) ? kSidePlayer : r.Range(0, 9));
        a.Hp = r.Percent(10) ? r.Range(-5, 0) : r.Range(1, 120);
    }
    PlayerIndex = last_actor >= 0 ? r.Range(0, last_actor) : 0;
}

// A shot path: random, or from near one thing to near another, sometimes long.
ShotPath RandomPath(Random& r) {
    ShotPath p{};
    if (r.Percent(25)) {
        p = ShotPath{AnyCoordinate(r), AnyCoordinate(r), AnyCoordinate(r), AnyCoordinate(r)};
        return p;
    }
    // With fewer than two distinct things nearby, both ends may graze the same wall or character,
    // which gives very short paths and paths along an edge.
    GrazingPoint(r, &p.StartX, &p.StartY);
    GrazingPoint(r, &p.EndX, &p.EndY);
    // Doubles the path: from (0, 0) to (10, 4) it becomes (0, 0) to (20, 8), so a wall or
    // character at the old end is crossed and not just reached.
    if (r.Percent(30)) {
        // Past the far point: the path reaches beyond what it grazes.
        p.EndX = WrapAdd(p.EndX, WrapSub(p.EndX, p.StartX));
        p.EndY = WrapAdd(p.EndY, WrapSub(p.EndY, p.StartY));
    }
    if (r.Percent(10)) {
        p.EndX = p.StartX;  // along an axis
    } else if (r.Percent(10)) {
        p.EndY = p.StartY;
    }
    return p;
}

// ---------------------------------------------------------------------------------
// Plain versions: every wall, every edge, every character, in the order the game
// specifies, with nothing passed over.

struct PlainOctagon {
    int32_t x[8];
    int32_t y[8];
};

// Builds the eight vertices clockwise from the top; edge k runs from vertex k to vertex (k + 1) %
// 8, which closes the ring. At (100, 100) with r = 10 and d = 7 it starts (100, 90), (107, 93),
// (110, 100). The order of the edges matters to PlainFindActorHit, where each meeting may shorten
// the path for the next edge.
PlainOctagon OctagonAt(int32_t cx, int32_t cy, int32_t r, int32_t d) {
    return PlainOctagon{
        {cx, WrapAdd(cx, d), WrapAdd(cx, r), WrapAdd(cx, d), cx, WrapSub(cx, d), WrapSub(cx, r), WrapSub(cx, d)},
        {WrapSub(cy, r), WrapSub(cy, d), cy, WrapAdd(cy, d), WrapAdd(cy, r), WrapAdd(cy, d), cy, WrapSub(cy, d)}};
}

// Tests the outline against the four edges of each wall and stops at the first meeting. The inside
// of a wall plays no part: an octagon lying wholly within a large wall, with no edge met, counts
// as clear.
bool PlainTouchesWalls(const PlainOctagon& o) {
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        const int32_t edges[4][4] = {{wall.Left, wall.Top, wall.Right, wall.Top},
                                     {wall.Left, wall.Bottom, wall.Right, wall.Bottom},
                                     {wall.Left, wall.Top, wall.Left, wall.Bottom},
                                     {wall.Right, wall.Top, wall.Right, wall.Bottom}};
        for (int k = 0; k < 8; ++k) {
            for (const auto& e : edges) {
                int32_t hx = 0, hy = 0;
                if (IntersectSegments(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], e[0], e[1], e[2], e[3],
                                      &hx, &hy) == kSegmentsMeet)
                    return true;
            }
        }
    }
    return false;
}

// Bit 1 says that the tentative place touches a wall; bit 4 that moving along y alone would touch,
// and bit 8 that moving along x alone would.
int32_t PlainWallFlags(int32_t i) {
    const Actor& a = Actors[i];
    int32_t flags = PlainTouchesWalls(OctagonAt(a.NextX, a.NextY, a.Radius, a.Diagonal)) ? 1 : 0;
    // The single-axis tests run only for a blocked slanting move. A clear move gives 12 and a
    // blocked one at a heading such as 90 or 180 gives 13, with both axis bits set untested. A
    // blocked move at 45 degrees that is free along x alone but not along y alone gives 5.
    if (flags == 1 && a.Heading % 90 != 0) {
        if (PlainTouchesWalls(OctagonAt(a.X, a.NextY, a.Radius, a.Diagonal))) flags |= 4;
        if (PlainTouchesWalls(OctagonAt(a.NextX, a.Y, a.Radius, a.Diagonal))) flags |= 8;
    } else {
        flags |= 12;
    }
    return flags;
}

int32_t Magnitude(int32_t v) { return v < 0 ? WrapSub(0, v) : v; }

// Moves the end of the path to the hit unless the hit is farther from the end than the start is,
// in |dx| + |dy|. On a path from (0, 0) to (10, 0), a hit at (4, 0) is 6 from the end against a
// length of 10 and is taken; one at (-1, 0) is 11 away and refused. Equal distances are taken.
bool PlainAccept(ShotPath& p, int32_t hx, int32_t hy) {
    const int32_t length = WrapAdd(Magnitude(WrapSub(p.EndX, p.StartX)), Magnitude(WrapSub(p.EndY, p.StartY)));
    if (length < WrapAdd(Magnitude(WrapSub(p.EndX, hx)), Magnitude(WrapSub(p.EndY, hy)))) return false;
    p.EndX = hx;
    p.EndY = hy;
    return true;
}

// Cuts the path at one wall after another in table order, each test seeing the path as shortened
// so far. Because integer division drops fractions, cutting in another order could end on a
// slightly different point.
bool PlainClipPathToWalls(ShotPath& p) {
    bool cut = false;
    for (int32_t w = 0; w <= LastWall; ++w) {
        const Wall& wall = Walls[w];
        for (int32_t y : {wall.Top, wall.Bottom}) {
            // Both ends on the same side means no crossing; an end exactly on y counts with the
            // larger values. Passing this test also means that the two y values differ, so the
            // division below does not divide by zero.
            if ((p.EndY < y) == (p.StartY < y)) continue;
            // From (0, 0) to (10, 20) with a top edge at y = 10, ix is 0 + 10 * 10 / 20 = 5. If
            // the wall spans that x, the path now ends at (5, 10), and a bottom edge at 15 is no
            // longer crossed. The product is left to wrap in 32 bits, which is part of the result
            // to be matched.
            const int32_t ix = WrapAdd(
                p.StartX, WrapDiv(WrapMul(WrapSub(p.EndX, p.StartX), WrapSub(y, p.StartY)), WrapSub(p.EndY, p.StartY)));
            if (wall.Left <= ix && ix <= wall.Right && PlainAccept(p, ix, y)) cut = true;
        }
        for (int32_t x : {wall.Left, wall.Right}) {
            if ((p.EndX < x) == (p.StartX < x)) continue;
            const int32_t iy = WrapSub(
                p.StartY, WrapDiv(WrapMul(WrapSub(p.StartY, p.EndY), WrapSub(p.StartX, x)), WrapSub(p.StartX, p.EndX)));
            if (wall.Top <= iy && iy <= wall.Bottom && PlainAccept(p, x, iy)) cut = true;
        }
    }
    return cut;
}

// Returns the index of the character hit, or -1, and shortens the path to the meeting points it
// accepts. A skip of -1 matches no index and leaves nobody out.
int32_t PlainFindActorHit(ShotPath& p, int32_t skip) {
    int32_t hit = -1;
    for (int32_t j = 0; j <= LastActor; ++j) {
        if (j == skip) continue;
        const Actor& a = Actors[j];
        const PlainOctagon o = OctagonAt(a.X, a.Y, a.Radius, a.Diagonal);
        int32_t hx = p.EndX, hy = p.EndY;
        for (int k = 0; k < 8; ++k) {
            if (IntersectSegments(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], p.StartX, p.StartY, p.EndX,
                                  p.EndY, &hx, &hy) != kSegmentsMeet)
                continue;
            // A meeting marks the character whether or not the path gets shorter. Since later
            // characters are tested against what is left of the path, the last one in the table
            // that still meets it is the one returned.
            PlainAccept(p, hx, hy);
            hit = j;
        }
    }
    return hit;
}

// The bot module's decision, with its own per-slot state.
struct PlainBots {
    // Both arrays go by the index in the character table, not by Id. State 1 looks for an enemy
    // and state 2 has one; in any other state PlainDecide only writes the target and state back.
    int32_t state[110] = {};
    int32_t target[110] = {};
    // The slot found last. PlainDecide falls back on it when it is given an Id that no character
    // has.
    int32_t current = 0;
};

// Returns 1 as soon as one wall edge crosses the line of sight, else 0. Unlike the shot test
// nothing is shortened, so the order of the walls cannot change the answer.
int32_t PlainSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t last_wall, const Wall* walls) {
    const int32_t s = WrapAdd(Magnitude(WrapSub(x2, x1)), Magnitude(WrapSub(y2, y1)));
    auto blocks = [&](int32_t px, int32_t py) {
        // A crossing counts if it is no farther from the far end than the near end is, in |dx| +
        // |dy|; an equal distance still blocks.
        return WrapAdd(Magnitude(WrapSub(x2, px)), Magnitude(WrapSub(y2, py))) <= s;
    };
    for (int32_t i = 0; i <= last_wall; ++i) {
        const Wall& w = walls[i];
        if (y2 != y1) {
            for (int32_t e : {w.Top, w.Bottom}) {
                // The side is read from the sign of the wrapped difference, not from a direct
                // comparison as for shots. Far apart the two disagree: 2,000,000,000 minus
                // -2,000,000,000 wraps to -294,967,296, which puts the larger value on the
                // negative side.
                if ((WrapSub(y2, e) < 0) == (WrapSub(y1, e) < 0)) continue;
                const int32_t px = WrapAdd(x1, WrapDiv(WrapMul(WrapSub(x2, x1), WrapSub(e, y1)), WrapSub(y2, y1)));
                if (w.Left <= px && px <= w.Right && blocks(px, e)) return 1;
            }
        }
        if (x2 != x1) {
            for (int32_t e : {w.Left, w.Right}) {
                if ((WrapSub(x2, e) < 0) == (WrapSub(x1, e) < 0)) continue;
                const int32_t py = WrapSub(y1, WrapDiv(WrapMul(WrapSub(y1, y2), WrapSub(x1, e)), WrapSub(x1, x2)));
                if (w.Top <= py && py <= w.Bottom && blocks(e, py)) return 1;
            }
        }
    }
    return 0;
}

// Turns the heading one step towards a point and returns the difference measured before the step,
// so 0 means that the character already faced it. For a point straight to the right e is 270; at
// heading 80 the difference is 270 - 80 + 180 = 370, brought to 10, and the heading becomes 85.
int32_t PlainTurn(Actor& b, int32_t x, int32_t y) {
    const int32_t dx = WrapSub(x, b.X);
    const int32_t dy = WrapSub(y, b.Y);
    double e = 0.0;
    if (dy == 0) {
        e = dx > 0 ? 270.0 : (dx < 0 ? 90.0 : 0.0);
    } else {
        const double a = std::atan(static_cast<double>(dx) / static_cast<double>(dy)) * 180.0 / kPi;
        e = dy < 0 ? 180.0 - a : (dx <= 0 ? -a : 360.0 - a);
    }
    // The angle goes through float and is then cut to whole degrees, in that order; rounding it
    // instead would give other headings.
    int32_t d = WrapAdd(WrapSub(static_cast<int32_t>(static_cast<float>(e)), b.Heading), 180);
    // Only one full turn is taken off or added, so with a heading far outside 0 to 360 the
    // difference can stay beyond 180.
    if (d < -180) d = WrapAdd(d, 360);
    if (d > 180) d = WrapSub(d, 360);
    // Steps of 5 while more than 5 degrees remain, then single degrees: a difference of 7 goes to
    // 2, 1 and 0.
    const int32_t step = Magnitude(d) > 5 ? 5 : 1;
    if (d > 0) b.Heading = WrapAdd(b.Heading, step);
    if (d < 0) b.Heading = WrapSub(b.Heading, step);
    // 360 itself is kept, so headings 0 and 360 both occur for the same direction and must not be
    // merged here.
    if (b.Heading > 360) b.Heading = WrapSub(b.Heading, 360);
    if (b.Heading < 0) b.Heading = WrapAdd(b.Heading, 360);
    return d;
}

void PlainDecide(PlainBots& bots, int32_t id, int32_t player, int32_t last_actor, Actor* actors, int32_t last_wall,
                 const Wall* walls) {
    auto find = [&](int32_t wanted) {
        for (int32_t i = 0; i <= last_actor; ++i)
            if (actors[i].Id == wanted) return i;
        return -1;
    };
    const int32_t found = find(id);
    // An unknown Id leaves current as it was, and the decision is then made for the character
    // served before. This is why PrimeBots also brings current to a known value.
    if (found >= 0) bots.current = found;
    const int32_t c = bots.current;
    Actor& b = actors[c];
    // Written before the decision, so a target chosen in this call appears in AiTarget at the next
    // one, while AiState below is written last and is up to date.
    b.AiTarget = bots.target[c];
    const int32_t s = b.Side;
    const bool takes_part = s == 1 || s == 8;
    if (bots.state[c] == 1) {
        b.FireHeld = 0;
        if (takes_part) {
            int32_t best = 999999, best_index = -1;
            for (int32_t i = 0; i <= last_actor; ++i) {
                const Actor& o = actors[i];
                // Side 1 looks for side 8, and side 8 looks for any side below 8. Neither rule can
                // match the bot itself.
                if (!((s == 1 && o.Side == 8) || (s == 8 && o.Side < 8))) continue;
                const int32_t m = WrapAdd(Magnitude(WrapSub(o.X, b.X)), Magnitude(WrapSub(o.Y, b.Y)));
                // The nearest visible enemy wins, by |dx| + |dy|. The strict comparison keeps the
                // earlier table entry on a tie, and sight is only tested for candidates that are
                // nearer than the best so far.
                if (m < best && PlainSightBlocked(b.X, b.Y, o.X, o.Y, last_wall, walls) == 0) {
                    best = m;
                    best_index = i;
                }
            }
            if (best_index >= 0) {
                bots.state[c] = 2;
                // The Id is remembered, not the index, so the target is looked up afresh at each
                // decision and may have moved to another place in the table.
                bots.target[c] = actors[best_index].Id;
            } else if (s == 1 && player >= 0 && player < 110) {
                // With nobody in sight a side 1 bot turns towards the player, seen or not. It
                // walks at speed 15 when the difference before the turn was at most 20 degrees and
                // the player is more than 100 away, and otherwise stands still.
                const Actor& p = actors[player];
                const int32_t d = PlainTurn(b, p.X, p.Y);
                const int32_t m = WrapAdd(Magnitude(WrapSub(p.X, b.X)), Magnitude(WrapSub(p.Y, b.Y)));
                b.Speed = Magnitude(d) <= 20 && m > 100 ? 15 : 0;
            }
        }
    }
    // This is a second if and not an else, so a bot that has just found a target already turns
    // towards it, and may fire, in the same call.
    if (bots.state[c] == 2 && takes_part) {
        b.FireHeld = 0;
        const int32_t t = find(bots.target[c]);
        // A target that has left the table or changed to a side that is no longer an enemy sends
        // the bot back to searching from the next call; its speed stays as it was.
        if (t < 0 || (s == 1 && actors[t].Side < 8) || (s == 8 && actors[t].Side == 8)) {
            bots.state[c] = 1;
        } else {
            const Actor& target = actors[t];
            // The bot fires only when it faced the target before this turn, since PlainTurn
            // returns the old difference. While it is still turning it stands and holds fire.
            if (PlainTurn(b, target.X, target.Y) == 0) {
                b.Speed = 5;
                b.FireHeld = 1;
            } else {
                b.Speed = 0;
            }
            // Sight is tested after the turn, so the heading and speed set above stay even when a
            // wall takes back the shot.
            if (PlainSightBlocked(b.X, b.Y, target.X, target.Y, last_wall, walls) != 0) {
                bots.state[c] = 1;
                b.FireHeld = 0;
            }
        }
    }
    b.AiState = bots.state[c];
}

// Gives every slot of the module the remembered target 77 and the state Searching,
// and leaves slot 109 current; the plain bots start the same way.
void PrimeBots(PlainBots& plain) {
    std::vector<Actor> actors(110);
    for (int32_t slot = 0; slot < 110; ++slot) {
        for (Actor& a : actors) a = Actor{};
        // The lone enemy sits in slot 0, except when slot 0 is the bot being primed.
        const int32_t enemy = slot == 0 ? 1 : 0;
        actors[slot].Side = kSideHostile;
        actors[slot].Id = 1000;
        actors[enemy].Side = kSidePlayer;
        actors[enemy].Id = 77;
        actors[enemy].X = 5;
        int32_t zero = 0;
        bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
        // There are no walls and the enemy is 5 away, so the decision picks Id 77 and the module
        // remembers it for this slot. The slot is then initialised a second time to bring its
        // state back to 1 with the target kept, which is what the plain side stores below.
        bot_move2(1000, enemy, 109, actors.data(), -1, nullptr, &zero, &actors[slot].AiReserved);
        bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
        plain.state[slot] = 1;
        plain.target[slot] = 77;
    }
    plain.current = 109;
}

// The shot steps of the tick with the plain path tests.
const WeaponType& WeaponOfActor(const Actor& a) {
    // An index outside the table gets a value-initialised weapon in place of a read past the
    // array, so callers can use the Damage without a test of their own.
    static const WeaponType kNone{};
    return a.Weapon < 0 || a.Weapon >= kWeaponTypeCount ? kNone : WeaponTypes[a.Weapon];
}

int32_t Saturate(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

// Cuts a ray end to the world's 0 to 2999 on both axes. The start must be inside the world: then
// an end beyond a border differs from the start on that axis and no divisor is zero. The products
// are 64-bit because a ray can reach billions of units.
void ClipRayEnd(int32_t x0, int32_t y0, int64_t* px, int64_t* py) {
    const int64_t ex = *px, ey = *py;
    const int h = ex < 0 ? 2 : (ex > 2999 ? 1 : 0);
    const int v = ey < 0 ? 2 : (ey > 2999 ? 1 : 0);
    int64_t nx = ex, ny = ey;
    if (v == 1) {
        ny = 2999;
        // From (1000, 2000) to (4000, 5000) the lower border gives nx = 1000 + 3000 * 999 / 3000 =
        // 1999. That is inside, so the end is (1999, 2999) and the right border is not used.
        nx = x0 + (ex - x0) * (2999 - y0) / (ey - y0);
    } else if (v == 2) {
        ny = 0;
        nx = x0 + (ex - x0) * (y0 - 0) / (y0 - ey);
    }
    // The side border takes over when the top or bottom cut is missing or still lies outside. It
    // is worked out from the original end and not from the point already cut, so no rounding is
    // added twice.
    if (h == 1 && (v == 0 || nx > 2999)) {
        nx = 2999;
        ny = y0 - (y0 - ey) * (2999 - x0) / (ex - x0);
    } else if (h == 2 && (v == 0 || nx < 0)) {
        nx = 0;
        ny = y0 - (y0 - ey) * (x0 - 0) / (x0 - ex);
    }
    *px = nx;
    *py = ny;
}

void PlainFireHitscan() {
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actor& a = Actors[i];
        if (!(a.FireHeld == 1 && a.FireCooldown == 0)) {
            // A shooter still cooling down, or one not holding fire, counts down here and loses
            // its flash.
            if (a.FireCooldown >= 1) {
                --a.FireCooldown;
                a.MuzzleFlash = 0;
            }
            continue;
        }
        // With fire held, a bot's 6 drops to 0 over the next six ticks and it shoots again on the
        // seventh; the player, with 1, shoots on every second tick.
        a.FireCooldown = i == PlayerIndex ? 1 : 6;
        a.MuzzleFlash = 1;
        int64_t ex = static_cast<int64_t>(static_cast<double>(a.X) + SinDeg(a.Heading) * a.Range);
        int64_t ey = static_cast<int64_t>(static_cast<double>(a.Y) - CosDeg(a.Heading) * a.Range);
        // ClipRayEnd needs a start inside the world. A shooter outside has its trigger, cooldown
        // and flash cleared, but the ray below is still followed, its end limited only by
        // Saturate.
        if (RegionCode(a.X, a.Y, kWorldRect) == 0) {
            ClipRayEnd(a.X, a.Y, &ex, &ey);
        } else {
            a.FireHeld = 0;
            a.FireCooldown = 0;
            a.MuzzleFlash = 0;
        }
        ShotPath path{a.X, a.Y, Saturate(ex), Saturate(ey)};
        // Walls cut the path first, so the search that follows finds only characters in front of
        // the wall. The shooter's own index is passed as skip, since the ray starts inside its
        // octagon.
        PlainClipPathToWalls(path);
        const int32_t t = PlainFindActorHit(path, i);
        a.RayEndX = path.EndX;
        a.RayEndY = path.EndY;
        if (t >= 0) ApplyDamage(t, WeaponOfActor(a).Damage);
    }
}

void PlainFlyProjectiles() {
    for (int32_t n = 0; n <= LastProjectile; ++n) {
        Projectile& p = Projectiles[n];
        if (p.Life == 0) continue;
        // Life is spent before the flight, so a shot with 1 left still flies this tick, and can
        // hit, before it is swept.
        --p.Life;
        p.EndX = WrapAdd(p.StartX, RoundHalfUp(SinDeg(p.Heading) * p.Speed));
        p.EndY = WrapAdd(p.StartY, FloorToInt32(0.5 - CosDeg(p.Heading) * p.Speed));
        ShotPath path{p.StartX, p.StartY, p.EndX, p.EndY};
        // A wall ends the shot, but the piece of path up to the wall is still searched, so a
        // character standing in front of it is hit in the same tick.
        if (PlainClipPathToWalls(path)) p.Life = 0;
        // Nobody is skipped here, so the character that fired a projectile can be hit by it as
        // well.
        const int32_t t = PlainFindActorHit(path, -1);
        if (t >= 0) {
            const int32_t owner = FindActorById(p.Owner);
            // The damage comes from the weapon the owner holds now. If the owner has left the
            // table the shot does no damage, yet it is used up all the same.
            if (owner >= 0) ApplyDamage(t, WeaponOfActor(Actors[owner]).Damage);
            p.Life = 0;
        }
        // Start and end meet at the point reached, which may be a wall or a character, and the
        // next tick flies on from there.
        p.StartX = p.EndX = path.EndX;
        p.StartY = p.EndY = path.EndY;
    }
}

// The Play tick with the plain tests (the steps that nothing speeds up are the game's).
void PlainTick(PlainBots& bots) {
    if (GameState != Play) return;
    // The order of the steps is part of the result: dead characters go first, shots in flight move
    // and are swept next, then rays are fired, and only then do the bots decide and the characters
    // move. A trigger pulled by a bot in this tick therefore fires its ray in the next one.
    SweepDeadActors();
    PlainFlyProjectiles();
    SweepProjectiles();
    PlainFireHitscan();
    for (int32_t i = 0; i <= LastActor; ++i) {
        if (i == PlayerIndex) continue;
        Actor& bot = Actors[i];
        PlainDecide(bots, bot.Id, PlayerIndex, LastActor, Actors, LastWall, Walls);
        if (WeaponKindOf(i) != kWeaponProjectile) continue;
        // For projectile weapons the trigger becomes a request in the character's slot and is
        // released at once. LaunchProjectiles runs after the moves, at the end of the tick.
        ShotSlots[i].Request = bot.FireHeld == 1 ? 1 : 0;
        if (bot.FireHeld == 1) bot.FireHeld = 0;
    }
    for (int32_t i = 0; i <= LastActor; ++i) {
        Actors[i].CanMove = 1;
        ComputeTentativeMove(i);
        // Each character goes through all of its steps before the next one starts. Of these, only
        // the wall flags come from the plain version; the other steps are shared with the game, so
        // a difference here points at the wall tests.
        ResolveWallFlags(i, PlainWallFlags(i));
        TestActorOverlap(i);
        CommitMove(i);
        TestCheckpoint();
        ClipLookToWorld(i);
    }
    LaunchProjectiles();
}

// The triangle filler storing pixel by pixel, byte by byte.
bool PlainOnScreen(int32_t x, int32_t y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

void PlainStoreIfOnScreen(uint8_t* pixels, int32_t pitch, int32_t x, int32_t y, uint16_t colour) {
    if (PlainOnScreen(x, y)) StorePixel(pixels, pitch, x, y, colour);
}

// Both ends are drawn, after cutting them to the screen. A span lying wholly to one side ends up
// with from_x above to_x and draws nothing.
void PlainFillSpan(uint8_t* pixels, int32_t pitch, int32_t from_x, int32_t to_x, int32_t y, uint16_t colour) {
    if (y < 0 || y >= kScreenHeight) return;
    if (from_x < 0) from_x = 0;
    if (to_x > kScreenWidth - 1) to_x = kScreenWidth - 1;
    for (int32_t x = from_x; x <= to_x; ++x) StorePixel(pixels, pitch, x, y, colour);
}

struct PlainWalker {
    // One side of a triangle walked pixel by pixel: dx and dy are kept as lengths, the signs sit
    // in step_x and step_y, and error decides when the slower axis moves.
    int32_t x, y, step_x, step_y, dx, dy, error;
};

PlainWalker PlainStartWalker(int32_t x, int32_t y, int32_t to_x, int32_t to_y) {
    PlainWalker w{x, y, 1, 1, to_x - x, to_y - y, 0};
    if (w.dx < 0) {
        w.step_x = -1;
        w.dx = -w.dx;
    }
    if (w.dy < 0) {
        w.step_y = -1;
        w.dy = -w.dy;
    }
    return w;
}

// Fills a triangle with one level side from (xa, y0) to (xb, y0) and its tip at (xc, yc), above or
// below. Returns 0 if a corner is off the screen, 2 if a side has no length and 1 otherwise.
int32_t PlainFillFlatTriangle(int32_t xa, int32_t y0, int32_t xc, int32_t yc, int32_t xb, uint16_t colour,
                              uint8_t* pixels, int32_t pitch) {
    if (!PlainOnScreen(xa, y0) || !PlainOnScreen(xc, yc) || !PlainOnScreen(xb, y0)) return 0;
    // The two level corners may come in either order; the walkers are named by which one starts
    // further left.
    PlainWalker l = PlainStartWalker(xa <= xb ? xa : xb, y0, xc, yc);
    PlainWalker r = PlainStartWalker(xa <= xb ? xb : xa, y0, xc, yc);
    if ((l.dx == 0 && l.dy == 0) || (r.dx == 0 && r.dy == 0)) return 2;
    const int32_t dy = l.dy;
    const bool left_x_major = dy < l.dx;
    const bool right_x_major = dy < r.dx;
    // Both sides are at least as tall as wide, so each step is one row and the two walkers share
    // it. With dx = 2 and dy = 4 the error starts at 0 and the x offsets on the five rows are 0,
    // 1, 1, 2, 2.
    if (!left_x_major && !right_x_major) {
        l.error = 2 * l.dx - dy;
        r.error = 2 * r.dx - dy;
        for (int32_t i = 0; i <= dy; ++i) {
            // The edge pixels are stored apart from the span, so the row of the tip, where both
            // walkers meet, still gets its pixel.
            if (l.x < r.x) PlainFillSpan(pixels, pitch, l.x, r.x, l.y, colour);
            PlainStoreIfOnScreen(pixels, pitch, l.x, l.y, colour);
            PlainStoreIfOnScreen(pixels, pitch, r.x, r.y, colour);
            if (l.error >= 0) {
                l.x += l.step_x;
                l.error -= 2 * dy;
            }
            if (r.error >= 0) {
                r.x += r.step_x;
                r.error -= 2 * dy;
            }
            l.error += 2 * l.dx;
            r.error += 2 * r.dx;
            l.y += l.step_y;
            r.y += r.step_y;
        }
    } else if (left_x_major != right_x_major) {
        // One side is wider than tall. It leads, one column per step, and the steep side follows
        // by one row whenever the lead changes row. Both y values change together, so l.y serves
        // as the row of the span.
        PlainWalker& lead = left_x_major ? l : r;
        PlainWalker& follow = left_x_major ? r : l;
        lead.error = 2 * dy - lead.dx;
        follow.error = 2 * follow.dx - dy;
        for (int32_t i = 0; i <= lead.dx; ++i) {
            PlainStoreIfOnScreen(pixels, pitch, lead.x, lead.y, colour);
            // A positive or zero error means that the lead is about to leave its row, so this is
            // the moment to fill the row and move the follower.
            if (lead.error >= 0) {
                PlainStoreIfOnScreen(pixels, pitch, follow.x, follow.y, colour);
                if (l.x < r.x) PlainFillSpan(pixels, pitch, l.x, r.x, l.y, colour);
                if (follow.error >= 0) {
                    follow.x += follow.step_x;
                    follow.error -= 2 * dy;
                }
                lead.error -= 2 * lead.dx;
                lead.y += lead.step_y;
                follow.error += 2 * follow.dx;
                follow.y += follow.step_y;
            }
            lead.error += 2 * dy;
            lead.x += lead.step_x;
        }
    } else {
        // Both sides are wider than tall and take different numbers of columns per row, so each
        // walks on its own until it enters a new row and then waits. Both flags start true, so the
        // first pass fills row y0 before either walker moves.
        int32_t left_count = 0, right_count = 0;
        bool left_new_row = true, right_new_row = true;
        l.error = 2 * dy - l.dx;
        r.error = 2 * dy - r.dx;
        while (left_count <= l.dx && right_count <= r.dx) {
            if (!right_new_row) {
                ++right_count;
                PlainStoreIfOnScreen(pixels, pitch, r.x, r.y, colour);
                if (r.error >= 0) {
                    r.error -= 2 * r.dx;
                    r.y += r.step_y;
                    right_new_row = true;
                }
                r.error += 2 * dy;
                r.x += r.step_x;
            }
            if (!left_new_row) {
                ++left_count;
                PlainStoreIfOnScreen(pixels, pitch, l.x, l.y, colour);
                if (l.error >= 0) {
                    l.error -= 2 * l.dx;
                    l.y += l.step_y;
                    left_new_row = true;
                }
                l.error += 2 * dy;
                l.x += l.step_x;
            }
            if (left_new_row && right_new_row) {
                left_new_row = right_new_row = false;
                // The span is filled only when both walkers stand on the same new row, and its
                // ends are put in order first because nearly equal sides can cross by a pixel.
                PlainFillSpan(pixels, pitch, l.x <= r.x ? l.x : r.x, l.x <= r.x ? r.x : l.x, l.y, colour);
            }
        }
    }
    return 1;
}

int32_t PlainFillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                          uint8_t* pixels, int32_t pitch) {
    if (!PlainOnScreen(x0, y0) || !PlainOnScreen(x1, y1) || !PlainOnScreen(x2, y2)) return 0;
    const int32_t xs[3] = {x0, x1, x2};
    const int32_t ys[3] = {y0, y1, y2};
    int32_t top = 0, bottom = 0;
    // The strict comparisons keep the first corner on a tie, so which corner becomes top, bottom
    // or middle depends on the order in which they are given.
    for (int32_t i = 1; i < 3; ++i) {
        if (ys[i] < ys[top]) top = i;
        if (ys[i] > ys[bottom]) bottom = i;
    }
    if (ys[top] == ys[bottom]) return 0;
    // The three indices add up to 3, so with top 2 and bottom 0 the middle is 1. This holds only
    // when top and bottom differ, which the test above makes sure of.
    const int32_t middle = 3 - top - bottom;
    const int32_t mid_y = ys[middle];
    if (mid_y == ys[top]) {
        PlainFillFlatTriangle(xs[top], mid_y, xs[bottom], ys[bottom], xs[middle], colour, pixels, pitch);
    } else if (mid_y == ys[bottom]) {
        PlainFillFlatTriangle(xs[bottom], mid_y, xs[top], ys[top], xs[middle], colour, pixels, pitch);
    } else {
        const int32_t min_x = std::min({x0, x1, x2});
        const int32_t max_x = std::max({x0, x1, x2});
        int32_t split_x = 0, split_y = 0;
        // A triangle without a level side is split by the row of its middle corner. For (0, 0),
        // (10, 5) and (4, 20) the long side crosses y = 5 at x = 1, which gives two flat triangles
        // on the side from (10, 5) to (1, 5), one up to (0, 0) and one down to (4, 20). If no
        // crossing is reported nothing is drawn, and the result is still 1.
        if (IntersectSegments(min_x, mid_y, max_x, mid_y, xs[top], ys[top], xs[bottom], ys[bottom], &split_x,
                              &split_y) == kSegmentsMeet) {
            if (!PlainOnScreen(split_x, split_y)) return 0;
            PlainFillFlatTriangle(xs[middle], mid_y, xs[top], ys[top], split_x, colour, pixels, pitch);
            PlainFillFlatTriangle(xs[middle], mid_y, xs[bottom], ys[bottom], split_x, colour, pixels, pitch);
        }
    }
    return 1;
}

// The view transform's own steps for every point: angle, float distance, sine, cosine.
void PlainPlaceOnScreen(int32_t x, int32_t y, int32_t heading, int32_t* sx, int32_t* sy) {
    const Actor& player = ViewedPlayer();
    const int32_t dx = WrapSub(x, player.X);
    const int32_t dy = WrapSub(y, player.Y);
    float r = 0.0f;
    ViewAngle(0, 0, dx, dy, heading, &r);
    const double ddx = static_cast<double>(dx);
    const double ddy = static_cast<double>(dy);
    // Rounding the distance to float is one of the steps to be matched; keeping the double would
    // shift some points by a pixel.
    const float distance = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
    // The half added below turns the floor into rounding. If ViewAngle gives 0 for a point 100
    // away, sine is 0 and cosine 1, and the point lands at x = 320 and y = floor(140.5) = 140,
    // straight above the centre.
    const double theta = static_cast<double>(360.0f - r) * kDegToRad;
    *sx = FloorToInt32(std::sin(theta) * static_cast<double>(distance) + 0.5 + 320.0);
    *sy = FloorToInt32(0.5 - std::cos(theta) * static_cast<double>(distance) + 240.0);
}

void PlainWorldToScreen(int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    PlainPlaceOnScreen(x, y, ViewedPlayer().Heading, sx, sy);
}

void PlainDrawWorldLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t heading, uint16_t colour) {
    int32_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    PlainPlaceOnScreen(x1, y1, heading, &sx1, &sy1);
    PlainPlaceOnScreen(x2, y2, heading, &sx2, &sy2);
    DrawClippedLine(sx1, sy1, sx2, sy2, ScreenRect, colour, video_buffer, kFramePitch);
}

void PlainDrawProjectiles() {
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        const Projectile& shot = Projectiles[p];
        // A used-up shot can still be in the table when a frame is drawn, and it leaves no mark.
        if (shot.Life == 0) continue;
        int32_t sx = 0, sy = 0;
        PlainWorldToScreen(shot.StartX, shot.StartY, &sx, &sy);
        FillRect(WrapSub(sx, 1), WrapAdd(sx, 1), WrapSub(sy, 1), WrapAdd(sy, 1), ProjectileColour, video_buffer,
                 kFramePitch);
    }
}

// The play frame with every point placed for every line and every wall seed taken
// through every step.
void PlainDrawCharacter(int32_t j) {
    const Actor& a = Actors[j];
    // Any other side sets no colour and takes over the pen of the previous character or wall
    // piece. This makes the pen part of what the two frames must agree on.
    if (a.Side == kSideHostile) PenColour = SideOneColour;
    else if (a.Side == kSidePlayer) PenColour = SideEightColour;
    auto line = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
        PlainDrawWorldLine(x1, y1, x2, y2, ViewedPlayer().Heading, colour);
    };
    const PlainOctagon o = OctagonAt(a.X, a.Y, a.Radius, a.Diagonal);
    for (int k = 0; k < 8; ++k) line(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], PenColour);
    line(a.X, a.Y, WrapAdd(a.X, a.LookX), WrapAdd(a.Y, a.LookY), LookColour);
    if (a.MuzzleFlash != 0) line(a.X, a.Y, a.RayEndX, a.RayEndY, RayColour);
    if (a.Hp < 100 && GameFont != nullptr) {
        int32_t sx = 0, sy = 0;
        PlainWorldToScreen(a.X, a.Y, &sx, &sy);
        // Centres within 8 pixels of the border get no label, so its starting corner is at least 1
        // pixel inside the frame at the left and top.
        if (8 < sx && sx < 632 && 8 < sy && sy < 472) {
            char label[16];
            std::snprintf(label, sizeof label, "%d", a.Hp);
            // The buffer is passed as 16-bit pixels here, so the pitch must be the one counted in
            // pixels; the line and rectangle calls take bytes and kFramePitch.
            GameFont->DrawString(sx - 8, sy - 8, label, TextColour, reinterpret_cast<uint16_t*>(video_buffer),
                                 kFramePitchPixels);
        }
    }
}

void PlainBuildWall(const Wall& w) {
    // Corners go round the wall from left-top to right-top, right-bottom and left-bottom. Another
    // order would give other triangles, since BuildWallTrianglesFromScreen knows the corners only
    // by their position in the arrays.
    int32_t x[4], y[4];
    PlainWorldToScreen(w.Left, w.Top, &x[0], &y[0]);
    PlainWorldToScreen(w.Right, w.Top, &x[1], &y[1]);
    PlainWorldToScreen(w.Right, w.Bottom, &x[2], &y[2]);
    PlainWorldToScreen(w.Left, w.Bottom, &x[3], &y[3]);
    BuildWallTrianglesFromScreen(x, y);
}

void PlainDrawPlayScreen() {
    // The pen is set even though the two lines get their colour as an argument: with no wall
    // pieces to draw, this is the colour that a character of neither side inherits.
    PenColour = MarkColour;
    const int32_t heading = ViewedPlayer().Heading;
    PlainDrawWorldLine(0, 0, 639, 0, heading, MarkColour);
    PlainDrawWorldLine(0, 0, 0, 479, heading, MarkColour);
    for (int32_t i = 0; i <= LastWall && i < kWallCapacity; ++i) {
        PlainBuildWall(Walls[i]);
        // Each wall's pieces are drawn before the next wall is built into the same list. Later
        // walls cover earlier ones, and the list left at the end belongs to the last wall.
        for (int32_t k = 0; k <= LastWallTriangle; ++k) {
            const WallTriangle& t = WallTriangleList[k];
            if (t.Ready == 0) continue;
            // The wall of the first door is told apart by its index alone and takes the mark
            // colour. Setting the pen inside the loop means that a wall without ready pieces
            // leaves it unchanged.
            PenColour = i == Doors[0].WallA ? MarkColour : WallColour;
            PlainFillTriangle(t.V[0].X, t.V[0].Y, t.V[1].X, t.V[1].Y, t.V[2].X, t.V[2].Y, PenColour, video_buffer,
                         kFramePitch);
        }
    }
    for (int32_t j = 0; j <= LastActor && j < kActorCapacity; ++j) PlainDrawCharacter(j);
    PlainDrawProjectiles();
    if (Checkpoints[CurrentCheckpoint].Active != 0) {
        const CheckpointRect& c = CurrentCheckpointRect;
        PlainDrawWorldLine(c.Left, c.Top, c.Right, c.Top, heading, CheckpointColour);
        PlainDrawWorldLine(c.Left, c.Bottom, c.Right, c.Bottom, heading, CheckpointColour);
        PlainDrawWorldLine(c.Left, c.Bottom, c.Left, c.Top, heading, CheckpointColour);
        PlainDrawWorldLine(c.Right, c.Bottom, c.Right, c.Top, heading, CheckpointColour);
    }
}

// ---------------------------------------------------------------------------------
// The whole world, to run the same tick twice from the same start.

struct WorldState {
    Actor actors[kActorCapacity];
    Wall walls[kWallCapacity];
    Door doors[kDoorCapacity];
    Checkpoint checkpoints[kCheckpointCapacity];
    KillList kill_lists[kKillListCapacity];
    WeaponType weapons[kWeaponTypeCount];
    Projectile projectiles[kProjectileCapacity];
    ShotSlot slots[kShotSlotCapacity];
    char message[kMessageLineBytes];
    CheckpointRect checkpoint_rect;
    // Save and Load agree on these counters by position only. A new one needs the same place in
    // both and a larger size here.
    int32_t numbers[14];
};

void Save(WorldState& s) {
    // Whole tables are copied as bytes, unused entries included, so a stray write past the last
    // used entry is carried along and can be seen by Difference. The bot module's own memory is
    // not part of this state.
    std::memcpy(s.actors, Actors, sizeof Actors);
    std::memcpy(s.walls, Walls, sizeof Walls);
    std::memcpy(s.doors, Doors, sizeof Doors);
    std::memcpy(s.checkpoints, Checkpoints, sizeof Checkpoints);
    std::memcpy(s.kill_lists, KillLists, sizeof KillLists);
    std::memcpy(s.weapons, WeaponTypes, sizeof WeaponTypes);
    std::memcpy(s.projectiles, Projectiles, sizeof Projectiles);
    std::memcpy(s.slots, ShotSlots, sizeof ShotSlots);
    std::memcpy(s.message, MessageLine, sizeof MessageLine);
    s.checkpoint_rect = CurrentCheckpointRect;
    const int32_t numbers[14] = {LastActor,      PlayerIndex,  LastWall,    DoorCount, LastProjectile,
                                 CurrentCheckpoint, CurrentKillList, GameState, ResumeState, MoveKeys,
                                 DebugMode,      Buttons[kContinueButton].Disabled, LastKillList, LastCheckpoint};
    std::memcpy(s.numbers, numbers, sizeof numbers);
}

void Load(const WorldState& s) {
    std::memcpy(Actors, s.actors, sizeof Actors);
    std::memcpy(Walls, s.walls, sizeof Walls);
    std::memcpy(Doors, s.doors, sizeof Doors);
    std::memcpy(Checkpoints, s.checkpoints, sizeof Checkpoints);
    std::memcpy(KillLists, s.kill_lists, sizeof KillLists);
    std::memcpy(WeaponTypes, s.weapons, sizeof WeaponTypes);
    std::memcpy(Projectiles, s.projectiles, sizeof Projectiles);
    std::memcpy(ShotSlots, s.slots, sizeof ShotSlots);
    std::memcpy(MessageLine, s.message, sizeof MessageLine);
    CurrentCheckpointRect = s.checkpoint_rect;
    LastActor = s.numbers[0];
    PlayerIndex = s.numbers[1];
    LastWall = s.numbers[2];
    DoorCount = s.numbers[3];
    LastProjectile = s.numbers[4];
    CurrentCheckpoint = s.numbers[5];
    CurrentKillList = s.numbers[6];
    GameState = s.numbers[7];
    ResumeState = s.numbers[8];
    MoveKeys = s.numbers[9];
    DebugMode = s.numbers[10];
    Buttons[kContinueButton].Disabled = s.numbers[11];
    LastKillList = s.numbers[12];
    LastCheckpoint = s.numbers[13];
}

// The first difference between two worlds, or "" when they are identical.
std::string Difference(const WorldState& a, const WorldState& b) {
    for (int32_t j = 0; j < kActorCapacity; ++j) {
        if (std::memcmp(&a.actors[j], &b.actors[j], sizeof(Actor)) == 0) continue;
        const auto* wa = reinterpret_cast<const int32_t*>(&a.actors[j]);
        const auto* wb = reinterpret_cast<const int32_t*>(&b.actors[j]);
        // Names the first 32-bit word that differs, which points to the field by its offset. The
        // 52 has to go with the size of Actor and must grow with it.
        for (int k = 0; k < 52; ++k)
            if (wa[k] != wb[k])
                return "actor " + std::to_string(j) + " word " + std::to_string(k) + ": " + std::to_string(wa[k]) +
                       " vs " + std::to_string(wb[k]);
    }
    if (std::memcmp(a.projectiles, b.projectiles, sizeof a.projectiles) != 0) return "projectile table";
    if (std::memcmp(a.slots, b.slots, sizeof a.slots) != 0) return "shot slots";
    if (std::memcmp(a.walls, b.walls, sizeof a.walls) != 0) return "wall table";
    if (std::memcmp(a.numbers, b.numbers, sizeof a.numbers) != 0) return "counters or game state";
    if (std::memcmp(a.kill_lists, b.kill_lists, sizeof a.kill_lists) != 0) return "kill lists";
    if (std::memcmp(a.checkpoints, b.checkpoints, sizeof a.checkpoints) != 0) return "checkpoints";
    if (std::memcmp(&a.checkpoint_rect, &b.checkpoint_rect, sizeof a.checkpoint_rect) != 0) return "checkpoint box";
    if (std::memcmp(a.message, b.message, sizeof a.message) != 0) return "message line";
    return "";
}

class EquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        ResetGameState();
        WideWorld = false;
    }
    void TearDown() override {
        // Tests point video_buffer at vectors of their own, which are gone by the time this runs,
        // so the pointer must not be left for the next test.
        video_buffer = nullptr;
        ResetWorld();
        ResetWeapons();
        ResetGameState();
    }
};

// ---------------------------------------------------------------------------------

TEST_F(EquivalenceTest, WallTouchesAndWallFlags) {
    Random r(0x5EED0001);
    int32_t touched = 0;
    int32_t clear = 0;
    for (int32_t world = 0; world < 300; ++world) {
        // Every fourth world is a wide one. The flag has to be set before FillRandomWorld, which
        // draws the coordinates.
        WideWorld = world % 4 == 3;
        FillRandomWorld(r, r.Range(-1, 40), r.Range(0, 12));
        for (int32_t i = 0; i <= LastActor; ++i) {
            Actor& a = Actors[i];
            // Tentative moves mostly short, onto or near walls, sometimes far, and some
            // that bring an octagon vertex onto a wall's edge line or just short of it.
            if (LastWall >= 0 && r.Percent(30)) {
                const Wall& w = Walls[r.Range(0, LastWall)];
                const int32_t k = r.Range(0, 7);
                const int32_t vx[8] = {0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal, -a.Radius, -a.Diagonal};
                const int32_t vy[8] = {-a.Radius, -a.Diagonal, 0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal};
                const int32_t on_x = r.Percent(50) ? w.Left : w.Right;
                const int32_t on_y = r.Percent(50) ? w.Top : w.Bottom;
                // A place within 2 units of the wall's left end or of its middle, so that corners
                // and plain stretches of an edge are both tried.
                const int32_t along_x =
                    WrapAdd(w.Left, r.Range(-2, 2) + (r.Percent(50) ? 0 : WrapSub(w.Right, w.Left) / 2));
                const int32_t along_y =
                    WrapAdd(w.Top, r.Range(-2, 2) + (r.Percent(50) ? 0 : WrapSub(w.Bottom, w.Top) / 2));
                const bool horizontal = r.Percent(50);
                // Subtracting the vertex offset puts vertex k on the chosen spot. For the bottom
                // vertex of radius 10 and a top edge at y = 200, NextY is 190 and the vertex lies
                // on 200; the last draw then moves it by at most one unit.
                a.NextX = WrapAdd(WrapSub(horizontal ? along_x : on_x, vx[k]), r.Range(-1, 1));
                a.NextY = WrapAdd(WrapSub(horizontal ? on_y : along_y, vy[k]), r.Range(-1, 1));
                // The present place is near the tentative one, so the two single-axis tests of the
                // wall flags, which mix old and new coordinates, land near the same wall.
                a.X = WrapAdd(a.NextX, r.Range(-15, 15));
                a.Y = WrapAdd(a.NextY, r.Range(-15, 15));
            } else if (r.Percent(50)) {
                GrazingPoint(r, &a.NextX, &a.NextY);
            } else {
                a.NextX = WrapAdd(a.X, r.Percent(90) ? r.Range(-15, 15) : r.Any());
                a.NextY = WrapAdd(a.Y, r.Percent(90) ? r.Range(-15, 15) : r.Any());
            }
            const PlainOctagon plain = OctagonAt(a.NextX, a.NextY, a.Radius, a.Diagonal);
            const bool expected = PlainTouchesWalls(plain);
            ASSERT_EQ(OctagonTouchesWalls(MakeOctagon(a.NextX, a.NextY, a.Radius, a.Diagonal)), expected)
                << "world " << world << " actor " << i;
            (expected ? touched : clear) += 1;
            // WallFlags reads the character from the table, so the single-axis bits and the effect
            // of the heading are compared here on top of the bare touch test.
            ASSERT_EQ(WallFlags(i), PlainWallFlags(i)) << "world " << world << " actor " << i;
        }
    }
    WideWorld = false;
    // The worlds must show both outcomes often, or the comparison proves little.
    EXPECT_GT(touched, 300);
    EXPECT_GT(clear, 300);
}

TEST_F(EquivalenceTest, ShotPathsAgainstWallsAndCharacters) {
    Random r(0x5EED0002);
    int32_t cut = 0;
    int32_t hit = 0;
    // One object serves all 200 worlds, so this also checks that TakeShotWalls leaves nothing of
    // the previous walls behind. It has to be called again after each FillRandomWorld.
    const auto taken = std::make_unique<ShotWalls>();
    for (int32_t world = 0; world < 200; ++world) {
        WideWorld = world % 4 == 3;
        FillRandomWorld(r, r.Range(-1, 40), r.Range(0, 15));
        TakeShotWalls(*taken);
        for (int32_t n = 0; n < 20; ++n) {
            const ShotPath path = RandomPath(r);
            // The clip functions shorten the path they are given, so each gets its own copy of the
            // same start.
            ShotPath expected = path;
            const bool expected_cut = PlainClipPathToWalls(expected);
            ShotPath fast = path;
            ASSERT_EQ(ClipPathToWalls(fast), expected_cut) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&fast, &expected, sizeof fast), 0) << "world " << world << " path " << n;
            ShotPath prepared = path;
            ASSERT_EQ(ClipPathToShotWalls(prepared, *taken), expected_cut) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&prepared, &expected, sizeof prepared), 0) << "world " << world << " path " << n;
            cut += expected_cut ? 1 : 0;

            // Half of the searches leave nobody out, as for projectiles, and half leave out one
            // character, as for rays.
            const int32_t skip = r.Percent(50) ? -1 : r.Range(0, LastActor);
            // The search starts from the uncut path, so characters are tested on their own and a
            // difference in the wall cut cannot spread into this result.
            ShotPath plain_hit = path;
            const int32_t expected_hit = PlainFindActorHit(plain_hit, skip);
            ShotPath fast_hit = path;
            ASSERT_EQ(FindActorHit(fast_hit, skip), expected_hit) << "world " << world << " path " << n;
            ASSERT_EQ(std::memcmp(&fast_hit, &plain_hit, sizeof fast_hit), 0) << "world " << world << " path " << n;
            hit += expected_hit >= 0 ? 1 : 0;
        }
    }
    WideWorld = false;
    EXPECT_GT(cut, 300);
    EXPECT_GT(hit, 300);
}

TEST_F(EquivalenceTest, BotDecisions) {
    Random r(0x5EED0003);
    PlainBots plain;
    // The module remembers targets from one world to the next, so both sides must begin with the
    // same memory before any decision is compared.
    PrimeBots(plain);
    std::vector<Actor> fast(kActorCapacity);
    std::vector<Actor> slow(kActorCapacity);
    int32_t engaged = 0;
    for (int32_t world = 0; world < 150; ++world) {
        WideWorld = world % 4 == 3;
        // Some tables full of walls, so that the sight tests' tree of boxes is deep.
        FillRandomWorld(r, world % 5 == 4 ? r.Range(300, kWallCapacity - 1) : r.Range(-1, 40), r.Range(1, 20));
        // Many characters on or next to wall corners: sight lines along edges and
        // past corners.
        for (int32_t j = 0; j <= LastActor; ++j)
            if (r.Percent(50)) GrazingPoint(r, &Actors[j].X, &Actors[j].Y);
        for (int32_t slot = 0; slot <= LastActor; ++slot) {
            // Initialising a slot brings back the searching state but keeps the remembered target,
            // so the plain side sets only the state.
            bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
            plain.state[slot] = 1;
        }
        // Both versions write headings, speeds and triggers into the table they are given, so each
        // works on a copy while the walls are shared.
        std::memcpy(fast.data(), Actors, sizeof Actors);
        std::memcpy(slow.data(), Actors, sizeof Actors);
        // A few rounds, the characters wandering a little in between, so that bots
        // engage, keep or lose their targets.
        for (int32_t round = 0; round < 3; ++round) {
            for (int32_t i = 0; i <= LastActor; ++i) {
                if (i == PlayerIndex) continue;
                int32_t zero = 0;
                bot_move2(fast[i].Id, PlayerIndex, LastActor, fast.data(), LastWall, Walls, &zero,
                          &fast[i].AiReserved);
                PlainDecide(plain, slow[i].Id, PlayerIndex, LastActor, slow.data(), LastWall, Walls);
                // Compared after each decision and not once per round, because later bots read the
                // positions and sides in the same table and a first difference would be buried.
                ASSERT_EQ(std::memcmp(&fast[i], &slow[i], sizeof(Actor)), 0)
                    << "world " << world << " round " << round << " bot " << i << ": heading " << fast[i].Heading
                    << " vs " << slow[i].Heading << ", speed " << fast[i].Speed << " vs " << slow[i].Speed
                    << ", fire " << fast[i].FireHeld << " vs " << slow[i].FireHeld << ", state " << fast[i].AiState
                    << " vs " << slow[i].AiState << ", target " << fast[i].AiTarget << " vs " << slow[i].AiTarget;
                engaged += slow[i].AiState == 2 ? 1 : 0;
            }
            for (int32_t i = 0; i <= LastActor; ++i) {
                const int32_t dx = r.Range(-30, 30);
                const int32_t dy = r.Range(-30, 30);
                // The same step goes to both tables, so they stay equal and any later difference
                // comes from a decision.
                fast[i].X = slow[i].X = WrapAdd(slow[i].X, dx);
                fast[i].Y = slow[i].Y = WrapAdd(slow[i].Y, dy);
            }
            // The module lays the walls out once for as long as the table stays the same:
            // a wall moved in place, one more or one less must be seen at the next decision.
            if (LastWall >= 0 && r.Percent(50)) {
                Wall& w = Walls[r.Range(0, LastWall)];
                const int32_t shift = r.Range(-40, 40);
                if (r.Percent(50)) {
                    w.Left = WrapAdd(w.Left, shift);
                    w.Right = WrapAdd(w.Right, shift);
                } else {
                    w.Top = WrapAdd(w.Top, shift);
                }
            }
            // The count may go up or down by one within -1 and the capacity less 2. Going up
            // brings in whatever wall already lies in the next slot, with no change to the table
            // itself.
            if (r.Percent(20)) LastWall = std::max(-1, std::min(LastWall + r.Range(-1, 1), kWallCapacity - 2));
        }
    }
    WideWorld = false;
    EXPECT_GT(engaged, 300);
}

// A checkpoint script for the tick: doors, teleports, side and weapon changes.
std::string RandomScript(Random& r) {
    // Strings together door, teleport, side, weapon and message fields with fixed digit counts.
    // Ids run from 7 to 43 in steps of 3, as FillRandomWorld gives them, so in small worlds some
    // name nobody.
    std::string script;
    char field[48];
    // Fields are added until there are 36 characters. The longest field has 11, so the script ends
    // at 46 at most and the cut to 50 below does not split a field.
    while (script.size() < 36) {
        switch (r.Range(0, 4)) {
            case 0: std::snprintf(field, sizeof field, "d%02d", r.Range(0, 2)); break;
            case 1:
                std::snprintf(field, sizeof field, "t%02d%04d%04d", 3 * r.Range(0, 12) + 7, r.Range(0, 2999),
                              r.Range(0, 2999));
                break;
            case 2:
                std::snprintf(field, sizeof field, "c%02d%02d", 3 * r.Range(0, 12) + 7, r.Percent(50) ? 1 : 8);
                break;
            case 3:
                std::snprintf(field, sizeof field, "w%02d%02d", 3 * r.Range(0, 12) + 7, r.Range(0, 7));
                break;
            default:
                std::snprintf(field, sizeof field, "m%dm", r.Range(0, 999));
                break;
        }
        script += field;
    }
    return script.substr(0, 50);
}

TEST_F(EquivalenceTest, WholeTicks) {
    Random r(0x5EED0004);
    PlainBots plain;
    PrimeBots(plain);
    WorldState start;
    WorldState fast;
    WorldState slow;
    int32_t moved = 0;
    int32_t damaged = 0;
    for (int32_t world = 0; world < 120; ++world) {
        // A smaller world than the other tests: characters close enough to meet
        // walls, shots and each other.
        FillRandomWorld(r, r.Range(0, 30), r.Range(1, 12));
        for (int32_t j = 0; j <= LastActor; ++j) {
            Actor& a = Actors[j];
            if (r.Percent(80)) {
                a.X = r.Range(800, 1400);
                a.Y = r.Range(800, 1400);
            }
            a.Speed = r.Percent(70) ? 15 : r.Range(0, 60);
            a.Weapon = r.Range(0, 8);
            // One range in ten is any 32-bit number, negative ones included, which sends the ray
            // end far outside the world and exercises the 64-bit clipping.
            a.Range = r.Percent(10) ? r.Any() : r.Range(0, 2000);
            a.FireHeld = r.Range(0, 1);
            a.FireCooldown = r.Range(0, 2);
            ShotSlots[j] = ShotSlot{r.Range(0, 1), r.Range(0, 1)};
        }
        // The spares past the last wall are placed as well, because the doors below refer to them
        // and a door script may bring them into play.
        for (int32_t w = 0; w <= LastWall + 4; ++w) {
            if (r.Percent(70)) {
                const int32_t left = r.Range(700, 1500);
                const int32_t top = r.Range(700, 1500);
                Walls[w] = Wall{left, top, left + r.Range(0, 120), top + r.Range(0, 120)};
            }
        }
        for (int32_t k = 0; k < kWeaponTypeCount; ++k)
            WeaponTypes[k] = WeaponType{r.Range(0, 3), 0, r.Range(0, 1500), r.Range(0, 40), {}};
        LastProjectile = r.Range(-1, 30);
        for (int32_t p = 0; p <= LastProjectile; ++p) {
            int32_t x = 0, y = 0;
            GrazingPoint(r, &x, &y);
            // The owner Ids go up to 49, while characters end at 43 or earlier, so some shots have
            // no owner and take the branch without damage.
            Projectiles[p] = Projectile{x, y, x, y, r.Range(0, 359), 20, r.Range(0, 20), 3 * r.Range(0, 14) + 7};
        }
        DoorCount = 3;
        for (int32_t d = 0; d < DoorCount; ++d) Doors[d] = Door{r.Range(0, LastWall), LastWall + 1 + d};
        LastCheckpoint = 1;
        const Actor& player = Actors[PlayerIndex];
        Checkpoints[1] = Checkpoint{};
        // The box is laid around the player's position, so in most worlds an active checkpoint is
        // reached and its script runs within the tick.
        Checkpoints[1].Left = WrapSub(player.X, r.Range(0, 200));
        Checkpoints[1].Top = WrapSub(player.Y, r.Range(0, 200));
        Checkpoints[1].Right = WrapAdd(player.X, r.Range(0, 200));
        Checkpoints[1].Bottom = WrapAdd(player.Y, r.Range(0, 200));
        Checkpoints[1].Active = r.Percent(80) ? 1 : 0;
        const std::string checkpoint_script = RandomScript(r);
        std::memcpy(Checkpoints[1].Script, checkpoint_script.c_str(), checkpoint_script.size() + 1);
        SelectCheckpoint(1);
        LastKillList = 0;
        KillLists[0].Active = 1;
        KillLists[0].Count = 3;
        // The members are stored in 8 bits; the largest Id drawn is 3 * 12 + 7 = 43, which fits.
        for (int32_t e = 0; e < 3; ++e) KillLists[0].Members[e] = static_cast<int8_t>(3 * r.Range(0, 12) + 7);
        std::strcpy(KillLists[0].Script, "d01d02");
        GameState = Play;
        MoveKeys = r.Range(0, 15);
        DebugMode = r.Percent(20) ? 1 : 0;
        for (int32_t slot = 0; slot <= LastActor; ++slot) {
            bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
            plain.state[slot] = 1;
        }
        // The plain bots get a working copy for this world, and it is stored back after the last
        // tick so that the targets carry over as they do in the module.
        PlainBots slow_bots = plain;

        Save(start);
        fast = start;
        slow = start;
        // Two worlds take turns in the same globals: each is loaded, run for one tick and saved
        // again. Both go on from their own result, so small differences would add up over the four
        // ticks. Only the fast tick reaches the bot module, whose memory stays outside the saved
        // state.
        for (int32_t tick = 0; tick < 4; ++tick) {
            const uint32_t seed = r.Next();
            Load(fast);
            // Both runs get the same seed just before the tick, so a step that draws a different
            // number of random values, or draws them in another order, shows up as a difference.
            SeedRandom(seed);
            SimulationTickLocked();
            Save(fast);
            Load(slow);
            SeedRandom(seed);
            PlainTick(slow_bots);
            Save(slow);
            const std::string difference = Difference(fast, slow);
            ASSERT_EQ(difference, "") << "world " << world << " tick " << tick;
        }
        for (int32_t j = 0; j < kActorCapacity; ++j) {
            moved += fast.actors[j].X != start.actors[j].X ? 1 : 0;
            damaged += fast.actors[j].Hp != start.actors[j].Hp ? 1 : 0;
        }
        plain = slow_bots;
    }
    // These floors make sure that characters do move and get hurt; identical worlds in which
    // nothing happens would prove little.
    EXPECT_GT(moved, 100);
    EXPECT_GT(damaged, 20);
}

TEST_F(EquivalenceTest, WallPiecesAtEveryViewOfRandomWalls) {
    Random r(0x5EED0005);
    WallTriangle expected[kWallTriangleCapacity];
    int32_t beyond = 0;
    for (int32_t n = 0; n < 4000; ++n) {
        LastActor = 0;
        PlayerIndex = 0;
        Actors[0].X = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
        Actors[0].Y = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
        Actors[0].Heading = r.Percent(90) ? r.Range(0, 359) : r.Range(-2000, 2000);
        // Walls all around the view, many off the screen on one side, some huge, and
        // (with the view on an axis) some with corners exactly on the screen's border.
        Wall w = RandomWall(r);
        if (r.Percent(25)) {
            // At a multiple of 90 degrees the view only swaps or mirrors the axes, so an offset of
            // 320 or 240 from the player falls on the screen's border, or next to it, with no
            // slanting in between.
            Actors[0].Heading = 90 * r.Range(0, 3);
            const int32_t borders[] = {-322, -321, -320, -319, -241, -240, -239, 239, 240, 241, 319, 320, 321};
            // The list has 13 offsets. At least a third of the draws use one unchanged, because
            // the factor is 0; the others move off it by up to 40.
            auto border = [&]() { return borders[r.Range(0, 12)] + r.Range(-1, 1) * r.Range(0, 40); };
            w = Wall{WrapAdd(Actors[0].X, border()), WrapAdd(Actors[0].Y, border()), WrapAdd(Actors[0].X, border()),
                     WrapAdd(Actors[0].Y, border())};
        } else if (r.Percent(70)) {
            const int32_t left = WrapAdd(Actors[0].X, r.Range(-1500, 1500));
            const int32_t top = WrapAdd(Actors[0].Y, r.Range(-1500, 1500));
            w = Wall{left, top, WrapAdd(left, r.Range(-50, 400)), WrapAdd(top, r.Range(-50, 400))};
        }
        PlainBuildWall(w);
        const int32_t expected_last = LastWallTriangle;
        std::memcpy(expected, WallTriangleList, sizeof expected);
        // Both builds write to the same list, so the plain pieces are overwritten with a filler
        // first. Without this, a record that the fast build failed to write would still hold the
        // right answer.
        std::memset(WallTriangleList, 0x5A, sizeof WallTriangleList);
        BuildWallTriangles(w);
        ASSERT_EQ(LastWallTriangle, expected_last) << "case " << n;
        for (int32_t k = 0; k <= expected_last; ++k)
            ASSERT_EQ(std::memcmp(&WallTriangleList[k], &expected[k], sizeof(WallTriangle)), 0)
                << "case " << n << " record " << k;
        // How often the fast build had a seed to pass over.
        int32_t x[4], y[4];
        WorldToScreen(w.Left, w.Top, &x[0], &y[0]);
        WorldToScreen(w.Right, w.Top, &x[1], &y[1]);
        WorldToScreen(w.Right, w.Bottom, &x[2], &y[2]);
        WorldToScreen(w.Left, w.Bottom, &x[3], &y[3]);
        // A wall counts when all four corners lie beyond the same border. Corners spread over
        // different sides do not count, since such a wall may still cover part of the screen.
        bool left = true, right = true, above = true, below = true;
        for (int k = 0; k < 4; ++k) {
            left = left && x[k] < 0;
            right = right && x[k] > 639;
            above = above && y[k] < 0;
            below = below && y[k] > 479;
        }
        beyond += (left || right || above || below) ? 1 : 0;
    }
    EXPECT_GT(beyond, 1000);
}

// A triangle corner: anywhere on the screen, on its border rows and columns, a unit
// off it, or near another corner (thin and x-major triangles).
int32_t TriangleCoordinate(Random& r, int32_t size, int32_t near) {
    const int32_t kind = r.Range(0, 9);
    if (kind < 4) return r.Range(0, size - 1);
    if (kind < 6) return r.Percent(50) ? r.Range(0, 2) : r.Range(size - 3, size - 1);
    // One unit off the screen on either side, where the fillers must refuse the whole triangle and
    // not clip it.
    if (kind == 6) return r.Percent(50) ? -1 : size;
    // The product reaches 48 either way and is often 0, so corners tend to share a row or column
    // or lie close together.
    return near + r.Range(-6, 6) * r.Range(0, 8);
}

TEST_F(EquivalenceTest, TrianglesPixelForPixel) {
    Random r(0x5EED0007);
    // The game's pitch, and an odd one over a base that is not even 2-aligned.
    const int32_t pitches[] = {kFramePitch, 1283};
    for (const int32_t pitch : pitches) {
        // The comparison covers the bytes between rows and the 64 after the last one too, so a
        // filler that writes wider stores than it should is caught there.
        const std::size_t bytes = static_cast<std::size_t>(pitch) * kScreenHeight + 64;
        std::vector<uint8_t> fast(bytes);
        std::vector<uint8_t> slow(bytes);
        const int32_t base = pitch == kFramePitch ? 0 : 1;
        for (int32_t scene = 0; scene < 300; ++scene) {
            const uint8_t background = static_cast<uint8_t>(r.Next());
            std::fill(fast.begin(), fast.end(), background);
            std::fill(slow.begin(), slow.end(), background);
            // The 30 triangles pile up in one frame before it is compared, so the second and later
            // ones are drawn over mixed colours. The return values are checked one by one.
            for (int32_t n = 0; n < 30; ++n) {
                int32_t x[3], y[3];
                x[0] = TriangleCoordinate(r, kScreenWidth, 320);
                y[0] = TriangleCoordinate(r, kScreenHeight, 240);
                for (int k = 1; k < 3; ++k) {
                    x[k] = TriangleCoordinate(r, kScreenWidth, x[k - 1]);
                    // Now and then a corner takes the row of an earlier one, which gives level
                    // sides, or all three corners on one row.
                    y[k] = r.Percent(15) ? y[r.Range(0, k - 1)] : TriangleCoordinate(r, kScreenHeight, y[k - 1]);
                }
                const uint16_t colour = static_cast<uint16_t>(r.Next());
                // The flat filler is also called directly, with corners that FillTriangle would
                // not pass it, such as a tip on the same row as the level side.
                if (r.Percent(20)) {
                    const int32_t got =
                        FillFlatTriangle(x[0], y[0], x[1], y[1], x[2], colour, fast.data() + base, pitch);
                    const int32_t want =
                        PlainFillFlatTriangle(x[0], y[0], x[1], y[1], x[2], colour, slow.data() + base, pitch);
                    ASSERT_EQ(got, want) << "scene " << scene << " flat " << n;
                } else {
                    const int32_t got =
                        FillTriangle(x[0], y[0], x[1], y[1], x[2], y[2], colour, fast.data() + base, pitch);
                    const int32_t want =
                        PlainFillTriangle(x[0], y[0], x[1], y[1], x[2], y[2], colour, slow.data() + base, pitch);
                    ASSERT_EQ(got, want) << "scene " << scene << " triangle " << n;
                }
            }
            ASSERT_TRUE(fast == slow) << "pitch " << pitch << " scene " << scene;
        }
    }
}

TEST_F(EquivalenceTest, ViewTransformOfAMillionPoints) {
    Random r(0x5EED0008);
    LastActor = 0;
    PlayerIndex = 0;
    int32_t near_boundary = 0;
    for (int32_t n = 0; n < 1000000; ++n) {
        // The view changes once per 1000 points, so a fast path that keeps the sine and cosine of
        // a heading is tested both when it can reuse them and when it must renew them.
        if (n % 1000 == 0) {
            Actors[0].X = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
            Actors[0].Y = r.Percent(90) ? r.Range(0, 2999) : Coordinate(r);
            const int32_t kind = r.Range(0, 9);
            Actors[0].Heading = kind < 7 ? r.Range(0, 359) : (kind < 8 ? 45 * r.Range(0, 7) : r.Range(-800, 800));
        }
        // Six in ten points lie around the screen; the others reach 5000 or 3,000,000 units away,
        // where the float distance can no longer hold every step.
        const int32_t spread = r.Percent(60) ? 500 : (r.Percent(80) ? 5000 : 3000000);
        int32_t x = WrapAdd(Actors[0].X, r.Range(-spread, spread));
        int32_t y = WrapAdd(Actors[0].Y, r.Range(-spread, spread));
        if (r.Percent(1)) x = r.Any();
        if (r.Percent(1)) y = r.Any();
        int32_t fast_x = 0, fast_y = 0, plain_x = 0, plain_y = 0;
        WorldToScreen(x, y, &fast_x, &fast_y);
        PlainWorldToScreen(x, y, &plain_x, &plain_y);
        ASSERT_EQ(fast_x, plain_x) << "point " << n << " at " << x << "," << y;
        ASSERT_EQ(fast_y, plain_y) << "point " << n << " at " << x << "," << y;
        // How many points a slightly different rotation would round the other way.
        const double h = Actors[0].Heading * kDegToRad;
        const double dx = static_cast<double>(WrapSub(x, Actors[0].X));
        const double dy = static_cast<double>(WrapSub(y, Actors[0].Y));
        const double sx = 320.5 + dx * std::cos(h) + dy * std::sin(h);
        // Counts points whose value before the floor is within a thousandth of a whole number,
        // where the smallest change in the formula picks another pixel. With evenly spread
        // fractions that is about one in 500, or 2000 in a million.
        near_boundary += std::fabs(sx - std::round(sx)) < 1e-3 ? 1 : 0;
    }
    EXPECT_GT(near_boundary, 1000);
}

// The menu backdrop cell by cell, as the rules read.
uint8_t& PlainCell(int32_t x, int32_t y) { return BackdropGrid[y * kBackdropWidth + x]; }

// Moves the grid on by one step, with 0 for an empty cell, 1 for a dim and 2 for a bright one. The
// passes run one after another on the same grid, and each relies on what the one before has left.
void PlainStepBackdrop() {
    for (int32_t i = 0; i < 16; ++i) {
        // The x value is drawn before y, sixteen times over. The fast step must take the same
        // numbers in the same order, or every later cell differs.
        const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) % 639u);
        const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) % 479u);
        PlainCell(x, y) = 1;
    }
    // A cell with four filled neighbours turns bright. The pass only rewrites filled cells with
    // another filled value, so working in place does not affect the neighbours still to be tested.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 637; ++x)
            if (PlainCell(x, y) != 0 && PlainCell(x + 1, y) != 0 && PlainCell(x - 1, y) != 0 &&
                PlainCell(x, y + 1) != 0 && PlainCell(x, y - 1) != 0)
                PlainCell(x, y) = 2;
    for (int32_t x = 1; x <= 639; ++x) PlainCell(x, 405) = 0;
    // A dim cell above a bright one turns bright too. Going from the bottom up lets this climb a
    // whole dim column in a single pass; from the top down it would rise by one cell per step.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 639; ++x)
            if (PlainCell(x, y) == 1 && PlainCell(x, y + 1) == 2) PlainCell(x, y) = 2;
    // When the cycle is at 0, thin columns lose their top: if five cells are filled downwards from
    // (x, y), the bottom row is empty 4 cells to either side and the cell beside the middle is
    // empty, the top cell moves there.
    if (BackdropCycle == 0) {
        for (int32_t y = 405; y >= 2; --y) {
            for (int32_t x = 6; x <= 630; ++x) {
                // The right side is tried first. After a move the top cell is empty, so the left
                // side fails its test and a cell moves at most once here.
                for (int32_t dx : {+1, -1}) {
                    bool full = true;
                    for (int32_t k = 0; k <= 4; ++k) full = full && PlainCell(x, y + k) != 0;
                    if (full && PlainCell(x + 4, y + 4) == 0 && PlainCell(x - 4, y + 4) == 0 &&
                        PlainCell(x + dx, y + 2) == 0) {
                        PlainCell(x + dx, y + 2) = PlainCell(x, y);
                        PlainCell(x, y) = 0;
                    }
                }
            }
        }
    }
    // Each bright cell changes places with the one below it. From the bottom up, a cell that has
    // just dropped is not met again, so it falls exactly one row per step.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 637; ++x)
            if (PlainCell(x, y) == 2) {
                PlainCell(x, y) = PlainCell(x, y + 1);
                PlainCell(x, y + 1) = 2;
            }
}

void PlainDrawBackdrop(uint8_t* pixels) {
    // Values other than 1 and 2 leave the pixel alone, which also holds for the odd bytes that the
    // test puts in.
    for (int32_t y = 0; y <= 405; ++y)
        for (int32_t x = 0; x < kBackdropWidth; ++x) {
            if (PlainCell(x, y) == 1) StorePixel(pixels, kFramePitch, x, y, BackdropDimColour);
            if (PlainCell(x, y) == 2) StorePixel(pixels, kFramePitch, x, y, BackdropBrightColour);
        }
}

TEST_F(EquivalenceTest, MenuBackdropStepsAndFrames) {
    Random r(0x5EED0009);
    ResetMenu();
    GameState = Menu;
    std::vector<uint8_t> grid(sizeof BackdropGrid);
    std::vector<uint8_t> fast(kFrameBytes);
    std::vector<uint8_t> slow(kFrameBytes);
    for (int32_t scene = 0; scene < 8; ++scene) {
        // Sparse to crowded grids, now and then a byte no rule knows.
        const int32_t density = r.Range(5, 95);
        for (uint8_t& cell : BackdropGrid)
            cell = r.Percent(density) ? static_cast<uint8_t>(r.Percent(97) ? r.Range(1, 2) : r.Range(3, 255)) : 0;
        for (int32_t step = 0; step < 5; ++step) {
            // The side moves happen only at cycle 0, so that value is forced in four steps out of
            // ten or a little more than that branch would otherwise get.
            BackdropCycle = r.Percent(40) ? 0 : r.Range(1, 50);
            const uint32_t seed = r.Next();
            std::memcpy(grid.data(), BackdropGrid, grid.size());
            SeedRandom(seed);
            StepBackdrop();
            std::vector<uint8_t> stepped(BackdropGrid, BackdropGrid + sizeof BackdropGrid);
            // Both steps work on the one global grid, so the start is put back, and the random
            // seed with it, before the plain step runs.
            std::memcpy(BackdropGrid, grid.data(), grid.size());
            SeedRandom(seed);
            PlainStepBackdrop();
            ASSERT_EQ(std::memcmp(stepped.data(), BackdropGrid, grid.size()), 0)
                << "scene " << scene << " step " << step;
            // Drawn over whatever the frame holds: empty cells leave it.
            const uint8_t background = static_cast<uint8_t>(r.Next());
            std::fill(fast.begin(), fast.end(), background);
            std::fill(slow.begin(), slow.end(), background);
            // With no step due, the menu is to be drawn from the grid as it stands, which is the
            // one the plain step has just left and PlainDrawBackdrop reads.
            BackdropStepDue = 0;
            DrawMenuScreen(fast.data(), kFramePitch);
            PlainDrawBackdrop(slow.data());
            ASSERT_TRUE(fast == slow) << "scene " << scene << " step " << step;
        }
    }
    // The fixture's clean-up covers the world, the weapons and the game state but not the menu, so
    // the grid and its counters are put back here.
    ResetMenu();
}

// A font with ink in every glyph, so that labels show in the frame.
std::string SolidFont() { return std::string(4096, static_cast<char>(0xA5)); }

TEST_F(EquivalenceTest, PlayFrames) {
    TempWorkDir dir;
    // The font is opened by its bare name, so the file has to be written into the temporary
    // working directory before the BitmapFont is made.
    WriteFile(dir.Path() + "/font_1.dat", SolidFont());
    BitmapFont font("font_1.dat");
    ASSERT_EQ(font.LoadFailedFlag, 0);
    GameFont = &font;
    std::vector<uint8_t> fast(kFrameBytes);
    std::vector<uint8_t> slow(kFrameBytes);
    WallTriangle fast_list[kWallTriangleCapacity];
    Random r(0x5EED0006);
    // The last frames are crowded: hundreds of large walls piled over the view, the
    // door's wall among them, as at the level limits.
    for (int32_t frame = 0; frame < 48; ++frame) {
        const bool crowded = frame >= 40;
        FillRandomWorld(r, crowded ? r.Range(200, kWallCapacity - 1) : r.Range(-1, 25), r.Range(0, 30));
        // A reference, not a copy: the loop over the characters may move the player too, and later
        // characters, shots and the checkpoint are then placed around the new spot.
        const Actor& player = Actors[PlayerIndex];
        const int32_t size = crowded ? 320 : 160;
        for (int32_t w = 0; w <= LastWall; ++w) {
            if (crowded || r.Percent(75)) {
                const int32_t left = WrapAdd(player.X, r.Range(-700, 700));
                const int32_t top = WrapAdd(player.Y, r.Range(-700, 700));
                Walls[w] = Wall{left, top, WrapAdd(left, r.Range(-20, size)), WrapAdd(top, r.Range(-20, size))};
            }
        }
        for (int32_t j = 0; j <= LastActor; ++j) {
            Actor& a = Actors[j];
            if (r.Percent(80)) {
                a.X = WrapAdd(player.X, r.Range(-400, 400));
                a.Y = WrapAdd(player.Y, r.Range(-400, 400));
            }
            a.LookX = r.Range(-90, 90);
            a.LookY = r.Range(-90, 90);
            a.MuzzleFlash = r.Range(0, 1);
            a.RayEndX = WrapAdd(a.X, r.Range(-900, 900));
            a.RayEndY = WrapAdd(a.Y, r.Range(-900, 900));
            a.Hp = r.Range(-1200, 130);
        }
        LastProjectile = r.Range(-1, 20);
        // One shot in four has no life left, so the frames also show whether used-up shots are
        // passed over.
        for (int32_t p = 0; p <= LastProjectile; ++p)
            Projectiles[p] = Projectile{WrapAdd(player.X, r.Range(-400, 400)), WrapAdd(player.Y, r.Range(-400, 400)),
                                        0, 0, 0, 20, r.Range(0, 3), 0};
        DoorCount = 1;
        // In a crowded frame the door's wall is among the last, so that it shows over
        // the walls before it and under the few after it.
        Doors[0].WallA = crowded ? LastWall - r.Range(0, 40) : r.Range(-1, LastWall);
        if (crowded) {
            const int32_t left = WrapAdd(player.X, -r.Range(0, 200));
            const int32_t top = WrapAdd(player.Y, -r.Range(0, 200));
            // The door's wall starts at or up to 200 units before the player on each axis, which
            // keeps it in view, so its different colour takes part in the comparison.
            Walls[Doors[0].WallA] = Wall{left, top, WrapAdd(left, r.Range(50, 300)), WrapAdd(top, r.Range(50, 300))};
        }
        Checkpoints[1] = Checkpoint{};
        Checkpoints[1].Left = WrapAdd(player.X, r.Range(-300, 0));
        Checkpoints[1].Top = WrapAdd(player.Y, r.Range(-300, 0));
        Checkpoints[1].Right = WrapAdd(player.X, r.Range(0, 300));
        Checkpoints[1].Bottom = WrapAdd(player.Y, r.Range(0, 300));
        Checkpoints[1].Active = r.Range(0, 1);
        SelectCheckpoint(1);

        std::fill(fast.begin(), fast.end(), 0);
        video_buffer = fast.data();
        PenColour = 0x1234;
        DrawPlayScreen();
        const uint16_t fast_pen = PenColour;
        const int32_t fast_last = LastWallTriangle;
        // The pieces of the last wall are kept before the plain drawing rebuilds the same list.
        std::memcpy(fast_list, WallTriangleList, sizeof fast_list);

        std::fill(slow.begin(), slow.end(), 0);
        video_buffer = slow.data();
        PenColour = 0x1234;
        PlainDrawPlayScreen();
        ASSERT_TRUE(fast == slow) << "frame " << frame;
        // The pen is compared as well as the pixels, because whatever draws next may take it over.
        ASSERT_EQ(fast_pen, PenColour) << "frame " << frame;
        ASSERT_EQ(fast_last, LastWallTriangle) << "frame " << frame;
        for (int32_t k = 0; k <= fast_last; ++k)
            ASSERT_EQ(std::memcmp(&fast_list[k], &WallTriangleList[k], sizeof(WallTriangle)), 0)
                << "frame " << frame << " record " << k;
    }
    GameFont = nullptr;
}

}  // namespace
