#include "shell/window_proc.h"

#include "game/screen_input.h"
#include "platform/platform.h"
#include "shell/demo_recorder.h"
#include "shell/sound_output.h"
#include "sys/event_log.h"
#include "world/game_state.h"

namespace {

int32_t PointX(uint32_t lparam) { return static_cast<int32_t>(lparam & 0xFFFFu); }
int32_t PointY(uint32_t lparam) { return static_cast<int16_t>(static_cast<uint16_t>(lparam >> 16)); }
int32_t WheelMovement(uint32_t wparam) { return static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16)); }

int32_t HandleMessage(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    switch (kind) {
        case platform::MsgCreate:
            EventLog::Write("inside WM-CREATE");
            SetUpGame(RecordedTickCount);
            return 0;
        case platform::MsgDestroy:
            platform::PostQuitMessage(0);
            return 0;
        case platform::MsgPaint:
            return 0;  // the frame driver draws, not the paint message
        case platform::MsgKeyDown:
            NoteKeyHeld(wparam);
            if (KeyTakenFirst(wparam, lparam)) break;
            if (!HandleSoundKey(wparam)) KeyPressed(wparam);
            break;
        case platform::MsgKeyUp:
            KeyReleased(wparam);
            break;
        case platform::MsgMouseMove:
            PointerMoved(PointX(lparam), PointY(lparam));
            break;
        case platform::MsgLButtonDown:
            ButtonPressed(PointX(lparam), PointY(lparam));
            break;
        case platform::MsgLButtonUp:
            ButtonReleased();
            break;
        case platform::MsgMouseWheel:
            WheelTurned(WheelMovement(wparam));
            break;
        default:
            break;
    }
    return platform::DefaultWindowProcedure(kind, wparam, lparam);
}

}  // namespace

int32_t WindowProcedure(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    const int32_t state_before = GameState;
    const int32_t result = HandleMessage(kind, wparam, lparam);
    FollowScreenChange(state_before);
    return result;
}
