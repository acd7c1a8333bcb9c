#include "audio/world_listener.h"

#include <array>
#include <cstring>

#include "audio/sound_events.h"
#include "tovik/tovik_records.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

struct Seen {
    bool valid = false;
    int32_t state = Menu;
    int32_t door_count = 0;
    int32_t level = 0;
    uint32_t message_hash = 0;
    std::array<Wall, kDoorCapacity> door_walls{};
};

Seen seen;

uint32_t HashMessage() {
    uint32_t h = 2166136261u;
    for (int i = 0; i < kMessageLineBytes && MessageLine[i] != '\0'; ++i) {
        h = (h ^ static_cast<uint8_t>(MessageLine[i])) * 16777619u;
    }
    return h;
}

int32_t DoorsInTable() { return DoorCount < 0 ? 0 : (DoorCount < kDoorCapacity ? DoorCount : kDoorCapacity); }

Wall DoorWall(int32_t n) {
    const int32_t w = Doors[n].WallA;
    return w >= 0 && w < kWallCapacity ? Walls[w] : Wall{};
}

void HearDoors(bool compare) {
    const int32_t count = DoorsInTable();
    for (int32_t n = 0; n < count; ++n) {
        const Wall now = DoorWall(n);
        Wall& before = seen.door_walls[static_cast<size_t>(n)];
        if (compare && std::memcmp(&now, &before, sizeof(Wall)) != 0) {
            // Heard from the middle of the shape that left: an opened door's other
            // shape may be a blank record far away.
            const auto mx = static_cast<int32_t>((static_cast<int64_t>(before.Left) + before.Right) / 2);
            const auto my = static_cast<int32_t>((static_cast<int64_t>(before.Top) + before.Bottom) / 2);
            PostSoundAt(SoundEffect::Door, mx, my);
        }
        before = now;
    }
}

}  // namespace

void ResetWorldListener() { seen = Seen{}; }

void ListenToWorld() {
    if (!SoundListening()) {
        seen.valid = false;
        return;
    }
    const int32_t state = GameState;
    const uint32_t message = HashMessage();
    if (seen.valid) {
        if (state != seen.state && state == Picture) PostSound(SoundEffect::Picture);
        if (state != seen.state && state == Won) PostSound(SoundEffect::LevelWon);
        if (message != seen.message_hash && MessageLine[0] != '\0') PostSound(SoundEffect::Message);
    }
    // A level that starts swaps in all its walls: doors are compared only within play.
    HearDoors(seen.valid && seen.state == Play && state == Play && seen.door_count == DoorCount &&
               seen.level == CurrentLevel);
    seen.valid = true;
    seen.state = state;
    seen.door_count = DoorCount;
    seen.level = CurrentLevel;
    seen.message_hash = message;
}
