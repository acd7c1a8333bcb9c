#include "game/saved_game.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/bot_state_functions.h"
#include "game/held_input.h"
#include "game/menu.h"
#include "game/save_slots.h"
#include "sim/random.h"
#include "world/button_table.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "world/game_state.h"
#include "world/level_files.h"
#include "game/level_start.h"
#include "world/picture.h"
#include "world/projectiles.h"
#include "world/played_level.h"
#include "world/save_file.h"
#include "world/save_words.h"
#include "world/world.h"

namespace {

// A copy of every part of the game a save holds.
struct GameSnapshot {
    LevelTables Level;
    int32_t CurrentCheckpoint;
    int32_t CurrentKillList;
    int32_t CurrentLevel;
    CheckpointRect CheckpointBox;
    char Message[kMessageLineBytes];
    char Continuation[kContinuationBytes];
    int32_t ContinuationDue;
    char LevelFile[sizeof LevelFileName];
    Projectile ProjectileTable[kProjectileCapacity];
    int32_t LastProjectileIndex;
    ShotSlot ShotTable[kShotSlotCapacity];
    SavedGameWords Game;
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
};

constexpr int32_t kBotBlockLimit = 1 << 16;
constexpr std::size_t kOnlyLevelPathLimit = 4096;

// The "CNTR" section: the level's counters, then where in the level the player is.
SavedCounters CountersOf(const GameSnapshot& s) {
    const LevelTables& l = s.Level;
    return {.PlayerIndex = l.PlayerIndex,
            .LastActor = l.LastActor,
            .LastWall = l.LastWall,
            .DoorCount = l.DoorCount,
            .LastCheckpoint = l.LastCheckpoint,
            .LastKillList = l.LastKillList,
            .CurrentCheckpoint = s.CurrentCheckpoint,
            .CurrentKillList = s.CurrentKillList,
            .CurrentLevel = s.CurrentLevel};
}

void TakeCounters(const SavedCounters& c, GameSnapshot& s) {
    LevelTables& l = s.Level;
    l.PlayerIndex = c.PlayerIndex;
    l.LastActor = c.LastActor;
    l.LastWall = c.LastWall;
    l.DoorCount = c.DoorCount;
    l.LastCheckpoint = c.LastCheckpoint;
    l.LastKillList = c.LastKillList;
    s.CurrentCheckpoint = c.CurrentCheckpoint;
    s.CurrentKillList = c.CurrentKillList;
    s.CurrentLevel = c.CurrentLevel;
}

// Every fixed-size part after "CNTR", "GAME" and "RAND", in the order of the file: its
// tag, its place in the snapshot and in the game (none for the level's tables, which
// are copied whole).
struct Part {
    char Tag[5];
    std::size_t Offset;
    void* Global;
    std::size_t Size;
};

#define LEVEL_PART(tag, member) \
    Part { tag, offsetof(GameSnapshot, Level) + offsetof(LevelTables, member), nullptr, sizeof(LevelTables::member) }
#define PART(tag, member, global) \
    Part { tag, offsetof(GameSnapshot, member), static_cast<void*>(global), sizeof(GameSnapshot::member) }

const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = {
        LEVEL_PART("ACTR", Actors),               LEVEL_PART("WALL", Walls),
        LEVEL_PART("DOOR", Doors),                LEVEL_PART("CHKP", Checkpoints),
        LEVEL_PART("KILL", KillLists),            LEVEL_PART("WEAP", WeaponTypes),
        LEVEL_PART("MODL", ActorModels),          LEVEL_PART("TEXT", ClosingText),
        PART("CBOX", CheckpointBox, &CurrentCheckpointRect), PART("MESG", Message, MessageLine),
        PART("CONT", Continuation, ContinuationScript), PART("CDUE", ContinuationDue, &ContinuationPending),
        PART("LVLF", LevelFile, LevelFileName),   PART("PROJ", ProjectileTable, Projectiles),
        PART("LPRJ", LastProjectileIndex, &LastProjectile), PART("SHOT", ShotTable, ShotSlots),
        PART("BTNS", ButtonTable, Buttons),       PART("BKDP", Backdrop, BackdropGrid),
    };
    return parts;
}
#undef PART
#undef LEVEL_PART

char* At(GameSnapshot& s, const Part& p) { return reinterpret_cast<char*>(&s) + p.Offset; }

bool Capture(SavedParts& parts) {
    GameSnapshot& s = parts.Game;
    s.Level = Level;
    s.CurrentCheckpoint = CurrentCheckpoint;
    s.CurrentKillList = CurrentKillList;
    s.CurrentLevel = CurrentLevel;
    for (const Part& p : Parts()) {
        if (p.Global != nullptr) std::memcpy(At(s, p), p.Global, p.Size);
    }
    s.Game = {.GameState = GameState,
              .ResumeState = ResumeState,
              .MoveKeys = MoveKeys,
              .DebugMode = DebugMode,
              .BackdropStepDue = BackdropStepDue,
              .BackdropCycle = BackdropCycle,
              .LevelEntered = LevelEntered,
              .ExitConfirmShown = ExitConfirmShown,
              .SavedContinueDisabled = SavedContinueDisabled,
              .ButtonCount = ButtonCount,
              .LoadedPicture = LoadedPicture,
              .PictureReshown = PictureReshown};
    s.Random = RandomGeneratorState();
    const BotStateFunctions& bots = BotSaveFunctions();
    const int32_t size = bots.Size();
    if (size < 0 || size > kBotBlockLimit) return false;
    parts.Bots.assign(static_cast<std::size_t>(size), 0);
    if (bots.Export(parts.Bots.data(), size) != size) return false;
    if (const char* only = OnlyLevelFile()) parts.OnlyLevel.assign(only, only + std::strlen(only) + 1);
    // A save taken from the menu (the program ends there) brings the level back, not
    // the menu: the level goes on from the screen the menu would return to.
    SavedGameWords& g = s.Game;
    if (g.PictureReshown != 0) {  // a picture brought back with F2 from the menu
        g.GameState = Menu;
        g.PictureReshown = 0;
    }
    if (g.GameState == Menu || g.GameState == Help) {
        g.GameState = g.ResumeState;
        g.ExitConfirmShown = 0;  // no exit question
    }
    return true;
}

// The debug mode is kept in a save for its format but never taken from it: it is the
// player's choice of the moment. (The keys held are taken and then replaced by the ones
// held now, so that the player stops when a key the save walked by is not held.)
void Commit(GameSnapshot& s) {
    Level = s.Level;
    CurrentCheckpoint = s.CurrentCheckpoint;
    CurrentKillList = s.CurrentKillList;
    CurrentLevel = s.CurrentLevel;
    for (const Part& p : Parts()) {
        if (p.Global != nullptr) std::memcpy(p.Global, At(s, p), p.Size);
    }
    const SavedGameWords& g = s.Game;
    GameState = g.GameState;
    ResumeState = g.ResumeState;
    MoveKeys = g.MoveKeys;
    BackdropStepDue = g.BackdropStepDue;
    BackdropCycle = g.BackdropCycle;
    LevelEntered = g.LevelEntered;
    ExitConfirmShown = g.ExitConfirmShown;
    SavedContinueDisabled = g.SavedContinueDisabled;
    ButtonCount = g.ButtonCount;
    LoadedPicture = g.LoadedPicture;
    PictureReshown = g.PictureReshown;
    SeedRandom(s.Random);
    TakeHeldInput();
}

std::string Encode(const SavedParts& parts) {
    const GameSnapshot& s = parts.Game;
    SaveBodyWriter w;
    const SavedCounters counters = CountersOf(s);
    w.Section("CNTR", &counters, sizeof counters);
    w.Section("GAME", &s.Game, sizeof s.Game);
    w.Section("RAND", &s.Random, sizeof s.Random);
    for (const Part& p : Parts()) w.Section(p.Tag, At(const_cast<GameSnapshot&>(s), p), p.Size);
    w.Section("BOTS", parts.Bots.data(), parts.Bots.size());
    if (!parts.OnlyLevel.empty()) w.Section("ONLY", parts.OnlyLevel.data(), parts.OnlyLevel.size());
    return w.Bytes();
}

bool Decode(const char* body, std::size_t size, SavedParts& parts) {
    GameSnapshot& s = parts.Game;
    SaveBodyReader r(body, size);
    SavedCounters counters{};
    r.Section("CNTR", &counters, sizeof counters);
    TakeCounters(counters, s);
    r.Section("GAME", &s.Game, sizeof s.Game);
    r.Section("RAND", &s.Random, sizeof s.Random);
    for (const Part& p : Parts()) r.Section(p.Tag, At(s, p), p.Size);
    r.VariableSection("BOTS", &parts.Bots, kBotBlockLimit);
    r.OptionalLastSection("ONLY", &parts.OnlyLevel, kOnlyLevelPathLimit);
    return r.ok() && r.AtEnd();
}

// The level file a save was played on must be the one this game plays: the same --level
// file, or none in both.
bool SameLevelFile(const std::vector<char>& saved) {
    const char* only = OnlyLevelFile();
    if (saved.empty() || only == nullptr) return saved.empty() && only == nullptr;
    return saved.back() == 0 && std::strcmp(saved.data(), only) == 0;
}

bool Terminated(const char* text, std::size_t size) { return std::memchr(text, 0, size) != nullptr; }
bool Within(int32_t v, int32_t low, int32_t high) { return low <= v && v <= high; }

// Values that would make the game index outside its tables or read past a text.
bool Plausible(const GameSnapshot& s) {
    const LevelTables& l = s.Level;
    const bool counters = Within(l.PlayerIndex, 0, kActorCapacity - 1) && Within(l.LastActor, -1, kActorCapacity - 1) &&
                          Within(l.LastWall, -1, kWallCapacity - 1) && Within(l.DoorCount, 0, kDoorCapacity) &&
                          Within(l.LastCheckpoint, 0, kCheckpointCapacity - 1) &&
                          Within(l.LastKillList, -1, kKillListCapacity - 1) &&
                          Within(s.CurrentCheckpoint, 0, kCheckpointCapacity - 1) &&
                          Within(s.CurrentKillList, 0, kKillListCapacity - 1) && Within(s.CurrentLevel, 1, LastLevel);
    if (!counters) return false;
    const SavedGameWords& g = s.Game;
    const bool state_ok = g.GameState == Play || g.GameState == Lost || g.GameState == Won || g.GameState == Picture;
    const bool resume_ok = g.ResumeState == Play || g.ResumeState == Lost || g.ResumeState == Won;
    if (!state_ok || !resume_ok || !Within(g.BackdropCycle, 0, 50) || !Within(g.ButtonCount, 0, kButtonCapacity) ||
        !Within(g.LoadedPicture, -1, 999) || !Within(g.PictureReshown, 0, 1) || !Within(g.ExitConfirmShown, 0, 1)) {
        return false;
    }
    if (!Within(s.LastProjectileIndex, -1, kProjectileCapacity - 1)) return false;
    for (int32_t i = 0; i <= l.LastActor; ++i) {
        const Actor& a = l.Actors[i];
        if (!Within(a.Model, 0, kActorModelCount - 1) || !Within(a.Weapon, 0, kWeaponTypeCount - 1)) return false;
    }
    for (int32_t i = 0; i < l.DoorCount; ++i) {
        const Door& d = l.Doors[i];
        if (!Within(d.WallA, 0, kWallCapacity - 1) || !Within(d.WallB, 0, kWallCapacity - 1)) return false;
    }
    for (const Checkpoint& k : l.Checkpoints) {
        if (!Terminated(k.Script, sizeof k.Script)) return false;
    }
    for (const KillList& k : l.KillLists) {
        if (!Terminated(k.Script, sizeof k.Script)) return false;
    }
    for (const Button& b : s.ButtonTable) {
        if (!Terminated(b.Label, sizeof b.Label)) return false;
    }
    for (const uint8_t cell : s.Backdrop) {
        if (cell > 2) return false;
    }
    return Terminated(l.ClosingText, sizeof l.ClosingText) && Terminated(s.Message, sizeof s.Message) &&
           Terminated(s.Continuation, sizeof s.Continuation) && Terminated(s.LevelFile, sizeof s.LevelFile);
}

}  // namespace

std::optional<std::string> SaveSlotPath() {
    const std::string latest = LatestSavePath();
    if (latest.empty()) return NextSavePath(SaveKind::Quick);
    return latest;
}

bool LevelWorthSaving() {
    if (CurrentLevel == 0 || LevelEntered == 0) return false;
    if (GameState == Lost || GameState == LoadFailed || ResumeState == Lost) return false;
    return true;
}

SaveProblem EncodeCurrentGame(std::string* bytes) {
    if (!LevelWorthSaving()) return SaveProblem::NothingToSave;
    if (!BotSaveFunctions().Present()) return SaveProblem::SavesOff;
    uint64_t level_sum = 0;
    if (!PlayedLevelChecksum(CurrentLevel, &level_sum)) return SaveProblem::LevelUnreadable;
    auto snapshot = std::make_unique<SavedParts>();
    if (!Capture(*snapshot)) return SaveProblem::BotStateShort;
    *bytes = EncodeSave(static_cast<uint32_t>(CurrentLevel), level_sum, Encode(*snapshot));
    return SaveProblem::None;
}

SaveProblem SaveGameTo(const std::string& path, std::string* detail) {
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
    if (!Plausible(snapshot->Game) || static_cast<uint32_t>(snapshot->Game.CurrentLevel) != header.Level) {
        return SaveProblem::BadContents;
    }
    // The bot module checks its block whole before taking it; after that nothing can fail.
    const BotStateFunctions& bots = BotSaveFunctions();
    if (bots.Import(snapshot->Bots.data(), static_cast<int32_t>(snapshot->Bots.size())) != 0) {
        return SaveProblem::BotStateRefused;
    }
    Commit(snapshot->Game);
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
    if (!Plausible(s) || static_cast<uint32_t>(s.CurrentLevel) != header.Level) return SaveProblem::BadContents;
    summary->Level = s.CurrentLevel;
    summary->PlayerHp = s.Level.Actors[s.Level.PlayerIndex].Hp;
    summary->Message = s.Message;
    return SaveProblem::None;
}
