#include "game/screen_input.h"

#include "game/close_program.h"
#include "game/held_input.h"
#include "game/help.h"
#include "game/level_start.h"
#include "game/level_select.h"
#include "game/load_screen.h"
#include "game/menu.h"
#include "game/menu_highlight.h"
#include "game/play_keys.h"
#include "game/reached_levels.h"
#include "game/save_actions.h"
#include "game/settings_screen.h"
#include "platform/platform.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/objective_serial.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

constexpr int32_t kArrowScroll = 4;
constexpr int32_t kWheelScroll = 10;
constexpr int32_t kPageScroll = kHelpVisibleLines * kHelpLinePixels;

// SPACE on the picture screen. A picture shown by a script leads into play and runs the
// rest of that script, once; one brought back with F2 only returns to the menu.
void DismissPicture() {
    if (PictureReshown != 0) {
        PictureReshown = 0;
        GameState = Menu;
        return;
    }
    // The rest of a level's start script (its briefing) sets the level's first objective:
    // nothing has been reached yet, so nothing is saved for it.
    const bool level_starting = LevelEntered == 0;
    EnterPlay();
    if (ContinuationPending == 0) return;
    // Cleared first: the continuation may show a picture of its own and store a new one.
    ContinuationPending = 0;
    if (!level_starting) NoteObjectiveReached();
    RunScript(ContinuationScript);
}

}  // namespace

void SetUpGame(uint32_t (*read_clock)()) {
    Doors[0] = {51, 52};
    SetUpButtons();
    OfferSavedGame();
    SeedBackdrop(read_clock());
    SetUpHelpDocument();
}

void NoteKeyHeld(uint32_t key) {
    HeldMoveKeys |= MoveKeyBit(key);
    if (key == platform::KeyF4) HeldShotKey = 1;
}

bool KeyTakenFirst(uint32_t key, uint32_t key_place) {
    return GameState == Menu && SettingsScreenKey(key, key_place);
}

void KeyPressed(uint32_t key) {
    if (key == platform::KeyF12) CloseProgram();
    if (HandleSaveKey(key)) return;  // quick save and load, wherever they apply
    switch (GameState) {
        case Play:
            KeyDownInPlay(key);
            break;
        case Lost:
        case UnusedState:
        case LoadFailed:
            if (key == platform::KeyEscape) GameState = Menu;
            break;
        case Won:
            if (key == platform::KeyEscape) AdvanceFromWon();
            break;
        case Help:
            if (key == platform::KeyEscape) GameState = Menu;
            if (key == platform::KeyUp) ScrollHelpUp(kArrowScroll);
            if (key == platform::KeyDown) ScrollHelpDown(kArrowScroll);
            if (key == platform::KeyPageUp) ScrollHelpUp(kPageScroll);
            if (key == platform::KeyPageDown) ScrollHelpDown(kPageScroll);
            if (key == platform::KeyHome) ScrollHelpToTop();
            if (key == platform::KeyEnd) ScrollHelpToEnd();
            break;
        case Menu:
            if (LevelSelectKey(key)) break;
            if (LoadScreenKey(key)) break;
            if (key == platform::KeyEscape) ResumeFromMenu();
            if (key == platform::KeyF1) GameState = Help;
            if (key == platform::KeyF2) ReshowPicture();
            if (key == platform::KeyUp || key == platform::KeyLeft) MoveHighlight(-1);
            if (key == platform::KeyDown || key == platform::KeyRight) MoveHighlight(+1);
            if (key == platform::KeyReturn) PressHighlighted();
            break;
        case Picture:
            if (key == platform::KeySpace) DismissPicture();
            break;
        default: break;
    }
}

void KeyReleased(uint32_t key) {
    HeldMoveKeys &= ~MoveKeyBit(key);
    if (key == platform::KeyF4) HeldShotKey = 0;
    if (GameState == Play) KeyUpInPlay(key);
}

void PointerMoved(int32_t x, int32_t y) {
    if (GameState == Menu && LevelSelectMouseMove(x, y)) return;
    if (GameState == Menu && SettingsScreenMouseMove(x, y)) return;
    if (GameState == Menu && LoadScreenMouseMove(x, y)) return;
    if (GameState == Help || GameState == Menu) UpdateHover(x, y);
}

void ButtonPressed(int32_t x, int32_t y) {
    HeldFireButton = 1;
    if (GameState == Play) FireButtonDown();
    if (GameState == Menu && LevelSelectClick(x, y)) return;
    if (GameState == Menu && SettingsScreenClick(x, y)) return;
    if (GameState == Menu && LoadScreenClick(x, y)) return;
    ClickAt(x, y);
}

void ButtonReleased() {
    HeldFireButton = 0;
    FireButtonUp();
}

void WheelTurned(int32_t movement) {
    if (GameState == Menu && !LevelSelectWheel(movement)) LoadScreenWheel(movement);
    if (GameState == Menu && !SettingsScreenWheel(movement)) LoadScreenWheel(movement);
    if (GameState == Help) {
        // Away from the user scrolls up.
        if (movement > 0) {
            ScrollHelpUp(kWheelScroll);
        } else {
            ScrollHelpDown(kWheelScroll);
        }
    }
}

void FollowScreenChange(int32_t state_before) {
    if (state_before != Play && GameState == Play) ResumeHeldKeys();
    if (GameState != Menu && LoadScreenShown == 1) CloseLoadScreen();
    if (GameState != Menu && LevelSelectShown == 1) CloseLevelSelect();
    NoteCurrentLevelReached();
    if (GameState != Menu && SettingsScreenShown == 1) {
        LeaveSettingsScreen();
        CloseSettingsScreen();  // the menu is gone, whatever the file said
    }
}
