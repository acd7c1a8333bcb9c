// Any bytes as the help file g_help.dat (the input is the unscrambled text): the
// document is built as the window creation builds it and must hold the two version
// lines and then exactly the lines the line rules give, each with its line feed. The
// help screen is then drawn, with a solid font, at every scroll position the keys and
// the wheel reach, and each pixel row must show the line that belongs there: ink from
// the left edge for as many cells as the line has bytes, nothing below row 319 until
// the hint, and nothing outside the frame.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "help_checks.h"
#include "game/help.h"
#include "game/menu.h"
#include "game/screens.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kTooLongShownCells = 25;  // "ERROR!! too long string!!"

// Cells of ink that pixel row r of the document shows (0: none).
int32_t CellsOnRow(int32_t r) {
    const TextDocument& doc = HelpDocument;
    const int32_t k = doc.LineCount < kHelpVisibleLines ? r / kHelpLinePixels : (doc.ScrollY + r) / kHelpLinePixels;
    if (k >= doc.LineCount) return 0;
    const int32_t n = static_cast<int32_t>(doc.LineStarts[k + 1] - doc.LineStarts[k]);
    if (n <= 0) return 0;
    return n > 78 ? kTooLongShownCells : n;
}

void CheckScreen() {
    std::memset(video_buffer, 0, kFrameBytes);
    DrawHelpScreen(video_buffer, kFramePitch);
    const auto ink = [](int32_t x, int32_t y) { return LoadPixel(video_buffer, kFramePitch, x, y) != 0; };
    for (int32_t r = 0; r < kHelpVisibleLines * kHelpLinePixels; ++r) {
        const int32_t cells = CellsOnRow(r);
        if (cells == 0) {
            FUZZ_CHECK(!ink(0, r));
            continue;
        }
        const int32_t width = 8 * cells < kScreenWidth ? 8 * cells : kScreenWidth;
        FUZZ_CHECK(ink(0, r) && ink(width - 1, r));
        if (width < kScreenWidth) FUZZ_CHECK(!ink(width, r));
    }
    for (int32_t r = 320; r < 336; ++r) {
        for (int32_t x = 0; x < kScreenWidth; ++x) FUZZ_CHECK(!ink(x, r));
    }
    FUZZ_CHECK(!ink(0, 336) && ink(1, 336));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::MakeWorkDir();
    const fuzz::InWorkDir here;
    fuzz::UseSolidFont();
    fuzz::UseExactFrame();
    SetUpButtons();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InWorkDir here;
    if (!fuzz::LoadAndCheckHelp(data, size)) return 0;

    GameState = Help;
    CheckScreen();
    // An arrow step and a wheel step down, on past the end, then back up past the top.
    ScrollHelpDown(4);
    CheckScreen();
    ScrollHelpDown(10);
    CheckScreen();
    ScrollHelpDown(16 * HelpDocument.LineCount);
    CheckScreen();
    ScrollHelpUp(10);
    CheckScreen();
    ScrollHelpUp(16 * HelpDocument.LineCount);
    CheckScreen();
    ResetHelp();
    return 0;
}
