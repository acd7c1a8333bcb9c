// Drawing between the last two ticks: a frame shows each moving thing at `alpha` of
// the way from where the last tick found it to where it left it, so that walking
// moves the view a little every frame instead of ten pixels every 50 ms.
#pragma once

#include <cstdint>

// The [video] smooth_motion setting; off, every frame shows the last tick's state.
extern bool SmoothMotion;

constexpr uint32_t kTickPeriodMs = 50;

// Time since the last tick's stamp over the tick period, clamped to 0..1; 1 when the
// setting is off.
float BlendSinceLastTick(uint32_t now_ms);

// What a frame draws of character j: its position, look line and the end of its ray.
struct DrawnActor {
    int32_t X;
    int32_t Y;
    int32_t LookX;
    int32_t LookY;
    int32_t RayEndX;
    int32_t RayEndY;
};

// Character j as it is (alpha 1), or between the two ticks. A character the last tick
// did not carry there (new, killed by it, moved afterwards or farther than a tick
// reaches) is drawn where it is. The viewed player's look line is its own, as the mouse
// leaves it.
DrawnActor BlendedActor(int32_t j, float alpha);
// Projectile p's position, by the same rules.
void BlendedProjectile(int32_t p, float alpha, int32_t* x, int32_t* y);
