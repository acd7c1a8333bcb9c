#include "world/difficulty.h"

#include <cstdlib>
#include <limits>

#include "base/cp1251.h"

Difficulty ChosenDifficulty = Difficulty::Normal;
Difficulty LevelDifficulty = Difficulty::Normal;

namespace {

struct DifficultyRow {
    Difficulty Value;
    const char* Name;
    const char* Title;
    int64_t Halves;  // the damage taken, in halves of the hit
};

constexpr auto kEasyTitle = Cp1251(u8"Лёгкий");
constexpr auto kNormalTitle = Cp1251(u8"Обычный");
constexpr auto kHardTitle = Cp1251(u8"Трудный");

const DifficultyRow kRows[] = {
    {Difficulty::Easy, "easy", kEasyTitle.data(), 1},
    {Difficulty::Normal, "normal", kNormalTitle.data(), 2},
    {Difficulty::Hard, "hard", kHardTitle.data(), 3},
};

const DifficultyRow& RowOf(Difficulty difficulty) {
    for (const DifficultyRow& row : kRows) {
        if (row.Value == difficulty) return row;
    }
    return kRows[1];
}

}  // namespace

std::optional<Difficulty> DifficultyByName(std::string_view name) {
    for (const DifficultyRow& row : kRows) {
        if (name == row.Name) return row.Value;
    }
    return std::nullopt;
}

const char* DifficultyName(Difficulty difficulty) { return RowOf(difficulty).Name; }
const char* DifficultyTitle(Difficulty difficulty) { return RowOf(difficulty).Title; }

std::optional<Difficulty> DifficultyFromNumber(int32_t number) {
    for (const DifficultyRow& row : kRows) {
        if (static_cast<int32_t>(row.Value) == number) return row.Value;
    }
    return std::nullopt;
}

int32_t PlayerDamage(Difficulty difficulty, int32_t damage) {
    if (difficulty == Difficulty::Normal) return damage;
    const int64_t halves = RowOf(difficulty).Halves;
    const int64_t magnitude = (std::llabs(static_cast<int64_t>(damage)) * halves + 1) / 2;  // rounded up
    const int64_t taken = damage < 0 ? -magnitude : magnitude;
    constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(taken < kLow ? kLow : (taken > kHigh ? kHigh : taken));
}

void ResetDifficulty() {
    ChosenDifficulty = Difficulty::Normal;
    LevelDifficulty = Difficulty::Normal;
}
