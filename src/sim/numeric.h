// Conversions from double to the game's 32-bit integers. Level data can put values
// anywhere, so a result outside the int32 range saturates instead of being undefined.
#pragma once

#include <cmath>
#include <cstdint>

inline int32_t TruncToInt32(double v) {
    if (!(v == v)) return 0;  // NaN
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

inline int32_t FloorToInt32(double v) { return TruncToInt32(std::floor(v)); }

// floor(v + 0.5): the game's rounding.
inline int32_t RoundHalfUp(double v) { return FloorToInt32(v + 0.5); }

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

inline double SinDeg(int32_t degrees) { return std::sin(static_cast<double>(degrees) * kDegToRad); }
inline double CosDeg(int32_t degrees) { return std::cos(static_cast<double>(degrees) * kDegToRad); }
