#include "platform/key_bindings.h"

#include "platform/key_map.h"
#include "platform/platform.h"

namespace {

constexpr int32_t kScancodeW = 26, kScancodeS = 22, kScancodeD = 7, kScancodeF2 = 59, kScancodeF3 = 60,
                  kScancodeF4 = 61, kScancodeF5 = 62, kScancodeF8 = 65, kScancodeF9 = 66, kScancodeF12 = 69,
                  kScancodePrintScreen = 70, kScancodeM = 16, kScancodeL = 15, kScancodeF10 = 67,
                  kScancodeV = 25;

constexpr KeyBinding Key(int32_t scancode) { return {scancode, false}; }
constexpr KeyBinding AltKey(int32_t scancode) { return {scancode, true}; }

const std::array<KeyActionRow, kKeyActionCount> kRows = {{
    {KeyAction::Forward, platform::KeyW, true, {Key(kScancodeW), Key(kScancodeUp)}},
    {KeyAction::Back, platform::KeyS, true, {Key(kScancodeS), Key(kScancodeDown)}},
    {KeyAction::StepLeft, platform::KeyA, true, {Key(kScancodeA)}},
    {KeyAction::StepRight, platform::KeyD, true, {Key(kScancodeD)}},
    {KeyAction::TurnLeft, platform::KeyLeft, true, {Key(kScancodeLeft)}},
    {KeyAction::TurnRight, platform::KeyRight, true, {Key(kScancodeRight)}},
    {KeyAction::Launch, platform::KeyF4, true, {Key(kScancodeF4)}},
    {KeyAction::Menu, platform::KeyEscape, false, {Key(kScancodeEscape)}},
    {KeyAction::Help, platform::KeyF1, false, {Key(kScancodeF1)}},
    {KeyAction::Picture, platform::KeyF2, false, {Key(kScancodeF2)}},
    {KeyAction::Debug, platform::KeyF3, true, {Key(kScancodeF3)}},
    {KeyAction::Quit, platform::KeyF12, false, {Key(kScancodeF12)}},
    {KeyAction::Fullscreen, 0, false, {AltKey(kScancodeReturn)}},
    // Desktops often take Print Screen for their own tool; F8 they leave alone.
    {KeyAction::Screenshot, 0, false, {Key(kScancodePrintScreen), Key(kScancodeF8)}},
    {KeyAction::Quicksave, platform::KeyF5, false, {Key(kScancodeF5)}},
    {KeyAction::Quickload, platform::KeyF9, false, {Key(kScancodeF9)}},
    {KeyAction::Mute, 'M', false, {Key(kScancodeM)}},
    {KeyAction::LoadMenu, 'L', false, {Key(kScancodeL)}},
    {KeyAction::Settings, platform::KeyF10, false, {Key(kScancodeF10)}},
    {KeyAction::LevelSelect, 'V', false, {Key(kScancodeV)}},
}};

// An empty slot never matches, not even scancode 0. A key bound without Alt also matches with Alt
// held, so walking goes on while Alt is down.
bool Matches(const KeyBinding& key, int32_t scancode, bool alt) {
    return key.scancode != 0 && key.scancode == scancode && (!key.alt || alt);
}

// The action a key of the table is bound to; Alt combinations first.
const KeyActionRow* FindAction(const KeyBindings& table, int32_t scancode, bool alt) {
    // With Alt held, Alt+Return reaches fullscreen even if plain Return is bound to an earlier
    // row; a single pass would stop at that row.
    for (const bool want_alt : {true, false}) {
        if (want_alt && !alt) continue;
        for (std::size_t a = 0; a < kKeyActionCount; ++a)
            for (const KeyBinding& key : table[a])
                if (key.alt == want_alt && Matches(key, scancode, alt)) return &kRows[a];
    }
    return nullptr;
}

KeyBindings DefaultTable() {
    KeyBindings table{};
    for (std::size_t a = 0; a < kKeyActionCount; ++a) table[a] = kRows[a].defaults;
    return table;
}

}  // namespace

const std::array<KeyActionRow, kKeyActionCount>& KeyActionRows() { return kRows; }

KeyBindings DefaultKeyBindings() { return DefaultTable(); }

KeyMeaning MeaningOfKey(const KeyBindings& bindings, int32_t scancode, bool alt, bool pressed, bool playing) {
    const uint32_t own = VirtualKeyForScancode(scancode);
    if (const KeyActionRow* row = FindAction(bindings, scancode, alt)) {
        if (row->game_key == 0) return pressed ? KeyMeaning{0, row->action} : KeyMeaning{own, KeyAction::Count};
        // The Up arrow bound to forward keeps its own code 38, while a key that is not among
        // forward's defaults arrives as KeyW.
        for (const KeyBinding& key : row->defaults)
            if (Matches(key, scancode, alt)) return {own, KeyAction::Count};
        return {row->game_key, KeyAction::Count};
    }
    // Reached only by a key with no current binding. If forward has moved off W, W gives 0 in
    // play, but outside play it keeps its own code because forward is play_only.
    if (const KeyActionRow* row = FindAction(DefaultTable(), scancode, alt)) {
        // A command's key is released as it always was; any other does nothing.
        const uint32_t release = row->game_key == 0 ? own : 0u;
        if (playing || !row->play_only) return {pressed ? 0u : release, KeyAction::Count};
    }
    return {own, KeyAction::Count};
}
