#include "game/button_drawing.h"

#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "world/game_state.h"

namespace {
constexpr uint16_t kFaceColour = 0x1111;
constexpr uint16_t kHighlightedFaceColour = 0xFBF7;
constexpr uint16_t kDisabledFaceColour = 0x0000;
constexpr uint16_t kLightBevelColour = 0xE71C;
constexpr uint16_t kDarkBevelColour = 0x43B3;
}  // namespace

int32_t DrawButton(const Button& b, uint8_t* pixels, int32_t pitch) {
    if (b.OwnerState != GameState) return 1;
    uint16_t face = kFaceColour;
    if (b.Disabled == 1) {
        face = kDisabledFaceColour;
    } else if (b.Highlighted == 1) {
        face = kHighlightedFaceColour;
    }
    FillRect(b.Left, b.Right, b.Top, b.Bottom, face, pixels, pitch);
    // Light edges first, dark ones after, so the top-right corner ends up light and
    // the bottom-left one dark.
    DrawLine(b.Left, b.Top, b.Left, b.Bottom, kLightBevelColour, pixels, pitch);
    DrawLine(b.Right, b.Top, b.Right, b.Bottom, kDarkBevelColour, pixels, pitch);
    DrawLine(b.Left, b.Top, b.Right, b.Top, kLightBevelColour, pixels, pitch);
    DrawLine(b.Left, b.Bottom, b.Right, b.Bottom, kDarkBevelColour, pixels, pitch);
    if (GameFont != nullptr) {
        GameFont->DrawString(b.Left + 2, b.Top + 2, b.Label, TextColour, reinterpret_cast<uint16_t*>(pixels),
                             pitch / 2);
    }
    return 0;
}
