// The game window's procedure: creation, keys, mouse buttons and wheel per GameState.
#pragma once

#include <cstdint>

int32_t WindowProcedure(uint32_t kind, uint32_t wparam, uint32_t lparam);
