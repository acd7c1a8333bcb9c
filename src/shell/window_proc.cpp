#include "shell/window_proc.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "shell/close_program.h"
#include "shell/demo_recorder.h"
#include "shell/held_input.h"
#include "shell/help.h"
#include "shell/load_screen.h"
#include "shell/menu.h"
#include "shell/menu_highlight.h"
#include "shell/save_actions.h"
#include "shell/settings_screen.h"
#include "shell/sound_output.h"
#include "shell/version.h"
#include "sim/geometry.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "sys/event_log.h"
#include "world/event_script.h"
#include "sys/file_places.h"
#include "world/game_state.h"
#include "world/level_start.h"
#include "world/objective_serial.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

constexpr auto kHelpFileName = "g_help.dat";
constexpr int32_t kTurnStep = 15;
constexpr int32_t kArrowScroll = 4;
constexpr int32_t kWheelScroll = 10;
constexpr int32_t kPageScroll = kHelpVisibleLines * kHelpLinePixels;

// The player's record, or null when level data put PlayerIndex outside the table.
Actor* Player() {
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return nullptr;
    return &Actors[PlayerIndex];
}

// Kind of the player's weapon; a weapon number outside the table fires nothing.
int32_t PlayerWeaponKind() {
    const Actor* player = Player();
    if (player == nullptr || player->Weapon < 0 || player->Weapon >= kWeaponTypeCount) return 0;
    return WeaponTypes[player->Weapon].Kind;
}

void SetPlayerShotRequest(int32_t value) {
    if (PlayerIndex < 0 || PlayerIndex >= kShotSlotCapacity) return;
    ShotSlots[PlayerIndex].Request = value;
}

int32_t LastActorInTable() { return LastActor < kActorCapacity ? LastActor : kActorCapacity - 1; }

void SetUpHelpDocument() {
    char path[sizeof HelpDocument.FileName];
    path[0] = 0;
    // A folder too long for the name leaves it empty, which never opens.
    const std::string found = places::DataFile(kHelpFileName);
    if (found.size() < sizeof path) std::snprintf(path, sizeof path, "%s", found.c_str());
    if (HelpDocument.CheckFile(path) != 0 || HelpDocument.Allocate() != 0) {
        CloseProgram();
        return;
    }
    HelpDocument.AppendText(kGameVersionLine);
    char bot_line[300];
    std::snprintf(bot_line, sizeof bot_line, "%s%s", kBotVersionPrefix, tovik_ver());
    HelpDocument.AppendText(bot_line);
    HelpDocument.LoadFile();
}

void HandleCreate() {
    EventLog::Write("inside WM-CREATE");
    Doors[0] = {51, 52};
    SetUpButtons();
    OfferSavedGame();
    SeedBackdrop(RecordedTickCount());
    SetUpHelpDocument();
}

// Each arrow corrects only its own direction, once.
void TurnPlayerLeft() {
    Actor* player = Player();
    if (player == nullptr) return;
    player->Heading = WrapSub(player->Heading, kTurnStep);
    if (player->Heading < 0) player->Heading = WrapAdd(player->Heading, 360);
}

void TurnPlayerRight() {
    Actor* player = Player();
    if (player == nullptr) return;
    player->Heading = WrapAdd(player->Heading, kTurnStep);
    if (player->Heading > 359) player->Heading = WrapSub(player->Heading, 360);
}

// The MoveKeys bit of a movement key, 0 for any other key.
int32_t MoveKeyBit(uint32_t key) {
    switch (key) {
        case platform::KeyUp:
        case platform::KeyW: return kMoveForward;
        case platform::KeyDown:
        case platform::KeyS: return kMoveBack;
        case platform::KeyA: return kMoveLeft;
        case platform::KeyD: return kMoveRight;
        default: return 0;
    }
}

void KeyDownInPlay(uint32_t key) {
    Actor* player = Player();
    switch (key) {
        case platform::KeyEscape:
            GameState = Menu;
            OfferContinue();
            break;
        case platform::KeyLeft: TurnPlayerLeft(); break;
        case platform::KeyRight: TurnPlayerRight(); break;
        case platform::KeyUp:
        case platform::KeyW:
        case platform::KeyDown:
        case platform::KeyS:
        case platform::KeyA:
        case platform::KeyD: MoveKeys |= MoveKeyBit(key); break;
        case platform::KeyF3: DebugMode ^= 1; break;
        case platform::KeyF4: SetPlayerShotRequest(1); break;
        case platform::KeyF6:
            // Everybody loses a hit point, the player gets it back.
            if (DebugMode != 0) {
                for (int32_t i = 0; i <= LastActorInTable(); ++i) Actors[i].Hp = WrapSub(Actors[i].Hp, 1);
                if (player != nullptr) player->Hp = WrapAdd(player->Hp, 1);
            }
            break;
        case platform::KeyF7:
            if (DebugMode != 0 && player != nullptr) {
                player->X = WrapAdd(CurrentCheckpointRect.Left, 10);
                player->Y = WrapAdd(CurrentCheckpointRect.Top, 10);
            }
            break;
        default: break;
    }
}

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

void KeyDown(uint32_t key) {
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

void KeyUpInPlay(uint32_t key) {
    Actor* player = Player();
    if (key == platform::KeyF4) SetPlayerShotRequest(0);
    const int32_t bit = MoveKeyBit(key);
    if (bit == 0) return;
    // The player stops until the next tick sets the speed from the keys still held.
    MoveKeys &= ~bit;
    if (player != nullptr) player->Speed = 0;
}

void LeftButtonDown(int32_t x, int32_t y) {
    if (GameState == Play) {
        const int32_t kind = PlayerWeaponKind();
        if (kind == kWeaponHitscan) {
            if (Actor* player = Player()) player->FireHeld = 1;
        } else if (kind == kWeaponProjectile) {
            SetPlayerShotRequest(1);
        }
    }
    if (GameState == Menu && SettingsScreenClick(x, y)) return;
    if (GameState == Menu && LoadScreenClick(x, y)) return;
    ClickAt(x, y);
}

void LeftButtonUp() {
    const int32_t kind = PlayerWeaponKind();
    if (kind == kWeaponHitscan) {
        if (Actor* player = Player()) player->FireHeld = 0;
    } else if (kind == kWeaponProjectile) {
        SetPlayerShotRequest(0);
    }
}

int32_t PointX(uint32_t lparam) { return static_cast<int32_t>(lparam & 0xFFFFu); }
int32_t PointY(uint32_t lparam) { return static_cast<int16_t>(static_cast<uint16_t>(lparam >> 16)); }

int32_t HandleMessage(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    switch (kind) {
        case platform::MsgCreate:
            HandleCreate();
            return 0;
        case platform::MsgDestroy:
            platform::PostQuitMessage(0);
            return 0;
        case platform::MsgPaint:
            return 0;  // the frame driver draws, not the paint message
        case platform::MsgKeyDown:
            HeldMoveKeys |= MoveKeyBit(wparam);
            if (wparam == platform::KeyF4) HeldShotKey = 1;
            if (GameState == Menu && SettingsScreenKey(wparam, lparam)) break;
            if (!HandleSoundKey(wparam)) KeyDown(wparam);
            break;
        case platform::MsgKeyUp:
            HeldMoveKeys &= ~MoveKeyBit(wparam);
            if (wparam == platform::KeyF4) HeldShotKey = 0;
            if (GameState == Play) KeyUpInPlay(wparam);
            break;
        case platform::MsgMouseMove:
            if (GameState == Menu && SettingsScreenMouseMove(PointX(lparam), PointY(lparam))) break;
            if (GameState == Menu && LoadScreenMouseMove(PointX(lparam), PointY(lparam))) break;
            if (GameState == Help || GameState == Menu) UpdateHover(PointX(lparam), PointY(lparam));
            break;
        case platform::MsgLButtonDown:
            HeldFireButton = 1;
            LeftButtonDown(PointX(lparam), PointY(lparam));
            break;
        case platform::MsgLButtonUp:
            HeldFireButton = 0;
            LeftButtonUp();
            break;
        case platform::MsgMouseWheel:
            if (GameState == Menu && !SettingsScreenWheel(static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16))))
                LoadScreenWheel(static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16)));
            if (GameState == Help) {
                // Away from the user scrolls up.
                const int32_t movement = static_cast<int16_t>(static_cast<uint16_t>(wparam >> 16));
                if (movement > 0) {
                    ScrollHelpUp(kWheelScroll);
                } else {
                    ScrollHelpDown(kWheelScroll);
                }
            }
            break;
        default:
            break;
    }
    return platform::DefaultWindowProcedure(kind, wparam, lparam);
}

}  // namespace

// Play is entered only from here (the tick never enters it), so this is where the keys
// held at that moment take over.
int32_t WindowProcedure(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    const int32_t state_before = GameState;
    const int32_t result = HandleMessage(kind, wparam, lparam);
    if (state_before != Play && GameState == Play) ResumeHeldKeys();
    if (GameState != Menu && LoadScreenShown == 1) CloseLoadScreen();  // a save loaded, or the menu left
    if (GameState != Menu && SettingsScreenShown == 1) {
        LeaveSettingsScreen();
        CloseSettingsScreen();  // the menu is gone, whatever the file said
    }
    return result;
}
