// The bot module's decision the plain way: every wall for every sight line, with its
// own per-slot state.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "equivalence_support.h"
#include "sim/numeric.h"
#include "tovik/tovik.h"

namespace equivalence {

// Decides one bot's turn by exhaustive search, keeping state and target per actor slot between
// calls. PlainDecide looks up the slot, picks the nearest enemy that PlainSightBlocked lets it
// see, then lets PlainTurn swing the heading a little toward it. State 1 searches and state 2
// engages, and a bot can pass from the first to the second within one decision. PrimeBots must run
// first, so that these arrays and the module's own memory start out equal.
struct PlainBots {
    int32_t state[110] = {};
    int32_t target[110] = {};
    int32_t current = 0;
};

// Returns 1 at the first wall edge that cuts the line. The arithmetic wraps, so far-apart
// coordinates give a defined result instead of signed overflow.
inline int32_t PlainSightBlocked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t last_wall, const Wall* walls) {
    const int32_t s = WrapAdd(Magnitude(WrapSub(x2, x1)), Magnitude(WrapSub(y2, y1)));
    auto blocks = [&](int32_t px, int32_t py) {
        // A crossing counts if its distance to the far end, as |dx| + |dy|, is no more than the
        // whole line's.
        return WrapAdd(Magnitude(WrapSub(x2, px)), Magnitude(WrapSub(y2, py))) <= s;
    };
    for (int32_t i = 0; i <= last_wall; ++i) {
        const Wall& w = walls[i];
        if (y2 != y1) {
            for (int32_t e : {w.Top, w.Bottom}) {
                // A point exactly on the edge counts as the greater side. With e = 20, a line from
                // y = 10 to 20 crosses, but one from 30 to 20 doesn't.
                if ((WrapSub(y2, e) < 0) == (WrapSub(y1, e) < 0)) continue;
                // From (0,0) to (10,20) with e = 10 this gives px = 0 + 10 * 10 / 20 = 5.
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

// Returns the turn still needed as measured before this step, so a bot one degree off gets aligned
// now but reads as aligned at its next decision.
inline int32_t PlainTurn(Actor& b, int32_t x, int32_t y) {
    const int32_t dx = WrapSub(x, b.X);
    const int32_t dy = WrapSub(y, b.Y);
    double e = 0.0;
    if (dy == 0) {
        e = dx > 0 ? 270.0 : (dx < 0 ? 90.0 : 0.0);
    } else {
        const double a = std::atan(static_cast<double>(dx) / static_cast<double>(dy)) * 180.0 / kPi;
        e = dy < 0 ? 180.0 - a : (dx <= 0 ? -a : 360.0 - a);
    }
    // Heading 0 faces smaller y and 90 faces larger x: a target straight to the right gives 270 -
    // 90 + 180 = 360, which folds to 0. Narrowing to float first rounds an angle a hair under a
    // whole degree up to it before truncation.
    int32_t d = WrapAdd(WrapSub(static_cast<int32_t>(static_cast<float>(e)), b.Heading), 180);
    if (d < -180) d = WrapAdd(d, 360);
    if (d > 180) d = WrapSub(d, 360);
    const int32_t step = Magnitude(d) > 5 ? 5 : 1;
    if (d > 0) b.Heading = WrapAdd(b.Heading, step);
    if (d < 0) b.Heading = WrapSub(b.Heading, step);
    // Heading 358 plus 5 becomes 3, while exactly 360 is left as 360.
    if (b.Heading > 360) b.Heading = WrapSub(b.Heading, 360);
    if (b.Heading < 0) b.Heading = WrapAdd(b.Heading, 360);
    return d;
}

inline void PlainDecide(PlainBots& bots, int32_t id, int32_t player, int32_t last_actor, Actor* actors, int32_t last_wall,
                 const Wall* walls) {
    auto find = [&](int32_t wanted) {
        for (int32_t i = 0; i <= last_actor; ++i)
            if (actors[i].Id == wanted) return i;
        return -1;
    };
    const int32_t found = find(id);
    // An unknown id doesn't stop the decision: it is made for the slot used last. Among duplicate
    // ids the lowest index wins.
    if (found >= 0) bots.current = found;
    const int32_t c = bots.current;
    Actor& b = actors[c];
    // Written before the search, so a target picked in this decision shows in the record from the
    // next one on.
    b.AiTarget = bots.target[c];
    const int32_t s = b.Side;
    const bool takes_part = s == 1 || s == 8;
    if (bots.state[c] == 1) {
        b.FireHeld = 0;
        if (takes_part) {
            // The start value is also a limit: an enemy at distance 999999 or more isn't picked.
            // Equal distances keep the lower index.
            int32_t best = 999999, best_index = -1;
            for (int32_t i = 0; i <= last_actor; ++i) {
                const Actor& o = actors[i];
                if (!((s == 1 && o.Side == 8) || (s == 8 && o.Side < 8))) continue;
                const int32_t m = WrapAdd(Magnitude(WrapSub(o.X, b.X)), Magnitude(WrapSub(o.Y, b.Y)));
                if (m < best && PlainSightBlocked(b.X, b.Y, o.X, o.Y, last_wall, walls) == 0) {
                    best = m;
                    best_index = i;
                }
            }
            if (best_index >= 0) {
                bots.state[c] = 2;
                bots.target[c] = actors[best_index].Id;
            } else if (s == 1 && player >= 0 && player < 110) {
                const Actor& p = actors[player];
                const int32_t d = PlainTurn(b, p.X, p.Y);
                const int32_t m = WrapAdd(Magnitude(WrapSub(p.X, b.X)), Magnitude(WrapSub(p.Y, b.Y)));
                // With no enemy in sight, side 1 follows the player: off by 20 degrees at distance
                // 101 it moves at 15, at distance 100 it stops.
                b.Speed = Magnitude(d) <= 20 && m > 100 ? 15 : 0;
            }
        }
    }
    // Not an else branch, because a target found just above is engaged in the same decision.
    if (bots.state[c] == 2 && takes_part) {
        b.FireHeld = 0;
        const int32_t t = find(bots.target[c]);
        // A target that is gone or no longer an enemy sends the bot back to searching. The new
        // search waits for the next decision, and Speed keeps its value.
        if (t < 0 || (s == 1 && actors[t].Side < 8) || (s == 8 && actors[t].Side == 8)) {
            bots.state[c] = 1;
        } else {
            const Actor& target = actors[t];
            if (PlainTurn(b, target.X, target.Y) == 0) {
                b.Speed = 5;
                b.FireHeld = 1;
            } else {
                b.Speed = 0;
            }
            // Sight is tested after the turn, so a bot that loses its target has still turned. The
            // fire set just above is taken back, but its speed stays.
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
inline void PrimeBots(PlainBots& plain) {
    std::vector<Actor> actors(110);
    for (int32_t slot = 0; slot < 110; ++slot) {
        // Clears the ids 1000 and 77 left by the previous slot, which a lookup by id could
        // otherwise find first.
        for (Actor& a : actors) a = Actor{};
        const int32_t enemy = slot == 0 ? 1 : 0;
        actors[slot].Side = kSideHostile;
        actors[slot].Id = 1000;
        actors[enemy].Side = kSidePlayer;
        actors[enemy].Id = 77;
        actors[enemy].X = 5;
        int32_t zero = 0;
        bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
        bot_move2(1000, enemy, 109, actors.data(), -1, nullptr, &zero, &actors[slot].AiReserved);
        bot_move2(kBotInitSlot, slot, 0, nullptr, 0, nullptr, nullptr, nullptr);
        plain.state[slot] = 1;
        plain.target[slot] = 77;
    }
    plain.current = 109;
}

}  // namespace equivalence
