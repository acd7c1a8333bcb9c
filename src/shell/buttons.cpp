/*
 * Fills in a button's record and paints it from that record. Set stores the values as given; Draw
 * compares the owner state with the current game state on each call, so a button appears and
 * vanishes with its state without being changed.
 */
#include "shell/buttons.h"

#include <cstdio>

#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "shell/game_state.h"

namespace {
constexpr uint16_t kFaceColour = 0x1111;
constexpr uint16_t kHighlightedFaceColour = 0xFBF7;
constexpr uint16_t kDisabledFaceColour = 0x0000;
constexpr uint16_t kLightBevelColour = 0xE71C;
constexpr uint16_t kDarkBevelColour = 0x43B3;
}  // namespace

int32_t Button::Set(int32_t action, int32_t left, int32_t top, int32_t right, int32_t bottom, const char* label,
                    int32_t highlighted, int32_t disabled, int32_t owner_state) {
    Action = action;
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
    // A label too long for the array is cut and still terminated; it must not be null or point
    // into Label itself.
    std::snprintf(Label, sizeof Label, "%s", label);
    Highlighted = highlighted;
    Disabled = disabled;
    OwnerState = owner_state;
    return 0;
}

int32_t Button::Draw(uint8_t* pixels, int32_t pitch) const {
    if (OwnerState != GameState) return 1;
    uint16_t face = kFaceColour;
    // A button both disabled and highlighted gets the disabled face.
    if (Disabled == 1) {
        face = kDisabledFaceColour;
    } else if (Highlighted == 1) {
        face = kHighlightedFaceColour;
    }
    FillRect(Left, Right, Top, Bottom, face, pixels, pitch);
    // Light edges first, dark ones after, so the top-right corner ends up light and
    // the bottom-left one dark.
    DrawLine(Left, Top, Left, Bottom, kLightBevelColour, pixels, pitch);
    DrawLine(Right, Top, Right, Bottom, kDarkBevelColour, pixels, pitch);
    DrawLine(Left, Top, Right, Top, kLightBevelColour, pixels, pitch);
    DrawLine(Left, Bottom, Right, Bottom, kDarkBevelColour, pixels, pitch);
    if (GameFont != nullptr) {
        // Halving turns the byte pitch into 16-bit pixels; the label starts 2 pixels in from the
        // top-left corner.
        GameFont->DrawString(Left + 2, Top + 2, Label, TextColour, reinterpret_cast<uint16_t*>(pixels), pitch / 2);
    }
    return 0;
}
