#include "platform/pad_layout.h"

#include "platform/platform.h"
#include "world/game_state.h"

namespace {

// Screens where ESC goes back to the menu (B) and where A goes on as ESC does.
bool EscapeGoesBack(int32_t game_state) {
    return game_state == Help || game_state == Lost || game_state == Won || game_state == LoadFailed ||
           game_state == UnusedState;
}

// A: SPACE on a picture, a press in the menu, going on from the loss and win screens.
uint32_t KeyOfA(int32_t game_state) {
    if (game_state == Picture) return platform::KeySpace;
    if (game_state == Menu) return platform::KeyReturn;
    if (game_state != Help && EscapeGoesBack(game_state)) return platform::KeyEscape;
    return 0;
}

}  // namespace

PadKeySet WantedKeys(const PadInput& input, int32_t game_state, const PadSettings& settings,
                     PadLayoutMemory* memory) {
    PadKeySet keys;
    const bool playing = game_state == Play;
    bool b[PadButtonCount];
    for (int i = 0; i < PadButtonCount; ++i) {
        int32_t& since = memory->pressed_on[i];
        if (!input.buttons[i]) since = kNotPressed;
        else if (since == kNotPressed) since = game_state;
        b[i] = input.buttons[i];
    }
    for (PadButton once : {PadA, PadB, PadStart, PadBack}) b[once] = b[once] && memory->pressed_on[once] == game_state;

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
        keys[kPadFire] = input.right_trigger > settings.trigger_threshold;
        keys[platform::KeyF4] = input.left_trigger > settings.trigger_threshold || b[PadRightShoulder];
    } else {
        keys[platform::KeyUp] = stick.up;
        keys[platform::KeyDown] = stick.down;
        keys[platform::KeyLeft] = stick.left;
        keys[platform::KeyRight] = stick.right;
    }
    if (b[PadDpadUp]) keys[platform::KeyUp] = true;
    if (b[PadDpadDown]) keys[platform::KeyDown] = true;
    if (b[PadDpadLeft]) keys[platform::KeyLeft] = true;
    if (b[PadDpadRight]) keys[platform::KeyRight] = true;

    if (b[PadBack]) keys[platform::KeyF1] = true;
    if (b[PadA] && KeyOfA(game_state) != 0) keys[KeyOfA(game_state)] = true;
    if (b[PadB] && EscapeGoesBack(game_state)) keys[platform::KeyEscape] = true;
    if (b[PadStart]) {
        // Leaving play lets go of everything first, while the game still takes it, so
        // nothing walks or fires on when play resumes.
        if (playing) keys.reset();
        keys[platform::KeyEscape] = true;
    }
    return keys;
}
