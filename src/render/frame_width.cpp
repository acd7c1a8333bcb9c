#include "render/frame_width.h"

#include "render/frame_buffer.h"

namespace frame_width_detail {
int32_t Width = kScreenWidth;
}

namespace {

using frame_width_detail::Width;

static_assert(static_cast<std::size_t>(kMaxFrameWidth) * 2 * kScreenHeight <= kVideoBufferBytes);

}  // namespace

Rect FrameClipRect() { return {0, 0, Width - 1, kScreenHeight - 1}; }

void SetFrameWidth(int32_t width) {
    Width = width < kScreenWidth ? kScreenWidth : (width > kMaxFrameWidth ? kMaxFrameWidth : width);
}

FrameWidthScope::FrameWidthScope(int32_t width) : saved_(Width) { SetFrameWidth(width); }
FrameWidthScope::~FrameWidthScope() { Width = saved_; }
