// Which keys do what: each action the player can bind, its keys (one or two, by their
// place on the keyboard), and what a key press then means to the game. The game itself
// still sees its own keys: a key bound to an action arrives as that action's key, so a
// demo holds the same messages whatever the bindings were.
#pragma once

#include <array>
#include <cstdint>

enum class KeyAction : uint8_t {
    Forward, Back, StepLeft, StepRight, TurnLeft, TurnRight, Launch,
    Menu, Help, Picture, Debug, Quit, Fullscreen, Screenshot, Quicksave, Quickload, Mute, LoadMenu,
    Settings, LevelSelect,
    Count
};
constexpr std::size_t kKeyActionCount = static_cast<std::size_t>(KeyAction::Count);

struct KeyBinding {
    int32_t scancode = 0;  // 0: none
    bool alt = false;      // only with Alt held
    bool operator==(const KeyBinding&) const = default;
};

constexpr std::size_t kKeysPerAction = 2;
using ActionKeys = std::array<KeyBinding, kKeysPerAction>;
using KeyBindings = std::array<ActionKeys, kKeyActionCount>;

// The names the settings file gives the actions are the configuration's
// (config/key_action_names.h).
struct KeyActionRow {
    KeyAction action;
    uint32_t game_key;      // the key the game gets; 0 for what the platform does itself
    bool play_only;         // the action has no meaning outside play
    ActionKeys defaults;
};

// The actions in the order of KeyAction.
const std::array<KeyActionRow, kKeyActionCount>& KeyActionRows();
KeyBindings DefaultKeyBindings();

struct KeyMeaning {
    uint32_t game_key = 0;                  // 0: nothing for the game
    KeyAction command = KeyAction::Count;   // Fullscreen or Screenshot: the platform acts
};

// What a key means now. A key bound to an action gives that action's key (a key that
// was the action's own from the start keeps its own code, so that arrows still scroll
// the help); a key that had an action but lost it does nothing where that action
// acts; any other key is the key it always was. Commands act on the press; the
// release of their key is the key it always was.
KeyMeaning MeaningOfKey(const KeyBindings& bindings, int32_t scancode, bool alt, bool pressed, bool playing);
