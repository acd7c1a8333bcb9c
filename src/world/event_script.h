// Level scripts: one-letter commands with fixed-width decimal fields.
#pragma once

#include <cstdint>

// 0: ran to its end or stopped at s or n; 1: longer than 50 characters, a00, s000,
// or an unclosed m.
int32_t RunScript(const char* script);
