#include "game/screen_notice.h"

#include "base/cp1251.h"
#include "platform/platform.h"
#include "platform/screenshot_writer.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kGlyphWidth = 8;
// Below everything the loss, win and menu screens write, and under the play view's
// character, whose place is the middle of the screen.
constexpr int32_t kFootRow = kScreenHeight - 24;
// The help screen keeps its foot for the back button: between the scroll hint
// (row 336) and the button (row 450).
constexpr int32_t kHelpRow = 400;

constexpr auto kShotSaved = Cp1251(u8"снимок сохранён");
constexpr auto kShotFailed = Cp1251(u8"снимок не сохранён");

struct Notice {
    std::string Text;
    uint32_t ShownAt = 0;
    ScreenshotTally ShotsSeen{};
    bool ShotsKnown = false;
};
Notice Current;

void NoteScreenshots() {
    const ScreenshotTally now = ScreenshotsWritten();
    if (Current.ShotsKnown && now.failed != Current.ShotsSeen.failed) ShowNotice(kShotFailed.data());
    if (Current.ShotsKnown && now.saved != Current.ShotsSeen.saved) ShowNotice(kShotSaved.data());
    Current.ShotsSeen = now;
    Current.ShotsKnown = true;
}

}  // namespace

void ShowNotice(const std::string& text) {
    Current.Text = text;
    Current.ShownAt = platform::TickCount();
}

const std::string& CurrentNotice() { return Current.Text; }

int32_t NoticeRow(int32_t game_state) {
    switch (game_state) {
        case Picture: return -1;
        case Help: return kHelpRow;
        default: return kFootRow;
    }
}

void DrawNotice(uint8_t* pixels, int32_t pitch) {
    NoteScreenshots();
    if (Current.Text.empty()) return;
    const int32_t row = NoticeRow(GameState);
    if (row < 0) {
        // Its time starts again when the picture is gone.
        Current.ShownAt = platform::TickCount();
        return;
    }
    if (platform::TickCount() - Current.ShownAt >= kNoticeMilliseconds) {
        Current.Text.clear();
        return;
    }
    if (GameFont == nullptr) return;
    const int32_t x = (kScreenWidth - static_cast<int32_t>(Current.Text.size()) * kGlyphWidth) / 2;
    GameFont->DrawString(x < 0 ? 0 : x, row, Current.Text.c_str(), TextColour, reinterpret_cast<uint16_t*>(pixels),
                         pitch / 2);
}

void ResetNotice() {
    // Screenshots written before the reset are not news.
    Current = Notice{};
}
