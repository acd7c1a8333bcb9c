/*
 * Collects tick events in one shared list; an event with a place also takes the player's pose at
 * the moment it is noted.
 */
#include "world/tick_events.h"

#include "world/world.h"

namespace {

TickEventList events;

PlayerPose PoseOfPlayer() {
    // PlayerIndex can lie outside the table, so it is checked before it is used as an index.
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return PlayerPose{};
    const Actor& player = Actors[PlayerIndex];
    return PlayerPose{player.X, player.Y, player.Heading};
}

}  // namespace

void TickEventList::Append(const TickEvent& event) {
    if (size_ >= kCapacity) {
        ++dropped_;
        return;
    }
    events_[static_cast<size_t>(size_++)] = event;
}

void TickEventList::Clear() {
    size_ = 0;
    dropped_ = 0;
}

TickEventList& TickEvents() { return events; }

void NoteTickEvent(TickEventKind kind, int32_t detail, int32_t x, int32_t y) {
    events.Append(TickEvent{kind, detail, x, y, PoseOfPlayer()});
}

// Place and pose stay zero here, even when there is a player.
void NoteTickEvent(TickEventKind kind, int32_t detail) { events.Append(TickEvent{kind, detail, 0, 0, {}}); }
