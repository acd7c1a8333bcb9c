// The whole program on the headless backend, from start-up with the shipped data, fed
// any sequence of platform messages and ticks (the byte form is in input_sequence.h):
// keys from the window procedure's tables, clicks on the buttons and anywhere, mouse
// moves and turns, the wheel, ticks and frames. That reaches the menu, help, pictures,
// play, loss and win in any order the keys allow. After every step the program's state
// must hold: GameState one of the seven, every counter inside its table, and no
// character that a tick moved standing in a wall.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "input_sequence.h"
#include "platform/platform_headless.h"
#include "game/button_drawing.h"
#include "shell/game_main.h"
#include "game/help.h"
#include "game/menu.h"
#include "sim/collision.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// Decodes each input into a queue of headless events and check callbacks, then lets GameMain play
// the queue. PushSteps runs nothing itself, so the checks it pushes fire later, between the events
// they were queued with. A tick is bracketed by SnapshotBeforeTick, which fills Before, and
// CheckAfterTick, which compares character positions with it; the other steps end in CheckStep.
// Before and DebugModeSeen carry state between callbacks, so they are cleared before an input's
// queue is built. ButtonMiddles is filled once at initialisation and must be ready before a button
// click is decoded.
struct Point {
    int32_t x;
    int32_t y;
};
Point ButtonMiddles[kButtonCapacity];

// What the tick checks compare with.
struct BeforeTick {
    // False when the coming tick is not to be compared; the other fields may then be left from an
    // earlier tick and must not be read.
    bool valid;
    int32_t state;
    int32_t current_checkpoint, current_kill_list;
    int32_t last_wall;
    Wall walls[kWallCapacity];
    // Positions are kept by Id rather than by index in Actors, so the comparison does not rely on
    // a character keeping its slot during the tick.
    bool known[kActorCapacity];  // by Id
    int32_t x[kActorCapacity], y[kActorCapacity];
};
BeforeTick Before;
// Set by CheckProgramState once DebugMode is seen on, and kept for the rest of the input, so the
// wall comparison stays off even after DebugMode returns to 0.
bool DebugModeSeen;

// Inside a wall, for a character of a's size at (x, y): an octagon edge meets a wall
// edge, or the centre lies in a wall's box.
bool InsideAWall(const Actor& a, int32_t x, int32_t y) {
    if (OctagonTouchesWalls(MakeOctagon(x, y, a.Radius, a.Diagonal))) return true;
    // An octagon lying wholly within a large wall crosses none of its edges, so the centre is
    // tested too. The bounds are inclusive: with Left 100, a centre at x = 100 counts as inside.
    for (int32_t w = 0; w <= LastWall && w < kWallCapacity; ++w) {
        const Wall& wall = Walls[w];
        if (wall.Left <= x && x <= wall.Right && wall.Top <= y && y <= wall.Bottom) return true;
    }
    return false;
}

bool IsGameState(int32_t s) {
    return s == Play || s == Lost || s == Won || s == Help || s == Menu || s == LoadFailed || s == Picture;
}

void CheckProgramState() {
    FUZZ_CHECK(IsGameState(GameState));
    FUZZ_CHECK(ResumeState == Play || ResumeState == Lost || ResumeState == Won);
    FUZZ_CHECK(MoveKeys >= 0 && MoveKeys <= 15);
    FUZZ_CHECK(DebugMode == 0 || DebugMode == 1);
    FUZZ_CHECK(BackdropCycle >= 0 && BackdropCycle <= 50);
    FUZZ_CHECK(BackdropStepDue == 0 || BackdropStepDue == 1);
    FUZZ_CHECK(QuitRequested == 0 || QuitRequested == 1);
    FUZZ_CHECK(ExitConfirmShown == 0 || ExitConfirmShown == 1);
    FUZZ_CHECK(ButtonCount == 6);
    FUZZ_CHECK(CurrentLevel >= 0 && CurrentLevel <= LastLevel);
    FUZZ_CHECK(LoadedPicture == -1 || (LoadedPicture >= 1 && LoadedPicture <= 999));
    if (DebugMode != 0) DebugModeSeen = true;

    const TextDocument& help = HelpDocument;
    FUZZ_CHECK(help.LineCount >= 2 && help.LineCount <= kHelpLineEntries);
    const int32_t max_scroll = (help.LineCount - kHelpVisibleLines) * kHelpLinePixels;
    // A document shorter than the visible area gives a negative max_scroll, and ScrollY is then
    // left unchecked.
    if (max_scroll >= 0) FUZZ_CHECK(help.ScrollY >= 0 && help.ScrollY <= max_scroll);

    FUZZ_CHECK(LastActor >= -1 && LastActor <= 100);
    FUZZ_CHECK(PlayerIndex >= 0 && PlayerIndex <= 100);
    FUZZ_CHECK(DoorCount >= 0 && DoorCount <= 90);
    // With no walls LastWall is -1. The limit is on walls and doors together: LastWall 450 passes
    // with 50 doors and fails with 51.
    FUZZ_CHECK(LastWall >= -1 && LastWall + DoorCount <= 500);
    FUZZ_CHECK(LastCheckpoint >= 0 && LastCheckpoint <= 100);
    FUZZ_CHECK(LastKillList >= 0 && LastKillList < kKillListCapacity);
    FUZZ_CHECK(LastProjectile >= -1 && LastProjectile < kProjectileCapacity);
    FUZZ_CHECK(CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity);
    FUZZ_CHECK(CurrentKillList >= 0 && CurrentKillList < kKillListCapacity);
    FUZZ_CHECK(strnlen(MessageLine, kMessageLineBytes) <= static_cast<size_t>(kMessageLineMaxLength));
    // strnlen returns the full buffer size when there is no terminator, so the strict comparison
    // also catches an unterminated script without reading past the buffer.
    FUZZ_CHECK(strnlen(ContinuationScript, kContinuationBytes) < static_cast<size_t>(kContinuationBytes));
    FUZZ_CHECK(ContinuationPending == 0 || ContinuationPending == 1);
    // The range check on LastActor above has to come first, as it bounds this loop.
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        FUZZ_CHECK(a.Weapon >= 0 && a.Weapon < kWeaponTypeCount);
        FUZZ_CHECK(a.Model >= 0 && a.Model < kActorModelCount);
        FUZZ_CHECK(a.Id >= 0 && a.Id <= 100);
    }
}

void CheckStep(void*) { CheckProgramState(); }

// Whether a tick's own script may have moved a character (a teleport) or a door.
bool ScriptMayHaveRun() {
    // Any of these differences is taken as a sign that a script ran. The whole wall table is
    // compared, not just the entries up to LastWall. A needless yes costs only this tick's wall
    // comparison.
    return GameState != Before.state || CurrentCheckpoint != Before.current_checkpoint ||
           CurrentKillList != Before.current_kill_list || LastWall != Before.last_wall ||
           std::memcmp(Walls, Before.walls, sizeof Walls) != 0;
}

void SnapshotBeforeTick(void*) {
    Before.valid = GameState == Play && !DebugModeSeen;
    if (!Before.valid) return;
    Before.state = GameState;
    Before.current_checkpoint = CurrentCheckpoint;
    Before.current_kill_list = CurrentKillList;
    Before.last_wall = LastWall;
    std::memcpy(Before.walls, Walls, sizeof Walls);
    std::memset(Before.known, 0, sizeof Before.known);
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        // The Id indexes the arrays in Before, so one out of range is skipped here;
        // CheckProgramState is what reports it.
        if (a.Id < 0 || a.Id >= kActorCapacity) continue;
        Before.known[a.Id] = true;
        Before.x[a.Id] = a.X;
        Before.y[a.Id] = a.Y;
    }
}

// A character that stood clear of every wall and was moved by the tick stands clear of
// them after it.
void CheckAfterTick(void*) {
    // Runs ahead of the early return, so the general state is checked after a tick in any
    // GameState, not only in play.
    CheckProgramState();
    if (!Before.valid || ScriptMayHaveRun()) return;
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        if (a.Id < 0 || a.Id >= kActorCapacity || !Before.known[a.Id]) continue;
        const int32_t x0 = Before.x[a.Id], y0 = Before.y[a.Id];
        // A character already in a wall before the tick proves nothing about this move, so only a
        // move from a clear spot to a blocked one fails.
        if ((a.X == x0 && a.Y == y0) || InsideAWall(a, x0, y0)) continue;
        if (InsideAWall(a, a.X, a.Y)) {
            std::fprintf(stderr, "character %d moved from (%d, %d) into a wall at (%d, %d)\n", a.Id,
                         Before.x[a.Id], Before.y[a.Id], a.X, a.Y);
            // A negated string literal is false, so this check fails whenever it is reached and
            // prints the text as its message.
            FUZZ_CHECK(!"a character moved into a wall");
        }
    }
}

// Runs as a queued action, so the movement is handed to the backend when playback gets here, not
// while the queue is being built. The number itself travels in the pointer argument, which is
// never dereferenced.
void QueueTurn(void* movement) { headless::QueueMouse(static_cast<int32_t>(reinterpret_cast<intptr_t>(movement))); }

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t Word() {
        // The low byte is read in its own statement because C++ does not fix the order in which
        // the operands of | are evaluated. The result is signed: bytes 0x38, 0xFF make 0xFF38,
        // which is -200, so points outside the window can be reached.
        const uint8_t low = Byte();
        return static_cast<int16_t>(static_cast<uint16_t>(low | Byte() << 8));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Turns the bytes into the headless backend's script, with the checks between the steps.
void PushSteps(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    int32_t ticks = 0;
    int32_t frames = 0;
    while (!in.AtEnd()) {
        // The remainder makes every byte a valid operation: 22 % 13 is 9, OpTicks.
        const uint8_t op = in.Byte() % fuzz::OpCount;
        switch (op) {
            case fuzz::OpKeyDown:
                headless::PushKeyDown(fuzz::kInputKeys[in.Byte() % fuzz::kInputKeyCount]);
                break;
            case fuzz::OpKeyUp:
                headless::PushKeyUp(fuzz::kInputKeys[in.Byte() % fuzz::kInputKeyCount]);
                break;
            case fuzz::OpKey:
                headless::PushKey(fuzz::kInputKeys[in.Byte() % fuzz::kInputKeyCount]);
                break;
            case fuzz::OpClickButton: {
                const Point p = ButtonMiddles[in.Byte() % kButtonCapacity];
                headless::PushClick(p.x, p.y);
                break;
            }
            case fuzz::OpClick: {
                // x is taken first in its own statement, since two Word() calls in one argument
                // list could be evaluated in either order and swap the coordinates.
                const int32_t x = in.Word();
                headless::PushClick(x, in.Word());
                break;
            }
            case fuzz::OpMouseMove: {
                const int32_t x = in.Word();
                headless::PushMouseMove(x, in.Word());
                break;
            }
            case fuzz::OpButtonDown:
            case fuzz::OpButtonUp:
                headless::PushMessage(op == fuzz::OpButtonDown ? platform::MsgLButtonDown : platform::MsgLButtonUp,
                                      op == fuzz::OpButtonDown ? 1 : 0,
                                      platform::PackPoint(fuzz::kScreenMiddleX, fuzz::kScreenMiddleY));
                break;
            case fuzz::OpWheel: {
                const int32_t movement = (in.Byte() & 1) != 0 ? 120 : -120;
                // The movement sits in the high 16 bits: 120 gives 0x00780000 and -120 gives
                // 0xFF880000. Converting to unsigned first keeps the shift well defined for the
                // negative value.
                headless::PushMessage(platform::MsgMouseWheel, static_cast<uint32_t>(movement) << 16,
                                      platform::PackPoint(fuzz::kScreenMiddleX, fuzz::kScreenMiddleY));
                break;
            }
            case fuzz::OpTicks: {
                const int32_t n = 1 + in.Byte() % fuzz::kMaxTicksPerStep;
                // The budget spans the whole input: three steps asking for 50 ticks get 50, 50 and
                // 20. Ticks are pushed singly so that each has its own snapshot and check.
                for (int32_t k = 0; k < n && ticks < fuzz::kTickBudget; ++k, ++ticks) {
                    headless::PushAction(SnapshotBeforeTick, nullptr);
                    headless::PushTicks(1);
                    headless::PushAction(CheckAfterTick, nullptr);
                }
                // Skips the CheckStep below, because CheckAfterTick has already checked the state
                // after each tick.
                continue;
            }
            case fuzz::OpFrames: {
                const int32_t n = 1 + in.Byte() % fuzz::kMaxFramesPerStep;
                // Cuts the request to what is left of the budget: with 58 frames used, a request
                // for 4 gives 2. Since frames cannot pass the budget, allowed does not go below 0.
                const int32_t allowed = n < fuzz::kFrameBudget - frames ? n : fuzz::kFrameBudget - frames;
                if (allowed > 0) headless::PushIdle(allowed);
                frames += allowed;
                break;
            }
            case fuzz::OpTurn: {
                const auto movement = static_cast<intptr_t>(static_cast<int8_t>(in.Byte()));
                // The action must precede the idle pass, so that the movement is waiting when that
                // frame reads the mouse. Byte 0xFE becomes -2 through int8_t and keeps its sign in
                // the pointer-sized value.
                headless::PushAction(QueueTurn, reinterpret_cast<void*>(movement));
                headless::PushIdle(1);
                break;
            }
            case fuzz::OpClose:
                headless::PushMessage(platform::MsgClose);
                break;
            default: break;
        }
        headless::PushAction(CheckStep, nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    // The data is copied once per process and shared by its runs. Extensions are matched in lower
    // case only, and copy_file throws if a copy fails.
    for (const auto& entry : std::filesystem::directory_iterator(ZELVAR_GAME_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".dat" && ext != ".bmp") continue;
        std::filesystem::copy_file(entry.path(), std::filesystem::path(fuzz::WorkDir()) / entry.path().filename());
    }
    // Has to run before the loop, which reads the button rectangles it sets up.
    SetUpButtons();
    for (int32_t i = 0; i < kButtonCapacity; ++i) {
        ButtonMiddles[i] = {(Buttons[i].Left + Buttons[i].Right) / 2, (Buttons[i].Top + Buttons[i].Bottom) / 2};
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    ResetGameProgram();
    headless::Reset();
    Before.valid = false;
    DebugModeSeen = false;
    // Queued ahead of the steps, so even an empty input gets one check during playback.
    headless::PushAction(CheckStep, nullptr);
    PushSteps(data, size);
    // Playback happens here; everything must be queued before this call.
    FUZZ_CHECK(GameMain() == 0);
    CheckProgramState();
    ResetGameProgram();
    headless::Reset();
    return 0;
}
