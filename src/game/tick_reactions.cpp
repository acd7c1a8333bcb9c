#include "game/tick_reactions.h"

#include <algorithm>

#include "audio/world_listener.h"
#include "platform/platform.h"
#include "sim/tick.h"

bool PlayerWasHurt(const TickEventList& events) {
    return std::any_of(events.begin(), events.end(), [](const TickEvent& e) {
        return e.kind == TickEventKind::PlayerHit || e.kind == TickEventKind::PlayerDeath;
    });
}

void ReactToTick() {
    TickEventList& events = TickEvents();
    HearTickEvents(events);
    if (PlayerWasHurt(events)) platform::Rumble();
    events.Clear();
}

void PlayTick() {
    SimulationTick();
    ReactToTick();
}
