// What happened in the world since those who react to it (sound, the pad's rumble)
// last looked: the tick and the scripts append, and the reactions read the list after
// each tick and empty it. Only a record of what happened: nothing in the world reads
// it back, it is neither saved nor part of the state's checksum.
#pragma once

#include <array>
#include <cstdint>

enum class TickEventKind : uint8_t {
    Shot,         // a hitscan shot; detail: the weapon slot
    Hit,          // a character lost hit points; detail: its index
    Death,        // a character's hit points reached 0; detail: its index
    PlayerHit,    // the player lost hit points and lives on; detail: its index
    PlayerDeath,  // the player's hit points reached 0; detail: its index
    Launch,       // a projectile left its launcher; detail: the launcher's index
    Impact,       // a projectile stopped on a wall or a character
    Door,         // a door's two shapes were exchanged; detail: the door number
    Message,      // a script set the message line; detail: the new line's length
    Picture,      // a picture was shown; detail: its number
    LevelWon,
};

// Where the player stood when something happened: sounds are placed from there. With
// no player in the table (a level without one) it is the world's origin.
struct PlayerPose {
    int32_t x = 0;
    int32_t y = 0;
    int32_t heading = 0;
};

struct TickEvent {
    TickEventKind kind = TickEventKind::Shot;
    int32_t detail = 0;
    int32_t x = 0;  // where it happened, for the kinds that happen somewhere
    int32_t y = 0;
    PlayerPose player;
};

// A fixed list: a tick in which more happens than it holds (scripts of a checkpoint
// that stays active can repeat within one tick) keeps the first events and counts the
// rest as dropped.
class TickEventList {
public:
    static constexpr int32_t kCapacity = 512;

    void Append(const TickEvent& event);
    void Clear();
    int32_t Size() const { return size_; }
    const TickEvent* begin() const { return events_.data(); }
    const TickEvent* end() const { return events_.data() + size_; }
    uint32_t Dropped() const { return dropped_; }

private:
    std::array<TickEvent, kCapacity> events_{};
    int32_t size_ = 0;
    uint32_t dropped_ = 0;
};

TickEventList& TickEvents();

// Appends an event that happened at (x, y), seen from where the player stands now.
void NoteTickEvent(TickEventKind kind, int32_t detail, int32_t x, int32_t y);
// Appends an event that happens nowhere in particular (messages, pictures, the level won).
void NoteTickEvent(TickEventKind kind, int32_t detail = 0);
