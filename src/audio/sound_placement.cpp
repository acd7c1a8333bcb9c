#include "audio/sound_placement.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// At this distance a sound is half as loud as at the player.
constexpr double kHalfLoudnessDistance = 250.0;
// Half a screen to the side is heard fully on that side.
constexpr double kFullPanOffset = 320.0;
}  // namespace

bool PlaceSound(int32_t dx, int32_t dy, int32_t heading, SoundPlacement* out) {
    const double h = static_cast<double>(heading) * kDegToRad;
    const double x = static_cast<double>(dx);
    const double y = static_cast<double>(dy);
    // The player's right and forward directions in the world (y grows downwards).
    const double right = x * std::cos(h) + y * std::sin(h);
    const double ahead = x * std::sin(h) - y * std::cos(h);
    if (!(std::fabs(right) <= kAudibleHalfWidth && std::fabs(ahead) <= kAudibleHalfHeight)) return false;
    const double distance = std::sqrt(right * right + ahead * ahead);
    out->gain = static_cast<float>(kHalfLoudnessDistance / (kHalfLoudnessDistance + distance));
    out->pan = static_cast<float>(std::clamp(right / kFullPanOffset, -1.0, 1.0));
    return true;
}
