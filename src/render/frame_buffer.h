// The off-screen frame: 640 x 480 RGB565 pixels, little-endian, 1280 bytes a row.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
constexpr int32_t kFramePitch = 1280;            // bytes per row of video_buffer
constexpr int32_t kFramePitchPixels = 640;       // the font takes its pitch in pixels
constexpr std::size_t kFrameBytes = 1280u * 480u;
constexpr std::size_t kVideoBufferBytes = 1536000;

// Allocated by GameInit, freed by GameShutdown (tests allocate their own).
extern uint8_t* video_buffer;

// The game's fixed colours (RGB565).
constexpr uint16_t TextColour = 0xFFFF;
constexpr uint16_t MarkColour = 0x938A;
constexpr uint16_t WallColour = 0x0C10;
constexpr uint16_t SideOneColour = 0x07FF;
constexpr uint16_t SideEightColour = 0x20DA;
constexpr uint16_t LookColour = 0xF800;
constexpr uint16_t RayColour = 0xFFFF;
constexpr uint16_t ProjectileColour = 0xCCCC;
constexpr uint16_t CheckpointColour = 0x03FF;
constexpr uint16_t HintColour = 0xFFC0;
constexpr uint16_t BackdropDimColour = 0x6000;
constexpr uint16_t BackdropBrightColour = 0xC000;

// Stores one pixel: low byte first, at y * pitch + 2x.
inline void StorePixel(uint8_t* pixels, int32_t pitch, int32_t x, int32_t y, uint16_t colour) {
    uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitch + 2 * static_cast<std::ptrdiff_t>(x);
    p[0] = static_cast<uint8_t>(colour & 0xFF);
    p[1] = static_cast<uint8_t>(colour >> 8);
}

inline uint16_t LoadPixel(const uint8_t* pixels, int32_t pitch, int32_t x, int32_t y) {
    const uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * pitch + 2 * static_cast<std::ptrdiff_t>(x);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Stores `count` pixels of one colour from p on, in StorePixel's byte order: 8 pixels
// to a store, the last store overlapping the one before it, so that a run costs a few
// stores whatever its length.
inline void StorePixelRun(uint8_t* p, int32_t count, uint16_t colour) {
    uint16_t stored = colour;  // as the bytes lie in memory: low byte first
    if constexpr (std::endian::native == std::endian::big)
        stored = static_cast<uint16_t>((colour >> 8) | (colour << 8));
    const uint64_t four = UINT64_C(0x0001000100010001) * stored;
    if (count >= 16) {
        // One store where the code runs with 32-byte vectors, two otherwise.
        typedef uint64_t Block __attribute__((vector_size(32)));
        const Block block = {four, four, four, four};
        uint8_t* const last = p + 2 * static_cast<std::ptrdiff_t>(count) - 32;
        for (; p < last; p += 32) std::memcpy(p, &block, 32);
        std::memcpy(last, &block, 32);
    } else if (count >= 8) {
        typedef uint64_t Block __attribute__((vector_size(16)));
        const Block block = {four, four};
        std::memcpy(p, &block, 16);
        std::memcpy(p + 2 * static_cast<std::ptrdiff_t>(count) - 16, &block, 16);
    } else if (count >= 4) {
        std::memcpy(p, &four, 8);
        std::memcpy(p + 2 * static_cast<std::ptrdiff_t>(count) - 8, &four, 8);
    } else {
        for (int32_t i = 0; i < count; ++i) std::memcpy(p + 2 * i, &stored, 2);
    }
}
