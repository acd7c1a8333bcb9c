#include "shell/frame_driver.h"

#include <cstring>

#include "game/screen_frame.h"
#include "render/frame_buffer.h"
#include "render/smooth_motion.h"
#include "sys/event_log.h"
#include "world/game_state.h"

platform::MouseState MouseState;

namespace {

// Where a frame's blend between the last two ticks comes from: the clock, or a fixed
// value (tools and tests, whose clock stands still).
bool BlendFromClock = false;
float FixedBlend = 1.0f;

float FrameBlend() {
    if (!SmoothMotion) return 1.0f;
    if (!BlendFromClock) return FixedBlend;
    return BlendSinceLastTick(platform::TickCount());
}

}  // namespace

void BlendFramesByClock() { BlendFromClock = true; }

void BlendFramesFixed(float alpha) {
    BlendFromClock = false;
    FixedBlend = alpha < 0.0f ? 0.0f : (alpha < 1.0f ? alpha : 1.0f);
}

// Copies the frame to the locked surface row by row; bytes past 1280 in a wider
// surface row are left alone.
int32_t PresentFrame() {
    if (platform::SurfaceExists() && platform::SurfaceIsLost()) platform::SurfaceRestore();
    uint8_t* surface = nullptr;
    int32_t pitch = 0;
    if (!platform::SurfaceLock(&surface, &pitch)) {
        EventLog::Write("ABLOM LOCK-buf");
        return 0;
    }
    if (FirstFrameLogged == 0) {
        FirstFrameLogged = 1;
        EventLog::Writef(" firsttime draw mem_pitch=%d", pitch);
    }
    for (int32_t row = 0; row < kScreenHeight; ++row) {
        std::memcpy(surface + static_cast<std::ptrdiff_t>(row) * pitch, video_buffer + row * kFramePitch,
                    kFramePitch);
    }
    platform::SurfaceUnlock(surface);
    return 1;
}

bool DrawFrame() {
    if (QuitRequested != 0) return false;
    std::memset(video_buffer, 0, kFrameBytes);
    DrawScreen(FrameBlend());
    platform::MouseRead(&MouseState);
    FinishFrame(MouseState.lX);
    return true;
}

int32_t FrameDriver() {
    if (!DrawFrame()) return 0;
    return PresentFrame();
}
