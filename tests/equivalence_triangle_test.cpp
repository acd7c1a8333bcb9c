// The triangle filler (wide stores, per-row steps) against the filler that stores
// pixel by pixel, on random triangles on and around the screen: the frames must be
// identical, byte for byte, at the game's pitch and at an odd one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "equivalence_plain_triangle.h"
#include "equivalence_support.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"

namespace {

using namespace equivalence;

// A triangle corner: anywhere on the screen, on its border rows and columns, a unit
// off it, or near another corner (thin and x-major triangles).
int32_t TriangleCoordinate(Random& r, int32_t size, int32_t near) {
    const int32_t kind = r.Range(0, 9);
    if (kind < 4) return r.Range(0, size - 1);
    if (kind < 6) return r.Percent(50) ? r.Range(0, 2) : r.Range(size - 3, size - 1);
    if (kind == 6) return r.Percent(50) ? -1 : size;
    return near + r.Range(-6, 6) * r.Range(0, 8);
}

TEST_F(EquivalenceTest, TrianglesPixelForPixel) {
    Random r(0x5EED0007);
    // The game's pitch, and an odd one over a base that is not even 2-aligned.
    const int32_t pitches[] = {kFramePitch, 1283};
    for (const int32_t pitch : pitches) {
        const std::size_t bytes = static_cast<std::size_t>(pitch) * kScreenHeight + 64;
        std::vector<uint8_t> fast(bytes);
        std::vector<uint8_t> slow(bytes);
        const int32_t base = pitch == kFramePitch ? 0 : 1;
        for (int32_t scene = 0; scene < 300; ++scene) {
            const uint8_t background = static_cast<uint8_t>(r.Next());
            std::fill(fast.begin(), fast.end(), background);
            std::fill(slow.begin(), slow.end(), background);
            for (int32_t n = 0; n < 30; ++n) {
                int32_t x[3], y[3];
                x[0] = TriangleCoordinate(r, kScreenWidth, 320);
                y[0] = TriangleCoordinate(r, kScreenHeight, 240);
                for (int k = 1; k < 3; ++k) {
                    x[k] = TriangleCoordinate(r, kScreenWidth, x[k - 1]);
                    y[k] = r.Percent(15) ? y[r.Range(0, k - 1)] : TriangleCoordinate(r, kScreenHeight, y[k - 1]);
                }
                const uint16_t colour = static_cast<uint16_t>(r.Next());
                if (r.Percent(20)) {
                    const int32_t got =
                        FillFlatTriangle(x[0], y[0], x[1], y[1], x[2], colour, fast.data() + base, pitch);
                    const int32_t want =
                        PlainFillFlatTriangle(x[0], y[0], x[1], y[1], x[2], colour, slow.data() + base, pitch);
                    ASSERT_EQ(got, want) << "scene " << scene << " flat " << n;
                } else {
                    const int32_t got =
                        FillTriangle(x[0], y[0], x[1], y[1], x[2], y[2], colour, fast.data() + base, pitch);
                    const int32_t want =
                        PlainFillTriangle(x[0], y[0], x[1], y[1], x[2], y[2], colour, slow.data() + base, pitch);
                    ASSERT_EQ(got, want) << "scene " << scene << " triangle " << n;
                }
            }
            ASSERT_TRUE(fast == slow) << "pitch " << pitch << " scene " << scene;
        }
    }
}

}  // namespace
