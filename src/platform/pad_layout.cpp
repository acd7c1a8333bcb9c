#include "platform/pad_layout.h"

namespace {

using platform::PadLayout;

// Confirm: SPACE on a picture, a press in the menu, ESC where ESC goes on.
uint32_t KeyOfConfirm(PadLayout layout) {
    switch (layout) {
        case PadLayout::Picture: return platform::KeySpace;
        case PadLayout::Menu:
        case PadLayout::List: return platform::KeyReturn;
        case PadLayout::GoesBack: return platform::KeyEscape;
        default: return 0;
    }
}

}  // namespace

bool Pressed(const PadInput& input, PadControl control, const PadSettings& settings) {
    switch (control) {
        case PadNone: return false;
        case PadLeftTrigger: return input.left_trigger > settings.trigger_threshold;
        case PadRightTrigger: return input.right_trigger > settings.trigger_threshold;
        default: return control < PadControlCount && input.buttons[control];
    }
}

PadKeySet WantedKeys(const PadInput& input, PadLayout layout, int32_t screen, const PadSettings& settings,
                     PadLayoutMemory* memory) {
    PadKeySet keys;
    const bool playing = layout == PadLayout::Play;
    const PadBindings& bind = settings.bindings;

    for (int i = 0; i < PadControlCount; ++i) {
        int32_t& since = memory->pressed_on[i];
        if (!Pressed(input, static_cast<PadControl>(i), settings)) {
            since = kNotPressed;
        } else if (since == kNotPressed) {
            since = screen;
        }
    }
    // A control that acts once, on the screen where its press began.
    auto once = [&](PadControl c) {
        return Pressed(input, c, settings) && c < PadControlCount && memory->pressed_on[c] == screen;
    };

    // In play the left stick walks (diagonals too); elsewhere it is the arrow keys, one
    // way at a time. A change of screen starts the stick afresh.
    if (memory->stick_walks != playing) memory->left_stick = StickPush{};
    memory->stick_walks = playing;
    memory->left_stick = PushOf(input.left_x, input.left_y, settings.walk_dead_zone, memory->left_stick, !playing);
    const StickPush& stick = memory->left_stick;
    if (playing) {
        keys[platform::KeyW] = stick.up;
        keys[platform::KeyS] = stick.down;
        keys[platform::KeyA] = stick.left;
        keys[platform::KeyD] = stick.right;
        keys[kPadFire] = Pressed(input, bind.fire, settings);
        keys[platform::KeyF4] = Pressed(input, bind.launch, settings) || Pressed(input, bind.launch_too, settings);
    } else {
        keys[platform::KeyUp] = stick.up;
        keys[platform::KeyDown] = stick.down;
        keys[platform::KeyLeft] = stick.left;
        keys[platform::KeyRight] = stick.right;
    }
    if (input.buttons[PadDpadUp]) keys[platform::KeyUp] = true;
    if (input.buttons[PadDpadDown]) keys[platform::KeyDown] = true;
    if (input.buttons[PadDpadLeft]) keys[platform::KeyLeft] = true;
    if (input.buttons[PadDpadRight]) keys[platform::KeyRight] = true;

    if (once(bind.help)) keys[platform::KeyF1] = true;
    if (layout == PadLayout::Menu && once(PadY)) keys[kPadLoadList] = true;
    if (layout == PadLayout::Menu && once(PadX)) keys[kPadSettings] = true;
    if (layout == PadLayout::Menu && once(PadLeftShoulder)) keys[kPadLevelSelect] = true;
    if (once(bind.confirm) && KeyOfConfirm(layout) != 0) keys[KeyOfConfirm(layout)] = true;
    if (once(bind.back) && (layout == PadLayout::GoesBack || layout == PadLayout::List)) keys[platform::KeyEscape] = true;
    if (once(bind.pause)) {
        // Leaving play lets go of everything first, while the game still takes it, so
        // nothing walks or fires on when play resumes.
        if (playing) keys.reset();
        keys[platform::KeyEscape] = true;
    }
    return keys;
}
