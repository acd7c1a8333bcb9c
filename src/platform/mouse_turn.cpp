#include "platform/mouse_turn.h"

#include <algorithm>
#include <cmath>

void MouseTurn::Configure(double sensitivity, bool invert) {
    sensitivity_ = sensitivity;
    invert_ = invert;
    carried_ = 0;
}

int32_t MouseTurn::Degrees(int32_t movement) {
    // One degree a unit stays exact integer arithmetic, as it always was.
    if (sensitivity_ == 1.0 && !invert_) return movement;
    const double turn = carried_ + static_cast<double>(movement) * (invert_ ? -sensitivity_ : sensitivity_);
    // Beyond a few full turns a frame nothing is lost by cutting the turn short.
    const double whole = std::clamp(std::trunc(turn), -1e6, 1e6);
    carried_ = std::clamp(turn - whole, -1.0, 1.0);
    return static_cast<int32_t>(whole);
}
