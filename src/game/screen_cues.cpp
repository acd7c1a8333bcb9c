#include "game/screen_cues.h"

#include "game/load_screen.h"
#include "game/level_select.h"
#include "game/settings_screen.h"
#include "world/game_state.h"

platform::PadLayout PadLayoutOfScreen(int32_t game_state) {
    switch (game_state) {
        case Play: return platform::PadLayout::Play;
        case Menu: return platform::PadLayout::Menu;
        case Picture: return platform::PadLayout::Picture;
        case kLoadScreenNumber:
        case kLevelSelectScreenNumber:
        case kSettingsScreenNumber: return platform::PadLayout::List;
        // Screens that ESC leaves for the menu or the next level.
        case Help:
        case Lost:
        case Won:
        case LoadFailed:
        case UnusedState: return platform::PadLayout::GoesBack;
        default: return platform::PadLayout::Other;
    }
}

void TellPlatformTheScreen() {
    platform::CapturePointer(GameState == Play);
    int32_t screen = GameState;
    if (GameState == Menu && LoadScreenShown == 1) screen = kLoadScreenNumber;
    if (GameState == Menu && LevelSelectShown == 1) screen = kLevelSelectScreenNumber;
    if (GameState == Menu && SettingsScreenShown == 1) screen = kSettingsScreenNumber;
    platform::ShowPadLayout(PadLayoutOfScreen(screen), screen);
}
