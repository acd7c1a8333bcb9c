#include "config/key_action_names.h"

#include <array>
#include <cstddef>

#include "sys/ini_file.h"

namespace {

struct NamedAction {
    KeyAction action;
    const char* name;
};

constexpr std::array<NamedAction, kKeyActionCount> kNames = {{
    {KeyAction::Forward, "forward"},       {KeyAction::Back, "back"},
    {KeyAction::StepLeft, "step_left"},    {KeyAction::StepRight, "step_right"},
    {KeyAction::TurnLeft, "turn_left"},    {KeyAction::TurnRight, "turn_right"},
    {KeyAction::Launch, "launch"},         {KeyAction::Menu, "menu"},
    {KeyAction::Help, "help"},             {KeyAction::Picture, "picture"},
    {KeyAction::Debug, "debug"},           {KeyAction::Quit, "quit"},
    {KeyAction::Fullscreen, "fullscreen"}, {KeyAction::Screenshot, "screenshot"},
    {KeyAction::Quicksave, "quicksave"},   {KeyAction::Quickload, "quickload"},
    {KeyAction::Mute, "mute"},             {KeyAction::LoadMenu, "load_menu"},
    {KeyAction::Settings, "settings"},         {KeyAction::LevelSelect, "level_select"},
}};

constexpr bool InActionOrder() {
    for (std::size_t a = 0; a < kNames.size(); ++a) {
        if (kNames[a].action != static_cast<KeyAction>(a)) return false;
    }
    return true;
}
static_assert(InActionOrder(), "one name per action, in the order of KeyAction");

}  // namespace

const char* KeyActionName(KeyAction action) {
    const auto a = static_cast<std::size_t>(action);
    return a < kNames.size() ? kNames[a].name : "";
}

bool KeyActionByName(std::string_view name, KeyAction* action) {
    // The last of the names that match, as the settings file always read them.
    bool found = false;
    for (const NamedAction& n : kNames) {
        if (SameIniName(name, n.name)) {
            *action = n.action;
            found = true;
        }
    }
    return found;
}
