#include "platform/pad_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFullDeflection = 32767.0;

// Dead zones out of range are cut to what an axis can give.
int32_t ClampDeadZone(int32_t dead_zone) { return std::clamp<int32_t>(dead_zone, 0, 32766); }

// A held way is let go inside this share of the dead zone.
int32_t ReleasePoint(int32_t dead_zone) { return ClampDeadZone(dead_zone) * 3 / 4; }

bool Held(int32_t toward, bool before, int32_t dead_zone) {
    return toward > (before ? ReleasePoint(dead_zone) : ClampDeadZone(dead_zone));
}

}  // namespace

double StickFraction(int32_t raw, int32_t dead_zone) {
    const double dead = ClampDeadZone(dead_zone);
    const double magnitude = std::min(std::abs(static_cast<double>(raw)), kFullDeflection);
    if (magnitude <= dead) return 0;
    const double fraction = (magnitude - dead) / (kFullDeflection - dead);
    return raw < 0 ? -fraction : fraction;
}

double TurnRate(int32_t raw_x, const PadSettings& settings) {
    const double fraction = StickFraction(raw_x, settings.turn_dead_zone);
    if (fraction == 0) return 0;
    // A curve below 1 or not a number would make the centre jumpy or the rate meaningless.
    const double curve = std::isfinite(settings.turn_curve) ? std::clamp(settings.turn_curve, 1.0, 5.0) : 1.0;
    const double speed = std::isfinite(settings.turn_speed) ? std::clamp(settings.turn_speed, 0.0, 3600.0) : 0.0;
    const double shaped = std::pow(std::abs(fraction), curve) * speed;
    return fraction < 0 ? -shaped : shaped;
}

double TurnOver(uint32_t elapsed_ms, int32_t raw_x, const PadSettings& settings) {
    const uint32_t ms = std::min(elapsed_ms, kLongestTurnStepMs);
    return TurnRate(raw_x, settings) * ms / 1000.0;
}

int32_t TurnFraction::Take(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    kept_ += std::clamp(degrees, -1e6, 1e6);
    const double whole = std::trunc(kept_);
    kept_ -= whole;
    return static_cast<int32_t>(whole);
}

StickPush PushOf(int32_t raw_x, int32_t raw_y, int32_t dead_zone, StickPush before, bool one_way) {
    StickPush push;
    push.left = Held(-raw_x, before.left, dead_zone);
    push.right = Held(raw_x, before.right, dead_zone);
    push.up = Held(-raw_y, before.up, dead_zone);
    push.down = Held(raw_y, before.down, dead_zone);
    if (one_way && (push.left || push.right) && (push.up || push.down)) {
        // The stronger axis wins; a tie keeps what was held before, else the vertical.
        const int64_t ax = std::abs(static_cast<int64_t>(raw_x));
        const int64_t ay = std::abs(static_cast<int64_t>(raw_y));
        const bool horizontal = ax != ay ? ax > ay : (before.left || before.right) && !(before.up || before.down);
        if (horizontal) {
            push.up = push.down = false;
        } else {
            push.left = push.right = false;
        }
    }
    return push;
}
