#include "shell/frame_driver.h"

#include <cstring>

#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/smooth_motion.h"
#include "shell/load_screen.h"
#include "shell/save_actions.h"
#include "shell/screen_notice.h"
#include "shell/screens.h"
#include "shell/settings_screen.h"
#include "sys/event_log.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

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

void DrawCurrentScreen() {
    switch (GameState) {
        case Play: DrawPlayScreen(FrameBlend()); break;
        case Lost: DrawLostScreen(video_buffer, kFramePitch); break;
        case Won: DrawWonScreen(video_buffer, kFramePitch); break;
        case Help: DrawHelpScreen(video_buffer, kFramePitch); break;
        case Menu:
            DrawMenuScreen(video_buffer, kFramePitch);
            DrawLoadScreen(video_buffer, kFramePitch);
            DrawSettingsScreen(video_buffer, kFramePitch);
            break;
        case Picture: DrawPictureScreen(video_buffer, kFramePitch); break;
        default: break;  // 5, LoadFailed and anything out of range stay black
    }
}

// The mouse turns the player by one degree per unit, corrected once each way.
void TurnPlayerByMouse() {
    Actor& player = Actors[PlayerIndex];
    int32_t heading = static_cast<int32_t>(static_cast<uint32_t>(player.Heading) +
                                           static_cast<uint32_t>(MouseState.lX));
    if (heading > 359) heading -= 360;
    if (heading < 0) heading += 360;
    player.Heading = heading;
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
    DrawCurrentScreen();
    platform::MouseRead(&MouseState);
    if (GameState == Play) {
        DrawStatusLines();
        TurnPlayerByMouse();
    }
    if (LoadScreenShown == 0 && SettingsScreenShown == 0) DrawSaveOverlay(video_buffer, kFramePitch);
    DrawNotice(video_buffer, kFramePitch);
    return true;
}

int32_t FrameDriver() {
    if (!DrawFrame()) return 0;
    return PresentFrame();
}
