// The world of the level being played: fixed global tables and counters.
// Variable-length tables are described by the index of their last record in use
// (-1 = empty); loops run 0..last inclusive, and index order breaks every tie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "tovik/tovik_records.h"

constexpr int kActorCapacity = 110;
constexpr int kWallCapacity = 510;
constexpr int kDoorCapacity = 100;
constexpr int kCheckpointCapacity = 110;
constexpr int kKillListCapacity = 110;
constexpr int kWeaponTypeCount = 8;
constexpr int kActorModelCount = 8;
constexpr int kKillListMembers = 112;
constexpr int kScriptBytes = 52;          // at most 50 characters and the terminator
constexpr int kScriptMaxLength = 50;
constexpr int kClosingTextBytes = 3000;
constexpr int kClosingTextMaxLength = 2000;
constexpr int kMessageLineBytes = 316;
constexpr int kMessageLineMaxLength = 200;
constexpr int kContinuationBytes = 52;

constexpr int32_t kSideHostile = 1;
constexpr int32_t kSidePlayer = 8;

struct Door {
    int32_t WallA;
    int32_t WallB;
};

struct Checkpoint {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
    int32_t Index;
    int32_t Active;
    int32_t Reserved;
    char Script[kScriptBytes];
};

struct KillList {
    int8_t Members[kKillListMembers];
    int32_t Count;
    int32_t Active;
    int32_t Killed;
    char Script[kScriptBytes];
};

struct WeaponType {
    int32_t Kind;  // 1 projectile weapon, 2 hitscan weapon, anything else fires nothing
    int32_t Reserved1;
    int32_t Range;
    int32_t Damage;
    int32_t Reserved4[3];
};

struct ActorModel {
    int32_t Radius;  // word 0
    int32_t Reserved1[2];
    int32_t Hp;      // word 3
    int32_t Reserved4[7];
};

struct CheckpointRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;
};

constexpr int32_t kWeaponProjectile = 1;
constexpr int32_t kWeaponHitscan = 2;

static_assert(sizeof(Checkpoint) == 80);
static_assert(sizeof(KillList) == 176);
static_assert(offsetof(KillList, Count) == 112);
static_assert(sizeof(WeaponType) == 28);
static_assert(sizeof(ActorModel) == 44);
static_assert(sizeof(Door) == 8);

// The tables and counters of one level: what the loader fills, what the game plays on
// (the world's own instance below), what a tool or the --level check loads into a copy
// of its own, and what a save holds of the level. The counters come first, together;
// every table begins a cache line, so that no wall record straddles two.
struct LevelTables {
    int32_t PlayerIndex;
    int32_t LastActor;
    int32_t LastWall;
    int32_t DoorCount;  // Doors 0..DoorCount-1
    int32_t LastCheckpoint;
    int32_t LastKillList;
    alignas(64) Actor Actors[kActorCapacity];
    alignas(64) Wall Walls[kWallCapacity];
    alignas(64) Door Doors[kDoorCapacity];
    alignas(64) Checkpoint Checkpoints[kCheckpointCapacity];
    alignas(64) KillList KillLists[kKillListCapacity];
    alignas(64) WeaponType WeaponTypes[kWeaponTypeCount];
    alignas(64) ActorModel ActorModels[kActorModelCount];
    alignas(64) char ClosingText[kClosingTextBytes];
};

// Copied and cleared as bytes: by the saves, and by the tools between files.
static_assert(std::is_trivially_copyable_v<LevelTables> && std::is_standard_layout_v<LevelTables>);

// The level being played. The game reads and writes it through the names below, each
// bound to its part at compile time, so a table is still reached at a fixed address.
extern LevelTables Level;

inline constexpr auto& Actors = Level.Actors;
inline constexpr auto& PlayerIndex = Level.PlayerIndex;
inline constexpr auto& LastActor = Level.LastActor;
inline constexpr auto& Walls = Level.Walls;
inline constexpr auto& LastWall = Level.LastWall;
inline constexpr auto& Doors = Level.Doors;
inline constexpr auto& DoorCount = Level.DoorCount;
inline constexpr auto& Checkpoints = Level.Checkpoints;
inline constexpr auto& LastCheckpoint = Level.LastCheckpoint;
inline constexpr auto& KillLists = Level.KillLists;
inline constexpr auto& LastKillList = Level.LastKillList;
inline constexpr auto& WeaponTypes = Level.WeaponTypes;
inline constexpr auto& ActorModels = Level.ActorModels;
inline constexpr auto& ClosingText = Level.ClosingText;

extern int32_t CurrentCheckpoint;
extern CheckpointRect CurrentCheckpointRect;
extern int32_t CurrentKillList;
extern int32_t CurrentLevel;
// The number of the last level; set at start from the level files (level_files.h).
extern int32_t LastLevel;
extern char MessageLine[kMessageLineBytes];
extern char ContinuationScript[kContinuationBytes];
extern int32_t ContinuationPending;

// Radius = r and Diagonal = floor(sqrt(2) * r * 0.5) in double precision.
void SetActorSize(Actor& actor, int32_t r);
// Copies checkpoint n's box into CurrentCheckpointRect and makes n current.
// Touches no Active flag.
void SelectCheckpoint(int32_t n);
// First index 0..LastActor whose Id equals id, or -1 when the character no longer exists.
int32_t FindActorById(int32_t id);

// Puts every table and counter back to its program-start value (used by tests and tools
// that run several independent worlds in one process).
void ResetWorld();
