// What the last tick started from, kept so that a frame can draw the world between
// the last two ticks. The tick fills these tables on the main thread; they are not
// world state: nothing in the tick reads them and no checksum covers them.
#pragma once

#include <cstdint>

#include "world/projectiles.h"
#include "world/world.h"

// A character as it was drawn before the last tick. Valid only where the record at the
// same index now is the same character.
struct PreviousActor {
    int32_t Valid;
    int32_t Id;
    int32_t X;
    int32_t Y;
    int32_t LookX;
    int32_t LookY;
    int32_t MuzzleFlash;
    int32_t RayEndX;
    int32_t RayEndY;
};

// Where the tick left a character; a record that differs from this has been moved
// since by something other than the tick (a key handler, a level start).
struct TickEndActor {
    int32_t Id;
    int32_t X;
    int32_t Y;
};

struct PreviousProjectile {
    int32_t Valid;
    int32_t X;
    int32_t Y;
};

struct PreviousTick {
    uint32_t StampMs;       // the clock when the last tick ran
    int32_t ActorCount;     // records 0..ActorCount-1 of Before and After are filled
    int32_t ProjectileCount;
    PreviousActor Before[kActorCapacity];
    TickEndActor After[kActorCapacity];
    PreviousProjectile ProjectileBefore[kProjectileCapacity];
    // Where the tick left each projectile, as for characters.
    PreviousProjectile ProjectileAfter[kProjectileCapacity];
};

extern PreviousTick LastTick;

// The clock that stamps every tick (the platform's millisecond count); none: 0.
void SetTickClock(uint32_t (*clock)());
// Called by the tick, before and after its body.
void KeepStateBeforeTick();
void KeepStateAfterTick();
// Nothing kept: every character is drawn where it is.
void ResetPreviousTick();
