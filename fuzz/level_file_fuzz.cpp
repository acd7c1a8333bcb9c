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
#include <string>
#include <vector>

#include "fuzz_support.h"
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

void CheckReadLine(const std::vector<fuzz::ModelLine>& model) {
    LineReader reader;
    FUZZ_CHECK(Open(reader, kLevelName));
    for (const fuzz::ModelLine& want : model) {
        const int32_t got = ReadLine(reader);
        FUZZ_CHECK(got == want.Result);
        FUZZ_CHECK(want.Line == reader.Line);
        FUZZ_CHECK(reader.Cursor >= 0 && reader.Cursor <= reader.End && reader.End <= kLineReaderWindowBytes);
    }
    const int32_t last = model.back().Result;
    if (last == kEndOfData) {
        FUZZ_CHECK(ReadLine(reader) == kAfterEnd);
        FUZZ_CHECK(ReadLine(reader) == kAfterEnd);
    } else {
        // A failure leaves the reader where it was: the same failure again.
        FUZZ_CHECK(ReadLine(reader) == last);
    }
    FUZZ_CHECK(reader.Line[0] == '\0');
    Close(reader);
}

void CheckReadContentLine(const std::vector<fuzz::ModelLine>& model) {
    LineReader reader;
    FUZZ_CHECK(Open(reader, kLevelName));
    for (const fuzz::ModelLine& want : model) {
        const bool delivered = want.Result == kLineOk || want.Result == kEndOfData;
        if (!delivered) break;
        if (!want.Line.empty() && want.Line[0] == '/') continue;
        FUZZ_CHECK(ReadContentLine(reader) == 0);
        FUZZ_CHECK(want.Line == reader.Line);
    }
    // Whatever ended the model's lines (a failure, or the end of the data) ends here too.
    FUZZ_CHECK(ReadContentLine(reader) == 1);
    Close(reader);
}

bool KnownLoadCode(int32_t code) {
    return (code >= 0 && code <= 84) || (code >= 89 && code <= kLevelBadDoorWallB) || code == kLevelCannotOpen;
}

bool ScriptFits(const char* script) { return strnlen(script, kScriptBytes) <= static_cast<size_t>(kScriptMaxLength); }

void CheckLoadedTables() {
    FUZZ_CHECK(LastActor >= 0 && LastActor <= 100);
    FUZZ_CHECK(PlayerIndex >= 0 && PlayerIndex <= LastActor);
    FUZZ_CHECK(LastCheckpoint >= 1 && LastCheckpoint <= 100);
    FUZZ_CHECK(LastKillList < kKillListCapacity);
    FUZZ_CHECK(DoorCount >= 0 && DoorCount <= 90);
    FUZZ_CHECK(LastWall >= -1 && LastWall + DoorCount <= 500);
    for (int32_t i = 0; i <= LastActor; ++i) {
        const Actor& a = Actors[i];
        FUZZ_CHECK(a.Id == i);
        FUZZ_CHECK(a.Model >= 0 && a.Model < kActorModelCount);
        FUZZ_CHECK(a.Weapon >= 0 && a.Weapon < kWeaponTypeCount);
        FUZZ_CHECK(a.Radius == ActorModels[a.Model].Radius && a.Hp == ActorModels[a.Model].Hp);
    }
    for (int32_t i = 0; i < DoorCount; ++i) {
        FUZZ_CHECK(Doors[i].WallA >= 0 && Doors[i].WallA <= LastWall + DoorCount);
        FUZZ_CHECK(Doors[i].WallB >= 0 && Doors[i].WallB <= LastWall + DoorCount);
    }
    for (int32_t i = 0; i <= LastCheckpoint; ++i) {
        FUZZ_CHECK(Checkpoints[i].Index == i && Checkpoints[i].Active == 0);
        FUZZ_CHECK(ScriptFits(Checkpoints[i].Script));
    }
    for (int32_t i = 0; i <= LastKillList; ++i) {
        FUZZ_CHECK(KillLists[i].Count >= 0 && KillLists[i].Count <= kKillListMembers);
        FUZZ_CHECK(KillLists[i].Active == 0 && KillLists[i].Killed == 0);
        FUZZ_CHECK(ScriptFits(KillLists[i].Script));
    }
    FUZZ_CHECK(strnlen(ClosingText, kClosingTextBytes) <= static_cast<size_t>(kClosingTextMaxLength));
}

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
        SimulationTickLocked();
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
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<fuzz::ModelLine> model = fuzz::ModelLines(text);
    CheckReadLine(model);
    CheckReadContentLine(model);

    ResetWorld();
    ResetGameState();
    ResetWeapons();
    const int32_t code = LoadLevel(kLevelName, Actors, &PlayerIndex, &LastActor, &LastWall, &LastCheckpoint,
                                   &LastKillList, &DoorCount, Walls, Checkpoints, KillLists, Doors, WeaponTypes,
                                   ActorModels, ClosingText);
    FUZZ_CHECK(KnownLoadCode(code));
    if (code == 0) {
        CheckLoadedTables();
        PlayLoadedLevel();
    }
    return 0;
}
