#include "shell/saved_game.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/bot_state_functions.h"
#include "shell/held_input.h"
#include "shell/menu.h"
#include "shell/save_slots.h"
#include "shell/saved_difficulty.h"
#include "sim/random.h"
#include "world/button_table.h"
#include "world/difficulty.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "world/level_start.h"
#include "world/picture.h"
#include "world/projectiles.h"
#include "world/played_level.h"
#include "world/save_file.h"
#include "world/world.h"

namespace {

// A copy of every part of the game a save holds.
struct GameSnapshot {
    Actor ActorTable[kActorCapacity];
    int32_t Counters[9];  // PlayerIndex, LastActor, LastWall, DoorCount, LastCheckpoint,
                          // LastKillList, CurrentCheckpoint, CurrentKillList, CurrentLevel
    Wall WallTable[kWallCapacity];
    Door DoorTable[kDoorCapacity];
    Checkpoint CheckpointTable[kCheckpointCapacity];
    KillList KillListTable[kKillListCapacity];
    WeaponType WeaponTable[kWeaponTypeCount];
    ActorModel ModelTable[kActorModelCount];
    char Closing[kClosingTextBytes];
    CheckpointRect CheckpointBox;
    char Message[kMessageLineBytes];
    char Continuation[kContinuationBytes];
    int32_t ContinuationDue;
    char LevelFile[sizeof LevelFileName];
    Projectile ProjectileTable[kProjectileCapacity];
    int32_t LastProjectileIndex;
    ShotSlot ShotTable[kShotSlotCapacity];
    // GameState, ResumeState, MoveKeys, DebugMode, BackdropStepDue, BackdropCycle,
    // LevelEntered, ExitConfirmShown, SavedContinueDisabled, ButtonCount, LoadedPicture,
    // PictureReshown
    int32_t GameWords[12];
    Button ButtonTable[kButtonCapacity];
    uint8_t Backdrop[kBackdropWidth * kBackdropHeight];
    uint32_t Random;
};

// The snapshot, the bot module's block, whose size is the module's own, and the path
// of the --level file played (empty in the campaign, whose saves have no such section).
struct SavedParts {
    GameSnapshot Game;
    std::vector<char> Bots;
    std::vector<char> OnlyLevel;
    // The level's difficulty when it is not Normal: one little-endian int32 (a game at
    // Normal writes no such section, so its saves are as they always were).
    std::vector<char> LevelDifficulty;
};

// The same limit holds in Capture and in Decode, so a save is never written with a bot block too
// large to be read back.
constexpr int32_t kBotBlockLimit = 1 << 16;
constexpr std::size_t kOnlyLevelPathLimit = 4096;

// The position in this list is the index into Counters, and other code uses it by number:
// Counters[0] is PlayerIndex and Counters[8] is CurrentLevel. The asserts below compare only the
// lengths, so a changed order would still compile but give the values of existing saves to other
// globals.
int32_t* const kCounterGlobals[] = {&PlayerIndex,       &LastActor,       &LastWall,
                                    &DoorCount,         &LastCheckpoint,  &LastKillList,
                                    &CurrentCheckpoint, &CurrentKillList, &CurrentLevel};
// Indexes used by number further down: 0 GameState, 1 ResumeState, 5 BackdropCycle, 7
// ExitConfirmShown, 9 ButtonCount, 10 LoadedPicture, 11 PictureReshown.
int32_t* const kGameGlobals[] = {&GameState,        &ResumeState,      &MoveKeys,         &DebugMode,
                                 &BackdropStepDue,  &BackdropCycle,    &LevelEntered,     &ExitConfirmShown,
                                 &SavedContinueDisabled, &ButtonCount, &LoadedPicture,    &PictureReshown};
static_assert(std::size(kCounterGlobals) == std::size(GameSnapshot{}.Counters));
static_assert(std::size(kGameGlobals) == std::size(GameSnapshot{}.GameWords));

// Every fixed-size part: its tag, its place in the snapshot and in the game.
struct Part {
    // Four characters and the terminating zero.
    char Tag[5];
    // An offset rather than a pointer, because each save or load allocates a snapshot of its own;
    // At() adds it to the start of the one in hand.
    std::size_t Offset;
    void* Global;
    std::size_t Size;
};

// The size comes from the snapshot's member, and that many bytes are copied to and from the
// global. The two must therefore have the same type and extent; the cast to void* hides a mismatch
// from the compiler.
#define PART(tag, member, global) \
    Part { tag, offsetof(GameSnapshot, member), static_cast<void*>(global), sizeof(GameSnapshot::member) }

// Encode and Decode both walk this list from front to back, so its order is also the order of the
// sections in the file.
const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = {
        PART("ACTR", ActorTable, Actors),         PART("WALL", WallTable, Walls),
        PART("DOOR", DoorTable, Doors),           PART("CHKP", CheckpointTable, Checkpoints),
        PART("KILL", KillListTable, KillLists),   PART("WEAP", WeaponTable, WeaponTypes),
        PART("MODL", ModelTable, ActorModels),    PART("TEXT", Closing, ClosingText),
        PART("CBOX", CheckpointBox, &CurrentCheckpointRect), PART("MESG", Message, MessageLine),
        PART("CONT", Continuation, ContinuationScript), PART("CDUE", ContinuationDue, &ContinuationPending),
        PART("LVLF", LevelFile, LevelFileName),   PART("PROJ", ProjectileTable, Projectiles),
        PART("LPRJ", LastProjectileIndex, &LastProjectile), PART("SHOT", ShotTable, ShotSlots),
        PART("BTNS", ButtonTable, Buttons),       PART("BKDP", Backdrop, BackdropGrid),
    };
    return parts;
}
#undef PART

char* At(GameSnapshot& s, const Part& p) { return reinterpret_cast<char*>(&s) + p.Offset; }

bool Capture(SavedParts& parts) {
    GameSnapshot& s = parts.Game;
    for (const Part& p : Parts()) std::memcpy(At(s, p), p.Global, p.Size);
    for (std::size_t i = 0; i < std::size(kCounterGlobals); ++i) s.Counters[i] = *kCounterGlobals[i];
    for (std::size_t i = 0; i < std::size(kGameGlobals); ++i) s.GameWords[i] = *kGameGlobals[i];
    s.Random = RandomGeneratorState();
    const BotStateFunctions& bots = BotSaveFunctions();
    const int32_t size = bots.Size();
    if (size < 0 || size > kBotBlockLimit) return false;
    parts.Bots.assign(static_cast<std::size_t>(size), 0);
    if (bots.Export(parts.Bots.data(), size) != size) return false;
    if (const char* only = OnlyLevelFile()) parts.OnlyLevel.assign(only, only + std::strlen(only) + 1);
    parts.LevelDifficulty = EncodeSavedDifficulty(::LevelDifficulty);
    // A save taken from the menu (the program ends there) brings the level back, not
    // the menu: the level goes on from the screen the menu would return to.
    int32_t& state = s.GameWords[0];
    if (s.GameWords[11] != 0) {  // a picture brought back with F2 from the menu
        state = Menu;
        s.GameWords[11] = 0;
    }
    if (state == Menu || state == Help) {
        state = s.GameWords[1];
        s.GameWords[7] = 0;  // no exit question
    }
    return true;
}

// The debug mode is kept in a save for its format but never taken from it: it is the
// player's choice of the moment. (The keys held are taken and then replaced by the ones
// held now, so that the player stops when a key the save walked by is not held.)
bool TakenFromSave(const int32_t* global) { return global != &DebugMode; }

// Overwrites the game without any check, so it may run only on a snapshot that has passed all of
// them.
void Commit(GameSnapshot& s) {
    for (const Part& p : Parts()) std::memcpy(p.Global, At(s, p), p.Size);
    for (std::size_t i = 0; i < std::size(kCounterGlobals); ++i) *kCounterGlobals[i] = s.Counters[i];
    for (std::size_t i = 0; i < std::size(kGameGlobals); ++i) {
        if (TakenFromSave(kGameGlobals[i])) *kGameGlobals[i] = s.GameWords[i];
    }
    SeedRandom(s.Random);
    // Comes after the loop above, which has just put the saved MoveKeys in place.
    TakeHeldInput();
}

std::string Encode(const SavedParts& parts) {
    const GameSnapshot& s = parts.Game;
    SaveBodyWriter w;
    w.Section("CNTR", s.Counters, sizeof s.Counters);
    w.Section("GAME", s.GameWords, sizeof s.GameWords);
    w.Section("RAND", &s.Random, sizeof s.Random);
    for (const Part& p : Parts()) w.Section(p.Tag, At(const_cast<GameSnapshot&>(s), p), p.Size);
    w.Section("BOTS", parts.Bots.data(), parts.Bots.size());
    if (!parts.OnlyLevel.empty()) w.Section("ONLY", parts.OnlyLevel.data(), parts.OnlyLevel.size());
    if (!parts.LevelDifficulty.empty()) w.Section("DIFF", parts.LevelDifficulty.data(), parts.LevelDifficulty.size());
    return w.Bytes();
}

bool Decode(const char* body, std::size_t size, SavedParts& parts) {
    GameSnapshot& s = parts.Game;
    SaveBodyReader r(body, size);
    r.Section("CNTR", s.Counters, sizeof s.Counters);
    r.Section("GAME", s.GameWords, sizeof s.GameWords);
    r.Section("RAND", &s.Random, sizeof s.Random);
    for (const Part& p : Parts()) r.Section(p.Tag, At(s, p), p.Size);
    r.VariableSection("BOTS", &parts.Bots, kBotBlockLimit);
    r.OptionalSection("ONLY", &parts.OnlyLevel, kOnlyLevelPathLimit);
    r.OptionalLastSection("DIFF", &parts.LevelDifficulty, kSavedDifficultyBytes);
    return r.ok() && r.AtEnd() && DecodeSavedDifficulty(parts.LevelDifficulty).has_value();
}

// The level file a save was played on must be the one this game plays: the same --level
// file, or none in both.
bool SameLevelFile(const std::vector<char>& saved) {
    const char* only = OnlyLevelFile();
    // When either side has no level file, both must have none: a campaign save has an empty list
    // and is refused in a game started with --level, and the other way round.
    if (saved.empty() || only == nullptr) return saved.empty() && only == nullptr;
    return saved.back() == 0 && std::strcmp(saved.data(), only) == 0;
}

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }
bool Within(int32_t v, int32_t low, int32_t high) { return low <= v && v <= high; }

// Values that would make the game index outside its tables or read past a text.
bool Plausible(const GameSnapshot& s) {
    const int32_t* c = s.Counters;
    // A last index may be -1 for an empty table, while DoorCount is a count: it may equal
    // kDoorCapacity, where an index must stay one below. CurrentLevel starts at 1, since 0 means
    // that no level is loaded.
    const bool counters = Within(c[0], 0, kActorCapacity - 1) && Within(c[1], -1, kActorCapacity - 1) &&
                          Within(c[2], -1, kWallCapacity - 1) && Within(c[3], 0, kDoorCapacity) &&
                          Within(c[4], 0, kCheckpointCapacity - 1) && Within(c[5], -1, kKillListCapacity - 1) &&
                          Within(c[6], 0, kCheckpointCapacity - 1) && Within(c[7], 0, kKillListCapacity - 1) &&
                          Within(c[8], 1, LastLevel);
    if (!counters) return false;
    const int32_t* g = s.GameWords;
    // These are the states Capture can leave behind for a level in progress or ended; the resume
    // state may not be Picture.
    const bool state_ok = g[0] == Play || g[0] == Lost || g[0] == Won || g[0] == Picture;
    const bool resume_ok = g[1] == Play || g[1] == Lost || g[1] == Won;
    if (!state_ok || !resume_ok || !Within(g[5], 0, 50) || !Within(g[9], 0, kButtonCapacity) ||
        !Within(g[10], -1, 999) || !Within(g[11], 0, 1) || !Within(g[7], 0, 1)) {
        return false;
    }
    if (!Within(s.LastProjectileIndex, -1, kProjectileCapacity - 1)) return false;
    // Only actors up to LastActor are checked, and with LastActor at -1 the loop does not run. The
    // counters were checked first, so c[1] and c[3] are known to stay inside the tables here.
    for (int32_t i = 0; i <= c[1]; ++i) {
        const Actor& a = s.ActorTable[i];
        if (!Within(a.Model, 0, kActorModelCount - 1) || !Within(a.Weapon, 0, kWeaponTypeCount - 1)) return false;
    }
    for (int32_t i = 0; i < c[3]; ++i) {
        const Door& d = s.DoorTable[i];
        if (!Within(d.WallA, 0, kWallCapacity - 1) || !Within(d.WallB, 0, kWallCapacity - 1)) return false;
    }
    // Checkpoints, kill lists and buttons are checked over the whole table, slots beyond the
    // current counts included, so no text in them can run past its array.
    for (const Checkpoint& k : s.CheckpointTable) {
        if (!Terminated(k.Script, sizeof k.Script)) return false;
    }
    for (const KillList& k : s.KillListTable) {
        if (!Terminated(k.Script, sizeof k.Script)) return false;
    }
    for (const Button& b : s.ButtonTable) {
        if (!Terminated(b.Label, sizeof b.Label)) return false;
    }
    // A backdrop cell holds 0, 1 or 2.
    for (const uint8_t cell : s.Backdrop) {
        if (cell > 2) return false;
    }
    return Terminated(s.Closing, sizeof s.Closing) && Terminated(s.Message, sizeof s.Message) &&
           Terminated(s.Continuation, sizeof s.Continuation) && Terminated(s.LevelFile, sizeof s.LevelFile);
}

}  // namespace

// With no save on disk this takes a new number at each call: two calls in a row in the campaign
// give "quick-000001.sav" and then "quick-000002.sav".
std::optional<std::string> SaveSlotPath() {
    const std::string latest = LatestSavePath();
    if (latest.empty()) return NextSavePath(SaveKind::Quick);
    return latest;
}

bool LevelWorthSaving() {
    if (CurrentLevel == 0 || LevelEntered == 0) return false;
    // The test of ResumeState catches the menu opened over the loss screen, where GameState is no
    // longer Lost. A level that was won still counts as worth saving.
    if (GameState == Lost || GameState == LoadFailed || ResumeState == Lost) return false;
    return true;
}

// Assigns *bytes only on success; with any other result the caller's string is as it was.
SaveProblem EncodeCurrentGame(std::string* bytes) {
    if (!LevelWorthSaving()) return SaveProblem::NothingToSave;
    if (!BotSaveFunctions().Present()) return SaveProblem::SavesOff;
    uint64_t level_sum = 0;
    if (!PlayedLevelChecksum(CurrentLevel, &level_sum)) return SaveProblem::LevelUnreadable;
    // The snapshot holds whole tables, so it lives on the heap and not on the stack.
    auto snapshot = std::make_unique<SavedParts>();
    if (!Capture(*snapshot)) return SaveProblem::BotStateShort;
    *bytes = EncodeSave(static_cast<uint32_t>(CurrentLevel), level_sum, Encode(*snapshot));
    return SaveProblem::None;
}

SaveProblem SaveGameTo(const std::string& path, std::string* detail) {
    // An empty path stands for a game that keeps no saves.
    if (path.empty()) return SaveProblem::NoSaveFolder;
    std::string bytes;
    const SaveProblem problem = EncodeCurrentGame(&bytes);
    if (problem != SaveProblem::None) return problem;
    if (!WriteSaveFile(path, bytes, detail)) return SaveProblem::CannotWrite;
    return SaveProblem::None;
}

SaveProblem LoadGameFromBytes(const std::string& bytes, uint64_t* body_checksum) {
    SaveHeader header;
    const char* body = nullptr;
    const SaveProblem problem = DecodeSave(bytes, &header, &body);
    if (problem != SaveProblem::None) return problem;
    if (!BotSaveFunctions().Present()) return SaveProblem::SavesOff;
    if (header.Level < 1 || header.Level > static_cast<uint32_t>(kMaxLevels)) return SaveProblem::BadContents;
    auto snapshot = std::make_unique<SavedParts>();
    if (!Decode(body, header.BodySize, *snapshot)) return SaveProblem::BadContents;
    uint64_t level_sum = 0;
    const int32_t level = static_cast<int32_t>(header.Level);
    if (!SameLevelFile(snapshot->OnlyLevel) || !LevelFileChecksum(LevelFilePath(level), &level_sum) ||
        level_sum != header.LevelChecksum) {
        return SaveProblem::OtherLevel;
    }
    if (!Plausible(snapshot->Game) || static_cast<uint32_t>(snapshot->Game.Counters[8]) != header.Level) {
        return SaveProblem::BadContents;
    }
    // The bot module checks its block whole before taking it; after that nothing can fail.
    const BotStateFunctions& bots = BotSaveFunctions();
    if (bots.Import(snapshot->Bots.data(), static_cast<int32_t>(snapshot->Bots.size())) != 0) {
        return SaveProblem::BotStateRefused;
    }
    Commit(snapshot->Game);
    ::LevelDifficulty = *DecodeSavedDifficulty(snapshot->LevelDifficulty);
    SetPlayedLevelChecksum(level, level_sum);
    // The picture's pixels are the level's own file, read again.
    const int32_t picture = LoadedPicture;
    LoadedPicture = -1;
    if (picture != -1 && LoadPicture(picture) != 0) {
        EventLog::Writef("saved game: picture %d could not be read again", picture);
    }
    if (body_checksum != nullptr) *body_checksum = header.BodyChecksum;
    return SaveProblem::None;
}

SaveProblem LoadGameFrom(const std::string& path, uint64_t* body_checksum) {
    // LatestSavePath returns an empty path when there is no save, which is reported here as
    // Missing.
    if (path.empty()) return SaveProblem::Missing;
    std::string bytes;
    const SaveProblem problem = ReadSaveFile(path, &bytes);
    if (problem != SaveProblem::None) return problem;
    return LoadGameFromBytes(bytes, body_checksum);
}

SaveProblem ReadSaveSummary(const std::string& path, SaveSummary* summary) {
    std::string bytes;
    SaveProblem problem = ReadSaveFile(path, &bytes);
    SaveHeader header;
    const char* body = nullptr;
    if (problem == SaveProblem::None) problem = DecodeSave(bytes, &header, &body);
    if (problem != SaveProblem::None) return problem;
    auto snapshot = std::make_unique<SavedParts>();
    if (!Decode(body, header.BodySize, *snapshot)) return SaveProblem::BadContents;
    const GameSnapshot& s = snapshot->Game;
    if (!Plausible(s) || static_cast<uint32_t>(s.Counters[8]) != header.Level) return SaveProblem::BadContents;
    summary->Level = s.Counters[8];
    summary->PlayerHp = s.ActorTable[s.Counters[0]].Hp;
    summary->Message = s.Message;
    summary->LevelDifficulty = *DecodeSavedDifficulty(snapshot->LevelDifficulty);
    return SaveProblem::None;
}
