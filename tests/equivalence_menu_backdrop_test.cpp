// The menu backdrop's steps and its drawing against the rules read cell by cell, on
// sparse to crowded grids: grids and frames must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "equivalence_support.h"
#include "render/frame_buffer.h"
#include "game/menu.h"
#include "game/screens.h"
#include "sim/random.h"
#include "world/game_state.h"

namespace {

using namespace equivalence;

// The menu backdrop cell by cell, as the rules read.
uint8_t& PlainCell(int32_t x, int32_t y) { return BackdropGrid[y * kBackdropWidth + x]; }

// Runs one step in place on BackdropGrid as five passes whose order matters: drop new cells,
// harden enclosed ones, spread hardness upward, slide, then fall. Each pass reads what the one
// before left.
void PlainStepBackdrop() {
    for (int32_t i = 0; i < 16; ++i) {
        // The cast to unsigned keeps the remainder in 0..638 even for a negative random number. x
        // is drawn before y, 32 draws a step, and swapping them would give another grid from the
        // same seed.
        const int32_t x = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) % 639u);
        const int32_t y = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) % 479u);
        PlainCell(x, y) = 1;
    }
    // A cell with all four neighbours filled becomes 2, whatever nonzero byte it held. Since 2
    // also counts as filled, changing cells in place doesn't affect later tests in this pass.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 637; ++x)
            if (PlainCell(x, y) != 0 && PlainCell(x + 1, y) != 0 && PlainCell(x - 1, y) != 0 &&
                PlainCell(x, y + 1) != 0 && PlainCell(x, y - 1) != 0)
                PlainCell(x, y) = 2;
    // Empties the floor row before anything falls, so cells of value 2 in row 404 have room to
    // drop into it.
    for (int32_t x = 1; x <= 639; ++x) PlainCell(x, 405) = 0;
    // Working from the bottom up lets a 2 harden a whole column in one pass: with 2 at row 102 and
    // 1 at rows 101 and 100, row 101 turns first and then row 100.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 639; ++x)
            if (PlainCell(x, y) == 1 && PlainCell(x, y + 1) == 2) PlainCell(x, y) = 2;
    if (BackdropCycle == 0) {
        // The top of a five-high column moves two rows down and one column aside, if the cells
        // four columns away at its foot are both empty. The limits 6..630 keep x - 4 and x + 4
        // inside the row.
        for (int32_t y = 405; y >= 2; --y) {
            for (int32_t x = 6; x <= 630; ++x) {
                for (int32_t dx : {+1, -1}) {
                    bool full = true;
                    // Tested again for each side, because a move to the right empties the top cell
                    // and so rules out a second move to the left.
                    for (int32_t k = 0; k <= 4; ++k) full = full && PlainCell(x, y + k) != 0;
                    if (full && PlainCell(x + 4, y + 4) == 0 && PlainCell(x - 4, y + 4) == 0 &&
                        PlainCell(x + dx, y + 2) == 0) {
                        PlainCell(x + dx, y + 2) = PlainCell(x, y);
                        PlainCell(x, y) = 0;
                    }
                }
            }
        }
    }
    // Bottom-up order makes each 2 fall one row per step: it lands in a row already visited. Going
    // downward would carry it to the floor at once.
    for (int32_t y = 405; y >= 2; --y)
        for (int32_t x = 1; x <= 637; ++x)
            if (PlainCell(x, y) == 2) {
                // The cell below moves up before it is overwritten, so the two swap without a
                // temporary.
                PlainCell(x, y) = PlainCell(x, y + 1);
                PlainCell(x, y + 1) = 2;
            }
}

void PlainDrawBackdrop(uint8_t* pixels) {
    for (int32_t y = 0; y <= 405; ++y)
        for (int32_t x = 0; x < kBackdropWidth; ++x) {
            // Rows below 405 aren't drawn, and values other than 1 and 2 leave the pixel as it
            // was.
            if (PlainCell(x, y) == 1) StorePixel(pixels, kFramePitch, x, y, BackdropDimColour);
            if (PlainCell(x, y) == 2) StorePixel(pixels, kFramePitch, x, y, BackdropBrightColour);
        }
}

TEST_F(EquivalenceTest, MenuBackdropStepsAndFrames) {
    Random r(0x5EED0009);
    ResetMenu();
    GameState = Menu;
    std::vector<uint8_t> grid(sizeof BackdropGrid);
    std::vector<uint8_t> fast(kFrameBytes);
    std::vector<uint8_t> slow(kFrameBytes);
    for (int32_t scene = 0; scene < 8; ++scene) {
        // Sparse to crowded grids, now and then a byte no rule knows.
        const int32_t density = r.Range(5, 95);
        // At density 50 about half the cells are empty, 48.5% hold 1 or 2, and 1.5% hold some
        // other byte.
        for (uint8_t& cell : BackdropGrid)
            cell = r.Percent(density) ? static_cast<uint8_t>(r.Percent(97) ? r.Range(1, 2) : r.Range(3, 255)) : 0;
        for (int32_t step = 0; step < 5; ++step) {
            BackdropCycle = r.Percent(40) ? 0 : r.Range(1, 50);
            const uint32_t seed = r.Next();
            std::memcpy(grid.data(), BackdropGrid, grid.size());
            SeedRandom(seed);
            StepBackdrop();
            // The module's result must be copied out before the saved grid is restored over it.
            // The plain result then stays in BackdropGrid as the start of the next step.
            std::vector<uint8_t> stepped(BackdropGrid, BackdropGrid + sizeof BackdropGrid);
            std::memcpy(BackdropGrid, grid.data(), grid.size());
            SeedRandom(seed);
            PlainStepBackdrop();
            ASSERT_EQ(std::memcmp(stepped.data(), BackdropGrid, grid.size()), 0)
                << "scene " << scene << " step " << step;
            // Drawn over whatever the frame holds: empty cells leave it.
            const uint8_t background = static_cast<uint8_t>(r.Next());
            std::fill(fast.begin(), fast.end(), background);
            std::fill(slow.begin(), slow.end(), background);
            BackdropStepDue = 0;
            DrawMenuScreen(fast.data(), kFramePitch);
            PlainDrawBackdrop(slow.data());
            ASSERT_TRUE(fast == slow) << "scene " << scene << " step " << step;
        }
    }
    ResetMenu();
}

}  // namespace
