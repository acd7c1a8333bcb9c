#include "game/saved_difficulty.h"

#include <cstdint>

std::vector<char> EncodeSavedDifficulty(Difficulty difficulty) {
    if (difficulty == Difficulty::Normal) return {};
    const auto v = static_cast<uint32_t>(difficulty);
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 24) & 0xFF)};
}

std::optional<Difficulty> DecodeSavedDifficulty(const std::vector<char>& bytes) {
    if (bytes.empty()) return Difficulty::Normal;
    if (bytes.size() != kSavedDifficultyBytes) return std::nullopt;
    uint32_t v = 0;
    for (std::size_t i = 0; i < kSavedDifficultyBytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
    const std::optional<Difficulty> d = DifficultyFromNumber(static_cast<int32_t>(v));
    // Normal is never written: a section that says so is not one this game made.
    if (!d || *d == Difficulty::Normal) return std::nullopt;
    return d;
}
