/*
 * Turns the clock into a blend factor and uses it to place actors and projectiles between two
 * ticks. BlendSinceLastTick yields the alpha that BlendedActor and BlendedProjectile take; both
 * check the live tables against the LastTick records and fall back to the live state when these
 * disagree. Only copies are blended, so the world itself stays untouched.
 */
#include "render/smooth_motion.h"

#include <cmath>

#include "sim/numeric.h"
#include "sim/previous_tick.h"
#include "world/projectiles.h"
#include "world/world.h"

bool SmoothMotion = true;

namespace {

// From `from` towards `to`, rounded to the nearest unit; stays between the two.
int32_t Between(int32_t from, int32_t to, float alpha) {
    // Subtracting as doubles keeps the difference exact where int32_t could overflow.
    const double step = (static_cast<double>(to) - static_cast<double>(from)) * static_cast<double>(alpha);
    // Halves round up in either direction: 10 to 15 and 15 to 10 at alpha 0.5 both give 13.
    return TruncToInt32(static_cast<double>(from) + std::floor(step + 0.5));
}

// The look line turned the short way round from its old direction, its length
// changing evenly on the way.
void BlendLook(const PreviousActor& before, const Actor& now, float alpha, DrawnActor* out) {
    if (before.LookX == now.LookX && before.LookY == now.LookY) return;
    const double x0 = before.LookX, y0 = before.LookY;
    const double x1 = now.LookX, y1 = now.LookY;
    // Angles run clockwise from straight up, y growing downwards: (0, -10) is 0 and (10, 0) is a
    // quarter turn. The sine and negated cosine below undo this.
    const double a0 = std::atan2(x0, -y0);
    const double a1 = std::atan2(x1, -y1);
    // Wraps the difference into half a turn either way: 350 to 10 degrees becomes +20, not -340.
    const double turn = std::remainder(a1 - a0, 2.0 * kPi);
    const double a = a0 + turn * static_cast<double>(alpha);
    const double l0 = std::hypot(x0, y0);
    const double length = l0 + (std::hypot(x1, y1) - l0) * static_cast<double>(alpha);
    out->LookX = RoundHalfUp(std::sin(a) * length);
    out->LookY = RoundHalfUp(-std::cos(a) * length);
}

}  // namespace

float BlendSinceLastTick(uint32_t now_ms) {
    if (!SmoothMotion) return 1.0f;
    // Unsigned subtraction survives the counter's wrap; a stamp later than now_ms gives a huge
    // value and so 1.
    const uint32_t since = now_ms - LastTick.StampMs;
    if (since >= kTickPeriodMs) return 1.0f;
    return static_cast<float>(since) / static_cast<float>(kTickPeriodMs);
}

DrawnActor BlendedActor(int32_t j, float alpha) {
    const Actor& now = Actors[j];
    DrawnActor out{now.X, now.Y, now.LookX, now.LookY, now.RayEndX, now.RayEndY};
    if (!(alpha < 1.0f) || j < 0 || j >= LastTick.ActorCount) return out;
    const PreviousActor& before = LastTick.Before[j];
    const TickEndActor& left = LastTick.After[j];
    // A changed id or position means the record no longer describes this actor, and blending would
    // slide it along a path it never took.
    if (before.Valid == 0 || left.Id != now.Id || left.X != now.X || left.Y != now.Y) return out;
    if (alpha < 0.0f) alpha = 0.0f;
    out.X = Between(before.X, now.X, alpha);
    out.Y = Between(before.Y, now.Y, alpha);
    if (j != PlayerIndex) BlendLook(before, now, alpha, &out);
    // The ray end is blended only if the flash is non-zero in both states; otherwise the current
    // end stays.
    if (before.MuzzleFlash != 0 && now.MuzzleFlash != 0) {
        out.RayEndX = Between(before.RayEndX, now.RayEndX, alpha);
        out.RayEndY = Between(before.RayEndY, now.RayEndY, alpha);
    }
    return out;
}

void BlendedProjectile(int32_t p, float alpha, int32_t* x, int32_t* y) {
    const Projectile& now = Projectiles[p];
    *x = now.StartX;
    *y = now.StartY;
    if (!(alpha < 1.0f) || p < 0 || p >= LastTick.ProjectileCount) return;
    const PreviousProjectile& before = LastTick.ProjectileBefore[p];
    const PreviousProjectile& left = LastTick.ProjectileAfter[p];
    // With no id to compare, the position alone ties the slot to its record.
    if (before.Valid == 0 || left.X != now.StartX || left.Y != now.StartY) return;
    if (alpha < 0.0f) alpha = 0.0f;
    *x = Between(before.X, now.StartX, alpha);
    *y = Between(before.Y, now.StartY, alpha);
}
