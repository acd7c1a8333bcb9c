#include "render/view_options.h"

#include "render/frame_width.h"

namespace {

ViewOptions Options{};

int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

void UseViewOptions(const ViewOptions& options) {
    Options = options;
    Options.width = options.width == 0 ? 0 : Clamp(options.width, 640, kMaxFrameWidth);
    Options.ahead = Clamp(options.ahead, 0, 100);
}

const ViewOptions& CurrentViewOptions() { return Options; }

int32_t AheadRows(int32_t ahead) { return Clamp(ahead, 0, 100) * 120 / 100; }
