// The one-byte key that scrambles the level files and the help text. Every byte of
// such a file is XORed with it; the same operation unscrambles. Changing it makes
// every shipped level and help file unreadable, so it lives in this one place.
#pragma once

#include <cstdint>

constexpr uint8_t kScrambleKey = 0x5A;

inline void ScrambleBytes(char* bytes, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ kScrambleKey);
    }
}
