// Any bytes as a level file (the input is the unscrambled text, so corpora stay
// readable). Three readings of one file:
//  1. ReadLine against a plain model of the line rules that looks at the whole file
//     at once, so every compaction and refill of the reader's window is checked;
//  2. ReadContentLine against the same model with comment lines dropped;
//  3. LoadLevel, which must give a known code and, when it accepts the file, leave
//     every counter and index inside its table; an accepted level is then started
//     and played for a few ticks and drawn, as the game would.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "level_checks.h"
#include "line_model.h"
#include "render/play_screen.h"
#include "sim/tick.h"
#include "sim/weapons.h"
#include "tovik/tovik.h"
#include "world/event_script.h"
#include "world/game_state.h"
#include "world/level_loader.h"
#include "world/line_reader.h"
#include "world/world.h"

namespace {

constexpr const char* kLevelName = "level1.dat";

// What the state after a tick or a script must still satisfy.
void CheckWorldInBounds() {
    FUZZ_CHECK(LastActor >= -1 && LastActor <= 100);
    FUZZ_CHECK(PlayerIndex >= 0 && PlayerIndex < kActorCapacity);
    FUZZ_CHECK(LastProjectile >= -1 && LastProjectile < kProjectileCapacity);
    FUZZ_CHECK(CurrentCheckpoint >= 0 && CurrentCheckpoint < kCheckpointCapacity);
    FUZZ_CHECK(CurrentKillList >= 0 && CurrentKillList < kKillListCapacity);
    FUZZ_CHECK(strnlen(MessageLine, kMessageLineBytes) <= static_cast<size_t>(kMessageLineMaxLength));
    FUZZ_CHECK(strnlen(ContinuationScript, kContinuationBytes) < static_cast<size_t>(kContinuationBytes));
}

// The level start of a new game, then ESC into play: a few ticks, each followed by a frame.
void PlayLoadedLevel() {
    for (int32_t i = 0; i <= LastActor; ++i) bot_move2(kBotInitSlot, i, 0, nullptr, 0, nullptr, nullptr, nullptr);
    CurrentKillList = 0;
    RunScript(Checkpoints[0].Script);
    for (int32_t i = 0; i <= LastActor; ++i) SetActorSize(Actors[i], Actors[i].Radius);
    for (int tick = 0; tick < 4; ++tick) {
        GameState = Play;
        SimulationTick();
        CheckWorldInBounds();
        if (GameState != Play) continue;
        DrawPlayScreen();
        DrawStatusLines();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    fuzz::UseSolidFont();
    fuzz::UseExactFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    fuzz::WriteScrambled(kLevelName, data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::CheckReadLine(kLevelName, text);
    fuzz::CheckReadContentLine(kLevelName, text);

    ResetGameState();
    if (fuzz::LoadAndCheckLevel(kLevelName) == 0) PlayLoadedLevel();
    return 0;
}
