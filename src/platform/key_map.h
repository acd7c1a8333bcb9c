// The virtual-key code of each physical key. Keys are told apart by where they sit on
// the keyboard, not by the character the active layout gives them, so W, A, S and D
// walk on a Russian layout as on any other. Scancodes are the USB keyboard usage
// numbers, which is how the SDL backend numbers them.
#pragma once

#include <cstdint>

// 0 for a key the game does not know.
uint32_t VirtualKeyForScancode(int32_t scancode);

// The usage numbers of the first letter, digit and function keys, and of the keys the
// game knows by name.
constexpr int32_t kScancodeA = 4;
constexpr int32_t kScancode1 = 30;
constexpr int32_t kScancode0 = 39;
constexpr int32_t kScancodeReturn = 40;
constexpr int32_t kScancodeEscape = 41;
constexpr int32_t kScancodeSpace = 44;
constexpr int32_t kScancodeF1 = 58;
constexpr int32_t kScancodeHome = 74;
constexpr int32_t kScancodePageUp = 75;
constexpr int32_t kScancodeEnd = 77;
constexpr int32_t kScancodePageDown = 78;
constexpr int32_t kScancodeRight = 79;
constexpr int32_t kScancodeLeft = 80;
constexpr int32_t kScancodeDown = 81;
constexpr int32_t kScancodeUp = 82;
