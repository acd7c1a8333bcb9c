// The difficulty in a save's optional "DIFF" section: one little-endian int32, written
// only for a level not played at Normal; a save without the section is a Normal game
// (so every save of a Normal game, and every save made before difficulties existed,
// stays byte for byte as it was).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "world/difficulty.h"

constexpr std::size_t kSavedDifficultyBytes = 4;

// The section's bytes; empty for Normal (no section).
std::vector<char> EncodeSavedDifficulty(Difficulty difficulty);
// The difficulty the section gives (Normal when empty); nothing for a size or a value
// the game does not know, which refuses the save.
std::optional<Difficulty> DecodeSavedDifficulty(const std::vector<char>& bytes);
