#include "game/screen_frame.h"

#include "game/level_select.h"
#include "game/load_screen.h"
#include "game/save_actions.h"
#include "game/screen_notice.h"
#include "game/screens.h"
#include "game/settings_screen.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/play_screen.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

// The mouse turns the player by one degree per unit, corrected once each way.
void TurnPlayerByMouse(int32_t mouse_dx) {
    Actor& player = Actors[PlayerIndex];
    int32_t heading = static_cast<int32_t>(static_cast<uint32_t>(player.Heading) +
                                           static_cast<uint32_t>(mouse_dx));
    if (heading > 359) heading -= 360;
    if (heading < 0) heading += 360;
    player.Heading = heading;
}

}  // namespace

void DrawScreen(float blend) {
    switch (GameState) {
        case Play: DrawPlayScreen(blend); break;
        case Lost: DrawLostScreen(video_buffer, kFramePitch); break;
        case Won: DrawWonScreen(video_buffer, kFramePitch); break;
        case Help: DrawHelpScreen(video_buffer, kFramePitch); break;
        case Menu:
            DrawMenuScreen(video_buffer, kFramePitch);
            DrawLoadScreen(video_buffer, kFramePitch);
            DrawLevelSelect(video_buffer, kFramePitch);
            DrawSettingsScreen(video_buffer, kFramePitch);
            break;
        case Picture: DrawPictureScreen(video_buffer, kFramePitch); break;
        default: break;  // 5, LoadFailed and anything out of range stay black
    }
}

void FinishFrame(int32_t mouse_dx) {
    if (GameState == Play) {
        DrawStatusLines();
        TurnPlayerByMouse(mouse_dx);
    }
    if (LoadScreenShown == 0 && LevelSelectShown == 0 && SettingsScreenShown == 0) {
        DrawSaveOverlay(video_buffer, FramePitchNow());
    }
    DrawNotice(video_buffer, FramePitchNow());
}
