#include "platform/sdl_gamepad.h"

#include <SDL.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/pad_keys.h"
#include "platform/pad_layout.h"
#include "platform/pad_mapping.h"
#include "platform/pad_mapping_file.h"
#include "platform/pad_settings.h"
#include "platform/sdl_virtual_pad.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "sys/regular_file.h"

namespace {

constexpr const char* kMappingsFileName = "gamecontrollerdb.txt";
// SDL reads this many mappings whole in about 0.1 s (2000 take 0.4 s, 8000 4.4 s).
constexpr std::size_t kMappingsHandedWhole = 1000;
// The hit pulse: both motors, briefly.
constexpr uint16_t kRumbleLow = 0x5000;
constexpr uint16_t kRumbleHigh = 0xC000;
constexpr uint32_t kRumbleMs = 150;

struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
};

struct PadMachine {
    bool started = false;
    bool scripted = false;
    std::vector<Pad> pads;
    SDL_JoystickID active = -1;
    // The pad that steered was pulled out; play pauses at the next pass.
    bool active_lost = false;
    PadInput input;
    PadLayoutMemory memory;
    PadKeys keys;
    // The screen shown, as the game told it.
    platform::PadLayout layout = platform::PadLayout::Other;
    int32_t screen = -1;
    TurnFraction turn;
    uint32_t last_turn_ms = 0;
};

PadMachine pads;

Pad* Find(SDL_JoystickID id) {
    for (Pad& p : pads.pads) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// The player's mappings by GUID; read once at the start.
PadMappingIndex Mappings;

// Hands SDL the player's line for one pad: SDL's own search for a mapping then stays as
// short as its built-in list. The line naming the pad's exact GUID wins, else the last
// one SDL would take for it; it is given under the pad's exact GUID, so that it replaces
// a mapping SDL may have made up for the pad already.
void AddMappingsFor(SDL_JoystickGUID guid) {
    char text[33];
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    const auto found = Mappings.lines.find(PadGuidKey(text));
    if (found == Mappings.lines.end()) return;
    std::string line = found->second.back();
    for (const std::string& candidate : found->second)
        if (SDL_strncasecmp(candidate.c_str(), text, 32) == 0) line = candidate;
    line.replace(0, 32, text);
    if (SDL_GameControllerAddMapping(line.c_str()) < 0)
        std::fprintf(stderr, "gamepad mapping for %s: %s\n", text, SDL_GetError());
}

void LoadMappings() {
    const PadSettings& settings = ActivePadSettings();
    const std::optional<std::string> where =
        settings.mappings.empty() ? places::InFolder(places::ConfigFolder(), kMappingsFileName) : settings.mappings;
    if (!where) return;  // no folder keeps files this run: SDL's own mappings only
    Mappings = ReadPadMappingFile(*where, SDL_GetPlatform());
    for (const std::string& message : Mappings.messages) {
        std::fprintf(stderr, "zelvar: %s\n", message.c_str());
        if (GameLog != nullptr) EventLog::Write(message.c_str());
    }
    // A file the size of a real database (a few hundred lines for this system) goes to
    // SDL whole, as it always did: SDL's reading is quick at that size. A larger one is
    // handed over pad by pad: those plugged in already now, those plugged in later as
    // they arrive (a new mapping makes SDL announce its pad as a game controller).
    if (Mappings.mappings <= kMappingsHandedWhole) {
        std::string text;
        for (const auto& [key, lines] : Mappings.lines)
            for (const std::string& line : lines) text += line + '\n';
        Mappings.lines.clear();
        if (text.empty()) return;
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        if (rw == nullptr || SDL_GameControllerAddMappingsFromRW(rw, 1) < 0)
            std::fprintf(stderr, "gamepad mappings %s: %s\n", where->c_str(), SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) AddMappingsFor(SDL_JoystickGetDeviceGUID(i));
}

void Plug(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (Find(id) != nullptr) {
        SDL_GameControllerClose(controller);  // already open; SDL counts the opens
        return;
    }
    pads.pads.push_back({controller, id});
    if (pads.active < 0) pads.active = id;
}

void Unplug(SDL_JoystickID id) {
    for (auto it = pads.pads.begin(); it != pads.pads.end(); ++it) {
        if (it->id != id) continue;
        SDL_GameControllerClose(it->controller);
        pads.pads.erase(it);
        break;
    }
    if (pads.active == id) {
        pads.active = -1;
        pads.active_lost = true;
    }
}

// An axis moved far enough to count as the player taking this pad.
bool MeantToUse(const SDL_ControllerAxisEvent& motion) {
    const PadSettings& settings = ActivePadSettings();
    const int32_t value = motion.value < 0 ? -motion.value : motion.value;
    if (motion.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || motion.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return value > settings.trigger_threshold;
    return value > settings.walk_dead_zone;
}

PadInput ReadPad(SDL_GameController* c) {
    PadInput in;
    in.left_x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    in.left_y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    in.right_x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    in.left_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    in.right_trigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // SDL's buttons in the order of PadControl, from PadA on.
    constexpr SDL_GameControllerButton kButtons[] = {
        SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,          SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,         SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
        SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
    };
    static_assert(sizeof kButtons / sizeof kButtons[0] == PadDpadRight);
    for (int i = 0; i < PadDpadRight; ++i) in.buttons[PadA + i] = SDL_GameControllerGetButton(c, kButtons[i]) != 0;
    return in;
}

}  // namespace

namespace sdl_pad {

void Start() {
    pads.scripted = sdl_virtual_pad::Load();
    // The scripted pad plays on a display where the window may never get the focus.
    if (pads.scripted) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "gamepads are not available: %s\n", SDL_GetError());
        return;
    }
    pads.started = true;
    LoadMappings();
    // Pads plugged in already arrive as device events, like those plugged in later.
}

bool Notice(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYDEVICEADDED: AddMappingsFor(SDL_JoystickGetDeviceGUID(event.jdevice.which)); return true;
        case SDL_CONTROLLERDEVICEADDED: Plug(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Unplug(event.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (Find(event.cbutton.which) != nullptr) pads.active = event.cbutton.which;
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Find(event.caxis.which) != nullptr && MeantToUse(event.caxis)) pads.active = event.caxis.which;
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED: return true;
        default: return false;
    }
}

void Poll(uint32_t pointer, std::deque<platform::Message>* queue) {
    if (!pads.started) return;
    const uint32_t now = SDL_GetTicks();
    if (pads.scripted) sdl_virtual_pad::Step(now);
    const Pad* pad = Find(pads.active);
    pads.input = pad != nullptr ? ReadPad(pad->controller) : PadInput{};
    std::vector<platform::Message> out;
    pads.keys.Update(WantedKeys(pads.input, pads.layout, pads.screen, ActivePadSettings(), &pads.memory), now,
                     pointer, &out);
    if (pads.active_lost) {
        // Pulling out the pad pauses play as ESC does, after everything it held is let go.
        pads.active_lost = false;
        if (pads.layout == platform::PadLayout::Play) {
            out.push_back({platform::MsgKeyDown, platform::KeyEscape, 0});
            out.push_back({platform::MsgKeyUp, platform::KeyEscape, 0});
        }
    }
    queue->insert(queue->end(), out.begin(), out.end());
}


int32_t TakeTurn() {
    const uint32_t now = SDL_GetTicks();
    const uint32_t elapsed = now - pads.last_turn_ms;
    pads.last_turn_ms = now;
    if (pads.layout != platform::PadLayout::Play || pads.active < 0) {
        pads.turn.Clear();
        return 0;
    }
    return pads.turn.Take(TurnOver(elapsed, pads.input.right_x, ActivePadSettings()));
}

}  // namespace sdl_pad

namespace platform {

void ShowPadLayout(PadLayout layout, int32_t screen) {
    pads.layout = layout;
    pads.screen = screen;
}

PadFace PadFaceInUse() {
    const Pad* p = Find(pads.active);
    if (p == nullptr && !pads.pads.empty()) p = &pads.pads.front();  // plugged in, not used yet
    if (p == nullptr) return PadFace::Xbox;
    switch (SDL_GameControllerGetType(p->controller)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5: return PadFace::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadFace::Nintendo;
        default: return PadFace::Xbox;
    }
}

// A short pulse on the steering pad.
void Rumble() {
    if (!ActivePadSettings().rumble) return;
    if (Pad* p = Find(pads.active)) SDL_GameControllerRumble(p->controller, kRumbleLow, kRumbleHigh, kRumbleMs);
}

}  // namespace platform
