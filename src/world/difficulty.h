// How hard the campaign plays: the share of the damage the player's character takes.
// The difficulty chosen applies from the next level start (a new game or a level
// chosen from the menu) and is then part of the level's state: saves keep it, demos
// replay with it, and a change of the choice never reaches a level already going.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class Difficulty : int32_t { Easy = 0, Normal = 1, Hard = 2 };

// The value from the settings file, the saves and the demos ("easy", "normal", "hard");
// nothing for any other text.
std::optional<Difficulty> DifficultyByName(std::string_view name);
const char* DifficultyName(Difficulty difficulty);
// The name the player reads, in the game's code page: "Лёгкий", "Обычный", "Трудный".
const char* DifficultyTitle(Difficulty difficulty);
// A stored number (a save's section) back to a difficulty; nothing when out of range.
std::optional<Difficulty> DifficultyFromNumber(int32_t number);

// The damage the player's character takes from a hit of `damage`:
//  Normal: damage, unchanged;
//  Easy:   half of it, rounded away from zero (a hit of 1 still takes 1);
//  Hard:   one and a half times it, rounded away from zero.
// Worked out in 64 bits and saturated to the 32-bit range, so no weapon value can
// wrap it; the sign is kept (a negative damage heals, as it always did).
int32_t PlayerDamage(Difficulty difficulty, int32_t damage);

// The choice for the next level start (the settings, a demo or a replay script set it).
extern Difficulty ChosenDifficulty;
// The difficulty of the level being played, taken from ChosenDifficulty when a level
// is loaded and from a save when one is loaded.
extern Difficulty LevelDifficulty;

void ResetDifficulty();
