/*
 * Translates scancodes to virtual-key codes through a table built at compile time, where an entry
 * left at 0 means an unknown key.
 */
#include "platform/key_map.h"

#include <array>

namespace {

constexpr int32_t kScancodeCount = 128;

constexpr std::array<uint8_t, kScancodeCount> BuildKeyTable() {
    std::array<uint8_t, kScancodeCount> table{};
    for (int32_t i = 0; i < 26; ++i) table[kScancodeA + i] = static_cast<uint8_t>('A' + i);
    // The digit row runs 1..9, then 0.
    for (int32_t i = 0; i < 9; ++i) table[kScancode1 + i] = static_cast<uint8_t>('1' + i);
    table[kScancode0] = '0';
    // F1 to F12 are consecutive in both numberings: scancodes 58 to 69 become 112 to 123.
    for (int32_t i = 0; i < 12; ++i) table[kScancodeF1 + i] = static_cast<uint8_t>(112 + i);
    table[kScancodeReturn] = 13;
    table[kScancodeEscape] = 27;
    table[kScancodeSpace] = 32;
    table[kScancodePageUp] = 33;
    table[kScancodePageDown] = 34;
    table[kScancodeEnd] = 35;
    table[kScancodeHome] = 36;
    table[kScancodeLeft] = 37;
    table[kScancodeUp] = 38;
    table[kScancodeRight] = 39;
    table[kScancodeDown] = 40;
    return table;
}

constexpr std::array<uint8_t, kScancodeCount> kKeyTable = BuildKeyTable();

}  // namespace

uint32_t VirtualKeyForScancode(int32_t scancode) {
    // Checked before the cast below, which would turn a negative scancode into a huge index.
    if (scancode < 0 || scancode >= kScancodeCount) return 0;
    return kKeyTable[static_cast<std::size_t>(scancode)];
}
