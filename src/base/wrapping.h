// Wrapping 32-bit arithmetic. Positions, headings and walls come from level data and
// can lie anywhere; the game and its bot module compute like the 32-bit machine the
// game was made for, where every sum, product and quotient wraps.
#pragma once

#include <cstdint>

namespace base {

constexpr int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncating division; the one overflowing quotient (INT32_MIN / -1) wraps too.
constexpr int32_t WrapDiv(int32_t a, int32_t b) {
    if (b == -1) return WrapSub(0, a);
    return a / b;
}
// |a| as the machine gives it: the magnitude of INT32_MIN does not fit and stays INT32_MIN.
constexpr int32_t WrapAbs(int32_t a) { return a < 0 ? WrapSub(0, a) : a; }

// |x2 - x1| + |y2 - y1|: the module's measure of distance.
constexpr int32_t ManhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return WrapAdd(WrapAbs(WrapSub(x2, x1)), WrapAbs(WrapSub(y2, y1)));
}

}  // namespace base
