#include "platform/frame_placement.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

constexpr int64_t kScreenWidth = platform::kFrameWidth;
constexpr int64_t kScreenHeight = platform::kFrameHeight;

}  // namespace

FrameRect PlaceFrame(int32_t output_w, int32_t output_h, bool whole_multiples, int32_t frame_w) {
    const int64_t kScreenWidth = std::clamp<int32_t>(frame_w, 1, platform::kMaxFrameWidth);
    const int64_t ow = std::max<int32_t>(output_w, 1);
    const int64_t oh = std::max<int32_t>(output_h, 1);
    int64_t w = ow;
    int64_t h = ow * kScreenHeight / kScreenWidth;
    if (ow * kScreenHeight > oh * kScreenWidth) {  // wider than the frame: bars left and right
        h = oh;
        w = oh * kScreenWidth / kScreenHeight;
    }
    const int64_t scale = std::min(ow / kScreenWidth, oh / kScreenHeight);
    if (whole_multiples && scale >= 1) {
        w = scale * kScreenWidth;
        h = scale * kScreenHeight;
    }
    return {static_cast<int32_t>((ow - w) / 2), static_cast<int32_t>((oh - h) / 2), static_cast<int32_t>(w),
            static_cast<int32_t>(h)};
}

bool WindowPointToFrame(const FrameRect& rect, int32_t wx, int32_t wy, int32_t* fx, int32_t* fy, int32_t frame_w) {
    const int64_t kScreenWidth = std::clamp<int32_t>(frame_w, 1, platform::kMaxFrameWidth);
    const int64_t dx = static_cast<int64_t>(wx) - rect.x;
    const int64_t dy = static_cast<int64_t>(wy) - rect.y;
    if (dx < 0 || dy < 0 || dx >= rect.w || dy >= rect.h) return false;
    *fx = static_cast<int32_t>(dx * kScreenWidth / rect.w);
    *fy = static_cast<int32_t>(dy * kScreenHeight / rect.h);
    return true;
}

int32_t FillingWidthFor(int32_t display_w, int32_t display_h) {
    if (display_w <= 0 || display_h <= 0) return platform::kFrameWidth;
    const int64_t twice = 2 * static_cast<int64_t>(platform::kFrameHeight) * display_w;
    int64_t w = (twice + display_h) / (2 * static_cast<int64_t>(display_h));  // nearest, halves up
    w += w & 1;
    return static_cast<int32_t>(std::clamp<int64_t>(w, platform::kFrameWidth, platform::kMaxFrameWidth));
}

WindowSize FitWindow(int32_t usable_w, int32_t usable_h, int32_t border_w, int32_t border_h,
                     int32_t most_scale, bool whole_multiples) {
    const int64_t room_w = static_cast<int64_t>(usable_w) - std::max<int32_t>(border_w, 0);
    const int64_t room_h = static_cast<int64_t>(usable_h) - std::max<int32_t>(border_h, 0);
    if (most_scale > 0 || whole_multiples) {
        int64_t scale = std::max<int64_t>(1, std::min(room_w / kScreenWidth, room_h / kScreenHeight));
        if (most_scale > 0) scale = std::min<int64_t>(scale, most_scale);
        return {static_cast<int32_t>(scale * kScreenWidth), static_cast<int32_t>(scale * kScreenHeight)};
    }
    // Exactly 4:3, so that the frame fills the window without bars.
    static_assert(kScreenWidth * 3 == kScreenHeight * 4);
    // Room of 1920 x 1000 gives min(480, 333) = 333 units, so 1332 x 999.
    const int64_t units = std::min(room_w / 4, room_h / 3);
    if (units * 4 < kScreenWidth) return {kScreenWidth, kScreenHeight};
    return {static_cast<int32_t>(units * 4), static_cast<int32_t>(units * 3)};
}
