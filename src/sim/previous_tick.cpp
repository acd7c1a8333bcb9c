#include "sim/previous_tick.h"

#include <cstdlib>

PreviousTick LastTick;

namespace {

uint32_t (*TickClock)() = nullptr;

// The tables as the tick found them, by their index then; the tick's sweeps move
// records to other indices, so they are matched again when it ends.
struct ProjectileAtStart {
    int32_t X;
    int32_t Y;
    int32_t Owner;
    int32_t Heading;
};
PreviousActor ActorsAtStart[kActorCapacity];
int32_t ActorsAtStartCount = 0;
ProjectileAtStart ProjectilesAtStart[kProjectileCapacity];
int32_t ProjectilesAtStartCount = 0;

int32_t Clamp(int32_t last, int32_t capacity) { return last < 0 ? 0 : (last >= capacity ? capacity : last + 1); }

// Within one tick's reach on both axes: anything farther jumped and is not slid.
bool Within(int32_t from_x, int32_t from_y, int32_t to_x, int32_t to_y, int32_t speed) {
    const int64_t reach = static_cast<int64_t>(static_cast<uint32_t>(speed)) + 1;
    return std::llabs(static_cast<int64_t>(to_x) - from_x) <= reach &&
           std::llabs(static_cast<int64_t>(to_y) - from_y) <= reach;
}

// The record character j was at the tick's start: the same index unless a sweep moved
// it, then the first record with its Id.
const PreviousActor* ActorAtStart(int32_t j) {
    const int32_t id = Actors[j].Id;
    if (j < ActorsAtStartCount && ActorsAtStart[j].Id == id) return &ActorsAtStart[j];
    for (int32_t k = 0; k < ActorsAtStartCount; ++k) {
        if (ActorsAtStart[k].Id == id) return &ActorsAtStart[k];
    }
    return nullptr;
}

bool SameFlight(const ProjectileAtStart& was, const Projectile& now) {
    return was.Owner == now.Owner && was.Heading == now.Heading &&
           Within(was.X, was.Y, now.StartX, now.StartY, now.Speed);
}

const ProjectileAtStart* ProjectileAtStartOf(int32_t p) {
    const Projectile& now = Projectiles[p];
    if (p < ProjectilesAtStartCount && SameFlight(ProjectilesAtStart[p], now)) return &ProjectilesAtStart[p];
    for (int32_t k = 0; k < ProjectilesAtStartCount; ++k) {
        if (SameFlight(ProjectilesAtStart[k], now)) return &ProjectilesAtStart[k];
    }
    return nullptr;
}

}  // namespace

void SetTickClock(uint32_t (*clock)()) { TickClock = clock; }

void KeepStateBeforeTick() {
    LastTick.StampMs = TickClock != nullptr ? TickClock() : 0;
    ActorsAtStartCount = Clamp(LastActor, kActorCapacity);
    for (int32_t j = 0; j < ActorsAtStartCount; ++j) {
        const Actor& a = Actors[j];
        ActorsAtStart[j] = {1, a.Id, a.X, a.Y, a.LookX, a.LookY, a.MuzzleFlash, a.RayEndX, a.RayEndY};
    }
    ProjectilesAtStartCount = Clamp(LastProjectile, kProjectileCapacity);
    for (int32_t p = 0; p < ProjectilesAtStartCount; ++p) {
        const Projectile& shot = Projectiles[p];
        ProjectilesAtStart[p] = {shot.StartX, shot.StartY, shot.Owner, shot.Heading};
    }
}

void KeepStateAfterTick() {
    LastTick.ActorCount = Clamp(LastActor, kActorCapacity);
    for (int32_t j = 0; j < LastTick.ActorCount; ++j) {
        const Actor& a = Actors[j];
        const PreviousActor* was = ActorAtStart(j);
        PreviousActor& before = LastTick.Before[j];
        // One the tick killed is drawn where it fell until the next tick sweeps it.
        if (was != nullptr && a.Hp > 0 && Within(was->X, was->Y, a.X, a.Y, a.Speed)) {
            before = *was;
        } else {
            before = PreviousActor{};
        }
        LastTick.After[j] = {a.Id, a.X, a.Y};
    }
    LastTick.ProjectileCount = Clamp(LastProjectile, kProjectileCapacity);
    for (int32_t p = 0; p < LastTick.ProjectileCount; ++p) {
        const ProjectileAtStart* was = ProjectileAtStartOf(p);
        LastTick.ProjectileBefore[p] = was != nullptr ? PreviousProjectile{1, was->X, was->Y} : PreviousProjectile{};
        LastTick.ProjectileAfter[p] = {1, Projectiles[p].StartX, Projectiles[p].StartY};
    }
}

void ResetPreviousTick() {
    LastTick = PreviousTick{};
    ActorsAtStartCount = 0;
    ProjectilesAtStartCount = 0;
}
