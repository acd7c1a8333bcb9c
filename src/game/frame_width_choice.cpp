#include "game/frame_width_choice.h"

#include "platform/platform.h"
#include "render/frame_width.h"
#include "render/view_options.h"

int32_t PlayFrameWidth() {
    const int32_t width = CurrentViewOptions().width;
    return width == 0 ? platform::FillingFrameWidth() : width;
}

void ChooseFrameWidth(bool play_screen) {
    SetFrameWidth(play_screen ? PlayFrameWidth() : platform::kFrameWidth);
    platform::SetFrameWidth(FrameWidth());
}
