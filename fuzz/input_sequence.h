// The byte form of an input sequence for the whole program: a series of steps, each an
// operation byte and its operands, that the input-sequence target plays into the
// headless backend and that fuzz/record_inputs.cpp writes from a replay run. Missing
// operand bytes at the end of an input read as 0.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace fuzz {

enum InputOp : uint8_t {
    OpKeyDown = 0,     // key index
    OpKeyUp = 1,       // key index
    OpKey = 2,         // key index: down, then up
    OpClickButton = 3, // button record index: a click at the middle of that button
    OpClick = 4,       // x (2 bytes, low first), y (2 bytes): move, button down, button up
    OpMouseMove = 5,   // x, y as for OpClick
    OpButtonDown = 6,  // the left button pressed at the middle of the screen
    OpButtonUp = 7,    // and released there
    OpWheel = 8,       // odd: away from the user, even: towards the user
    OpTicks = 9,       // 1 + byte % kMaxTicksPerStep timer ticks
    OpFrames = 10,     // 1 + byte % kMaxFramesPerStep passes of the main loop with no message
    OpTurn = 11,       // signed byte: the mouse's horizontal movement read by the next frame
    OpClose = 12,      // the window manager closes the window
    OpCount = 13,
};

constexpr int32_t kMaxTicksPerStep = 50;
// Bounds on the work of one input, so that a run stays short whatever the bytes say:
// ticks and empty passes beyond them are dropped.
constexpr int32_t kTickBudget = 120;
constexpr int32_t kFrameBudget = 60;
constexpr int32_t kMaxFramesPerStep = 4;

// The keys the window procedure knows, and one it does not.
constexpr uint32_t kInputKeys[] = {
    platform::KeyEscape, platform::KeySpace, platform::KeyLeft, platform::KeyUp, platform::KeyRight,
    platform::KeyDown,   platform::KeyA,     platform::KeyD,    platform::KeyS,  platform::KeyW,
    platform::KeyF1,     platform::KeyF2,    platform::KeyF3,   platform::KeyF4, platform::KeyF6,
    platform::KeyF7,     platform::KeyF12,   'Q',
};
constexpr int32_t kInputKeyCount = sizeof kInputKeys / sizeof kInputKeys[0];

// Where the replay tool presses and releases the fire button.
constexpr int32_t kScreenMiddleX = 320;
constexpr int32_t kScreenMiddleY = 240;

}  // namespace fuzz
