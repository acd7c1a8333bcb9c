#include "tovik/bearing.h"

#include <cmath>

#include "base/wrapping.h"

namespace tovik {

using namespace base;  // the wrapping arithmetic and the wall tree

namespace {
constexpr double kPi = 3.141592653589793;
constexpr int32_t kCoarseTurn = 5;
constexpr int32_t kFineTurn = 1;
constexpr int32_t kFineTurnWithin = 5;
}  // namespace

float BackBearing(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = WrapSub(x2, x1);
    const int32_t dy = WrapSub(y2, y1);
    double bearing = 0.0;
    if (dy == 0) {
        if (dx > 0) bearing = 270.0;
        if (dx < 0) bearing = 90.0;
    } else {
        const double a = std::atan(static_cast<double>(dx) / static_cast<double>(dy)) * 180.0 / kPi;
        if (dy < 0) {
            bearing = 180.0 - a;
        } else if (dx <= 0) {
            bearing = -a;
        } else {
            bearing = 360.0 - a;
        }
    }
    return static_cast<float>(bearing);
}

int32_t TurnTowards(Actor& bot, int32_t x, int32_t y) {
    // The bearing lies in [0, 360] by construction, so the truncation cannot overflow.
    const int32_t bearing = static_cast<int32_t>(BackBearing(bot.X, bot.Y, x, y));
    // The bearing points from the target back to the bot; the extra half turn flips it.
    int32_t d = WrapAdd(WrapSub(bearing, bot.Heading), 180);
    if (d < -180) d = WrapAdd(d, 360);
    if (d > 180) d = WrapSub(d, 360);

    const int32_t step = WrapAbs(d) > kFineTurnWithin ? kCoarseTurn : kFineTurn;
    if (d > 0) bot.Heading = WrapAdd(bot.Heading, step);
    if (d < 0) bot.Heading = WrapSub(bot.Heading, step);
    // Bots keep their heading in 0..360; 360 itself is left alone.
    if (bot.Heading > 360) bot.Heading = WrapSub(bot.Heading, 360);
    if (bot.Heading < 0) bot.Heading = WrapAdd(bot.Heading, 360);
    return d;
}

}  // namespace tovik
