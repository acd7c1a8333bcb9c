// The display tests' scripted pad, linked into their build of the program only. It
// runs inside the message pump on the main thread, between ticks, so it may read (and
// for `hurt`, write) the world as the window procedure does.
#include "platform/sdl_virtual_pad.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/key_list.h"
#include "config/pad_control_names.h"
#include "platform/platform.h"
#include "platform/settings.h"
#include "render/smooth_motion.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/world.h"

// Script lines, one a line; `#` starts a comment:
//   wait MS                  let MS milliseconds of play pass
//   attach | detach          plug the virtual pad in, pull it out
//   press NAME | release NAME  a button by SDL's name (a, b, start, back, dpleft, ...)
//   axis NAME VALUE          a stick (-32768..32767) or trigger (0..32767) by SDL's name
//   expect state NAME        within two seconds the screen is Play, Menu, Picture, ...
//   mark                     note the player's place and heading
//   expect walked | expect turned | expect rumble   since the mark (rumble: ever)
//   expect sensitivity N | expect smooth on|off | expect forward KEY | expect launch CONTROL
//                            the settings in use: the mouse's, smooth motion, the first
//                            key of forward, the pad's launch control by SDL's name
//   await WHAT ARG           as expect, waiting up to a minute (while another drives the game)
//   hurt N                   take N hit points from the player (no demo replays this),
//                            between two passes of the main loop, as a debug key would
//   close                    close the window
// The outcome goes to the terminal: "pad script passed", or each failed line.

namespace {

constexpr uint32_t kExpectTimeoutMs = 2000;
constexpr uint32_t kAwaitTimeoutMs = 60000;

struct Script {
    std::vector<std::string> lines;
    std::size_t next = 0;
    uint32_t resume_at = 0;
    bool waiting = false;
    uint32_t expect_since = 0;
    bool expecting = false;
    bool failed = false;
    bool reported = false;
    SDL_Joystick* joystick = nullptr;
    int32_t mark_x = 0, mark_y = 0, mark_heading = 0;
    int rumbles = 0;
};

Script script;

bool Reached(uint32_t now, uint32_t at) { return static_cast<int32_t>(now - at) >= 0; }

void Fail(const std::string& line, const char* why) {
    std::fprintf(stderr, "pad script line %zu '%s': %s\n", script.next + 1, line.c_str(), why);
    script.failed = true;
}

int SDLCALL Rumble(void*, Uint16, Uint16) {
    sdl_virtual_pad::NoteRumble();
    return 0;
}

void Attach() {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.button_mask = (1u << desc.nbuttons) - 1;
    desc.axis_mask = (1u << desc.naxes) - 1;
    desc.name = "Zelvar test pad";
    desc.Rumble = Rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    script.joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (script.joystick == nullptr) return;
    // Its GUID, for a mappings file that names this pad.
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(script.joystick), guid, sizeof guid);
    std::fprintf(stderr, "pad script: attached pad %s\n", guid);
    // The triggers' joystick axes run over the whole range; at rest they are at its bottom.
    SDL_JoystickSetVirtualAxis(script.joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickSetVirtualAxis(script.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
}

void Detach() {
    if (script.joystick == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(script.joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    SDL_JoystickClose(script.joystick);
    script.joystick = nullptr;
}

int32_t StateByName(const std::string& name) {
    static const struct {
        const char* name;
        int32_t state;
    } kStates[] = {{"Play", Play}, {"Lost", Lost},     {"Won", Won},     {"Help", Help},
                   {"Menu", Menu}, {"Picture", Picture}, {"LoadFailed", LoadFailed}};
    for (const auto& s : kStates) {
        if (name == s.name) return s.state;
    }
    return -1;
}

const Actor* Player() { return PlayerIndex >= 0 && PlayerIndex < kActorCapacity ? &Actors[PlayerIndex] : nullptr; }

// Whether an expectation holds now; `known` false for a line that is no expectation.
bool Holds(const std::string& what, const std::string& arg, bool* known) {
    *known = true;
    const Actor* player = Player();
    if (what == "state") return GameState == StateByName(arg);
    if (what == "walked") return player != nullptr && (player->X != script.mark_x || player->Y != script.mark_y);
    if (what == "turned") return player != nullptr && player->Heading != script.mark_heading;
    if (what == "rumble") return script.rumbles > 0;
    const Settings& settings = CurrentSettings();
    if (what == "sensitivity") return std::fabs(settings.mouse_sensitivity - std::atof(arg.c_str())) < 1e-9;
    if (what == "smooth") return SmoothMotion == (arg == "on");
    if (what == "forward") return KeyBindingName(settings.keys[static_cast<std::size_t>(KeyAction::Forward)][0]) == arg;
    if (what == "launch") return PadControlName(settings.pad_launch) == arg;
    *known = false;
    return false;
}

// Runs one line; false when it must be run again later (a wait or an expectation).
bool Run(const std::string& line, uint32_t now) {
    std::istringstream in(line);
    std::string word, arg;
    long value = 0;
    in >> word;
    if (word.empty() || word[0] == '#') return true;
    if (word == "wait") {
        if (!script.waiting) {
            in >> value;
            script.waiting = true;
            script.resume_at = now + static_cast<uint32_t>(value < 0 ? 0 : value);
        }
        if (!Reached(now, script.resume_at)) return false;
        script.waiting = false;
        return true;
    }
    if (word == "attach") {
        Attach();
        if (script.joystick == nullptr) Fail(line, SDL_GetError());
        return true;
    }
    if (word == "detach") {
        Detach();
        return true;
    }
    if (word == "press" || word == "release") {
        in >> arg;
        const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(arg.c_str());
        if (button == SDL_CONTROLLER_BUTTON_INVALID || script.joystick == nullptr) {
            Fail(line, "no such button, or no pad");
        } else {
            SDL_JoystickSetVirtualButton(script.joystick, button, word == "press" ? 1 : 0);
        }
        return true;
    }
    if (word == "axis") {
        in >> arg >> value;
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(arg.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID || script.joystick == nullptr) {
            Fail(line, "no such axis, or no pad");
            return true;
        }
        const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        if (trigger) value = value * 2 - 32768;
        value = value < -32768 ? -32768 : value > 32767 ? 32767 : value;
        SDL_JoystickSetVirtualAxis(script.joystick, axis, static_cast<Sint16>(value));
        return true;
    }
    if (word == "mark") {
            if (const Actor* player = Player()) {
            script.mark_x = player->X;
            script.mark_y = player->Y;
            script.mark_heading = player->Heading;
        }
        return true;
    }
    if (word == "hurt") {
        in >> value;
        if (PlayerIndex >= 0 && PlayerIndex < kActorCapacity) ApplyDamage(PlayerIndex, static_cast<int32_t>(value));
        return true;
    }
    if (word == "close") {
        platform::PostCloseMessage();
        return true;
    }
    if (word == "expect" || word == "await") {
        const uint32_t timeout = word == "await" ? kAwaitTimeoutMs : kExpectTimeoutMs;
        in >> word >> arg;
        if (!script.expecting) {
            script.expecting = true;
            script.expect_since = now;
        }
        bool known = false;
        const bool holds = Holds(word, arg, &known);
        if (!known) {
            Fail(line, "unknown expectation");
        } else if (!holds) {
            if (!Reached(now, script.expect_since + timeout)) return false;
            Fail(line, "did not come true in time");
        }
        script.expecting = false;
        return true;
    }
    Fail(line, "unknown command");
    return true;
}

}  // namespace

namespace sdl_virtual_pad {

bool Load() {
    const char* path = std::getenv("ZELVAR_PAD_SCRIPT");
    if (path == nullptr || *path == 0) return false;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "pad script %s cannot be read\n", path);
        return false;
    }
    for (std::string line; std::getline(file, line);) script.lines.push_back(line);
    return true;
}

void Step(uint32_t now_ms) {
    while (script.next < script.lines.size()) {
        if (!Run(script.lines[script.next], now_ms)) return;
        ++script.next;
    }
    if (!script.reported) {
        script.reported = true;
        std::fprintf(stderr, script.failed ? "pad script failed\n" : "pad script passed\n");
    }
}

void NoteRumble() { ++script.rumbles; }

}  // namespace sdl_virtual_pad
