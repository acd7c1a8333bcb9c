// Each equivalence test checks one of the fast routines of the tick, the bot module or
// the frames against a plain version written the straightforward way: every output
// must be identical, bit for bit. What they share: random worlds that mix ordinary
// levels with the awkward corners of the data (boxes of no size, bounds in reverse
// order, coordinates around and far beyond the range where the fast paths pass tests
// over), and the fixture that leaves the world as it found it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/view_options.h"
#include "sim/geometry.h"
#include "sim/movement.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"

namespace equivalence {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 32);
    }
    // lo..hi inclusive.
    int32_t Range(int32_t lo, int32_t hi) {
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
inline int32_t Coordinate(Random& r) {
    const int32_t kind = r.Range(0, 99);
    const int32_t sign = r.Percent(50) ? 1 : -1;
    if (kind < 52) return r.Range(0, 2999);
    if (kind < 70) return 10 * r.Range(0, 300);
    if (kind < 80) return r.Range(-300, 3300);
    if (kind < 88) return sign * r.Range(16370, 16400);
    if (kind < 96) return sign * r.Range(16400, 60000);
    return r.Any();
}

// Worlds spread far beyond the range of exact tests, where the products of the plain
// formulas wrap and find meeting points that the true geometry would not: the fast
// paths must find the same ones.
inline bool WideWorld = false;

inline int32_t AnyCoordinate(Random& r) { return WideWorld ? r.Range(-32768, 32767) : Coordinate(r); }

// A coordinate near v: on it, a unit or two off, or a little further.
inline int32_t Near(Random& r, int32_t v) {
    const int32_t kind = r.Range(0, 9);
    const int32_t off = kind < 3 ? 0 : (kind < 7 ? r.Range(-2, 2) : r.Range(-40, 40));
    return WrapAdd(v, off);
}

inline Wall RandomWall(Random& r) {
    const int32_t left = AnyCoordinate(r);
    const int32_t top = AnyCoordinate(r);
    int32_t w = r.Percent(10) ? 0 : r.Range(1, 300);
    int32_t h = r.Percent(10) ? 0 : r.Range(1, 300);
    if (r.Percent(8)) w = -w;  // bounds in reverse order
    if (r.Percent(8)) h = -h;
    if (r.Percent(3)) w = r.Any();
    if (WideWorld && r.Percent(30)) {
        w = r.Range(-40000, 40000);  // walls as long as the wide world
        h = r.Range(-40000, 40000);
    }
    return Wall{left, top, WrapAdd(left, w), WrapAdd(top, h)};
}

// A point near a wall corner or a character's octagon vertex, where tests graze.
inline void GrazingPoint(Random& r, int32_t* x, int32_t* y) {
    if (LastWall >= 0 && r.Percent(60)) {
        const Wall& w = Walls[r.Range(0, LastWall)];
        *x = Near(r, r.Percent(50) ? w.Left : w.Right);
        *y = Near(r, r.Percent(50) ? w.Top : w.Bottom);
        return;
    }
    const Actor& a = Actors[r.Range(0, LastActor)];
    const int32_t k = r.Range(0, 7);
    const int32_t dx[8] = {0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal, -a.Radius, -a.Diagonal};
    const int32_t dy[8] = {-a.Radius, -a.Diagonal, 0, a.Diagonal, a.Radius, a.Diagonal, 0, -a.Diagonal};
    *x = Near(r, WrapAdd(a.X, dx[k]));
    *y = Near(r, WrapAdd(a.Y, dy[k]));
}

inline int32_t RandomRadius(Random& r) {
    const int32_t kind = r.Range(0, 19);
    if (kind == 0) return 0;
    if (kind == 1) return -r.Range(1, 30);
    if (kind == 2) return r.Range(1000, 20000);
    return r.Range(1, 40);
}

// Walls 0..last_wall, characters 0..last_actor with unique Ids; a few door spares past
// the last wall.
inline void FillRandomWorld(Random& r, int32_t last_wall, int32_t last_actor) {
    ResetWorld();
    ResetWeapons();
    ResetGameState();
    LastWall = last_wall;
    for (int32_t w = 0; w < kWallCapacity; ++w) Walls[w] = w <= last_wall + 4 ? RandomWall(r) : Wall{};
    LastActor = last_actor;
    for (int32_t j = 0; j <= last_actor; ++j) {
        Actor& a = Actors[j];
        a.X = AnyCoordinate(r);
        a.Y = AnyCoordinate(r);
        SetActorSize(a, RandomRadius(r));
        if (r.Percent(3)) a.Diagonal = r.Range(-50, 50);
        a.Heading = r.Percent(80) ? r.Range(0, 359) : (r.Percent(50) ? 90 * r.Range(0, 4) : r.Range(-1000, 1000));
        a.Id = j * 3 + 7;
        a.Side = r.Percent(45) ? kSideHostile : (r.Percent(80) ? kSidePlayer : r.Range(0, 9));
        a.Hp = r.Percent(10) ? r.Range(-5, 0) : r.Range(1, 120);
    }
    PlayerIndex = last_actor >= 0 ? r.Range(0, last_actor) : 0;
}

inline int32_t Magnitude(int32_t v) { return v < 0 ? WrapSub(0, v) : v; }

class EquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        ResetWeapons();
        ResetGameState();
        WideWorld = false;
    }
    void TearDown() override {
        video_buffer = nullptr;
        ResetWorld();
        ResetWeapons();
        ResetGameState();
    }
};

// A frame's width and how far ahead the view looks, for the equivalences run under
// every view choice: the options are in force for the test and back to the classic
// view after it.
struct FrameView {
    int32_t width, ahead;
};

inline std::string FrameViewName(const ::testing::TestParamInfo<FrameView>& info) {
    return std::to_string(info.param.width) + "_ahead" + std::to_string(info.param.ahead);
}

class ViewedEquivalenceTest : public EquivalenceTest, public ::testing::WithParamInterface<FrameView> {
protected:
    void SetUp() override {
        EquivalenceTest::SetUp();
        ViewOptions view;
        view.width = GetParam().width;
        view.ahead = GetParam().ahead;
        UseViewOptions(view);
        SetFrameWidth(view.width);
    }
    void TearDown() override {
        UseViewOptions(ViewOptions{});
        SetFrameWidth(kScreenWidth);
        EquivalenceTest::TearDown();
    }
};

}  // namespace equivalence
