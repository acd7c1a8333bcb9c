/*
 * Answers a script's questions about the running game by reading its global tables afresh on each
 * call, with nothing cached here. The search for an enemy turns each candidate's offset into a
 * whole-degree bearing, traces a trial shot along it and accepts the candidate only if that shot
 * meets it first. Actors are named by table index in the trace but by Id in the search result, so
 * the two must not be mixed.
 */
#include "world_view.h"

#include <cmath>
#include <cstdio>

#include "sim/collision.h"
#include "sim/geometry.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The nearest hostile character within range that the player's shot would hit once the
// player turned to the whole-degree heading towards it. Its Id, or -1.
int32_t NearestVisibleHostile(int32_t range) {
    if (PlayerIndex < 0 || PlayerIndex > LastActor || PlayerIndex >= kActorCapacity) return -1;
    const Actor& p = Actors[PlayerIndex];
    int32_t best = -1;
    double best_distance = 0;
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        if (i == PlayerIndex || a.Side != kSideHostile || a.Hp <= 0) continue;
        const double dx = static_cast<double>(a.X) - p.X;
        const double dy = static_cast<double>(a.Y) - p.Y;
        const double distance = std::hypot(dx, dy);
        // Ties keep the lower index. The cheap distance test comes first, so shots are traced only
        // for candidates that could win.
        if (distance > range || (best >= 0 && distance >= best_distance)) continue;
        // Rounding the heading can make the shot miss, and then a farther hostile may win. The
        // length matters only for a launcher: distance 100.7 and radius 12 give 112, past the
        // target's centre.
        if (ShotTarget(WholeDegreeBearing(dx, dy), static_cast<int32_t>(distance) + a.Radius) != i) continue;
        best = a.Id;
        best_distance = distance;
    }
    return best;
}

}  // namespace

Snapshot TakeSnapshot() {
    Snapshot s{};
    s.state = GameState;
    // Without a player the other fields except state stay zero, so test this flag before using
    // them.
    s.player_exists = PlayerIndex >= 0 && PlayerIndex < kActorCapacity && PlayerIndex <= LastActor;
    if (s.player_exists) {
        const Actor& p = Actors[PlayerIndex];
        s.x = p.X;
        s.y = p.Y;
        s.heading = p.Heading;
        s.hp = p.Hp;
    }
    return s;
}

int32_t WholeDegreeBearing(double dx, double dy) {
    // Y grows downwards, hence -dy: (0, -1) gives 0, (1, 0) gives 90 and (-1, 0) gives -90, not
    // 270.
    return static_cast<int32_t>(std::lround(std::atan2(dx, -dy) * 180.0 / kPi));
}

int32_t TurnTowards(int32_t heading, double dx, double dy) {
    int32_t diff = WholeDegreeBearing(dx, dy) - heading;
    // Takes the short way round: heading 350 to bearing 10 is -340, which becomes 20. A half turn
    // may come out as 180 or -180.
    diff %= 360;
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    return diff;
}

Objective CurrentObjective() {
    // An active checkpoint hides an active kill list.
    if (CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity &&
        Checkpoints[CurrentCheckpoint].Active != 0) {
        return {false, CurrentCheckpoint};
    }
    if (CurrentKillList >= 0 && CurrentKillList < kKillListCapacity && KillLists[CurrentKillList].Active != 0) {
        return {true, CurrentKillList};
    }
    return {false, -1};
}

bool ObjectiveReached(const Objective& wanted) {
    const Objective now = CurrentObjective();
    // True while wanted is the current objective, not once it is completed; number -1 with
    // kill_list false matches when none is active.
    return now.number == wanted.number && now.kill_list == wanted.kill_list;
}

int32_t ShotTarget(int32_t heading, int32_t length) {
    // PlayerIndex is not checked here, so callers must know that the player exists.
    const Actor& p = Actors[PlayerIndex];
    const bool hitscan = p.Weapon >= 0 && p.Weapon < kWeaponTypeCount && WeaponTypes[p.Weapon].Kind == kWeaponHitscan;
    const double reach = hitscan ? p.Range : length;
    int32_t ex = static_cast<int32_t>(p.X + std::sin(heading * kPi / 180.0) * reach);
    int32_t ey = static_cast<int32_t>(p.Y - std::cos(heading * kPi / 180.0) * reach);
    ClipSegmentToRect(p.X, p.Y, kWorldRect, &ex, &ey);
    ShotPath path{p.X, p.Y, ex, ey};
    // Walls cut the path before actors are sought, so one behind a wall is not reported.
    ClipPathToWalls(path);
    return FindActorHit(path, PlayerIndex);
}

bool EnemyInSight(int32_t range, int32_t* x, int32_t* y) {
    const int32_t id = NearestVisibleHostile(range);
    // On false, x and y are left untouched.
    if (id < 0) return false;
    const Actor& enemy = Actors[FindActorById(id)];
    *x = enemy.X;
    *y = enemy.Y;
    return true;
}

void PrintWorld(int64_t ticks) {
    const Objective o = CurrentObjective();
    std::printf("tick %lld: state %s, objective %s, player index %d\n", static_cast<long long>(ticks),
                StateName(GameState).c_str(), o.number < 0 ? "none" : ObjectiveName(o).c_str(), PlayerIndex);
    for (int32_t i = 0; i <= LastActor && i < kActorCapacity; ++i) {
        const Actor& a = Actors[i];
        std::printf("  id %2d side %d at (%4d, %4d) heading %3d hp %4d weapon %d range %d fire %d\n", a.Id, a.Side,
                    a.X, a.Y, a.Heading, a.Hp, a.Weapon, a.Range, a.FireHeld);
    }
}
