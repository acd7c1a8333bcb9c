// The frame widened to XRGB8888 and scaled by a whole number in one pass: each row is
// widened once into a short buffer that stays in the cache, then each pixel written k
// times across and the row k times down. Cheaper than widening the frame and
// scaling it afterwards, for the scales windows and most full screens use.
#pragma once

#include <cstdint>

// k from 1 to 16; the target holds 640k x 480k pixels at target_pitch bytes a row
// (width k x 480k for a frame width pixels wide, up to platform::kMaxFrameWidth).
void ConvertFrameScaledWhole(const uint8_t* rgb565, int32_t source_pitch, int32_t k, uint8_t* xrgb,
                             int32_t target_pitch, int32_t width = 640);
