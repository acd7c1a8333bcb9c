// The two sections of a save that hold single numbers, 32-bit words in the order the
// format fixed: "CNTR", the level's counters and where in the level the player is, and
// "GAME", the state of the game around the level. Each section is the bytes of its
// struct, so a field's place is its word's number and may never change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct SavedCounters {
    int32_t PlayerIndex;
    int32_t LastActor;
    int32_t LastWall;
    int32_t DoorCount;
    int32_t LastCheckpoint;
    int32_t LastKillList;
    int32_t CurrentCheckpoint;
    int32_t CurrentKillList;
    int32_t CurrentLevel;
};

struct SavedGameWords {
    int32_t GameState;
    int32_t ResumeState;
    int32_t MoveKeys;
    int32_t DebugMode;  // kept for the format, never taken back: the player's choice of the moment
    int32_t BackdropStepDue;
    int32_t BackdropCycle;
    int32_t LevelEntered;
    int32_t ExitConfirmShown;
    int32_t SavedContinueDisabled;
    int32_t ButtonCount;
    int32_t LoadedPicture;
    int32_t PictureReshown;
};

static_assert(std::is_trivially_copyable_v<SavedCounters> && std::is_standard_layout_v<SavedCounters>);
static_assert(sizeof(SavedCounters) == 9 * 4);
static_assert(offsetof(SavedCounters, PlayerIndex) == 0 * 4);
static_assert(offsetof(SavedCounters, LastActor) == 1 * 4);
static_assert(offsetof(SavedCounters, LastWall) == 2 * 4);
static_assert(offsetof(SavedCounters, DoorCount) == 3 * 4);
static_assert(offsetof(SavedCounters, LastCheckpoint) == 4 * 4);
static_assert(offsetof(SavedCounters, LastKillList) == 5 * 4);
static_assert(offsetof(SavedCounters, CurrentCheckpoint) == 6 * 4);
static_assert(offsetof(SavedCounters, CurrentKillList) == 7 * 4);
static_assert(offsetof(SavedCounters, CurrentLevel) == 8 * 4);

static_assert(std::is_trivially_copyable_v<SavedGameWords> && std::is_standard_layout_v<SavedGameWords>);
static_assert(sizeof(SavedGameWords) == 12 * 4);
static_assert(offsetof(SavedGameWords, GameState) == 0 * 4);
static_assert(offsetof(SavedGameWords, ResumeState) == 1 * 4);
static_assert(offsetof(SavedGameWords, MoveKeys) == 2 * 4);
static_assert(offsetof(SavedGameWords, DebugMode) == 3 * 4);
static_assert(offsetof(SavedGameWords, BackdropStepDue) == 4 * 4);
static_assert(offsetof(SavedGameWords, BackdropCycle) == 5 * 4);
static_assert(offsetof(SavedGameWords, LevelEntered) == 6 * 4);
static_assert(offsetof(SavedGameWords, ExitConfirmShown) == 7 * 4);
static_assert(offsetof(SavedGameWords, SavedContinueDisabled) == 8 * 4);
static_assert(offsetof(SavedGameWords, ButtonCount) == 9 * 4);
static_assert(offsetof(SavedGameWords, LoadedPicture) == 10 * 4);
static_assert(offsetof(SavedGameWords, PictureReshown) == 11 * 4);
