// The bot module's per-slot state, for saved games: exported into a block the game
// keeps unread and imported back. These entry points stand beside the module's fixed
// interface (tovik.h), which they leave as it is.
#pragma once

#include <cstdint>

#include "tovik.h"

extern "C" {
// Bytes of the block tovik_state_export writes.
TOVIK_API int32_t tovik_state_size(void);
// Writes the state into buffer; the bytes written, or -1 when size is too small.
TOVIK_API int32_t tovik_state_export(void* buffer, int32_t size);
// Takes the state from a block tovik_state_export wrote: 0 when taken; 1 when the block
// is of another size or version or holds values the module cannot have, and then
// nothing of the module's state is changed.
TOVIK_API int32_t tovik_state_import(const void* buffer, int32_t size);
}
