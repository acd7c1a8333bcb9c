#include "shell/state_checksum.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "game/button_drawing.h"
#include "game/help.h"
#include "game/menu.h"
#include "sim/random.h"
#include "sim/weapons.h"
#include "world/game_state.h"
#include "world/picture.h"
#include "world/world.h"

namespace {

// FNV-1a over 64-bit words (the tail byte by byte): fast enough to run on a tick.
class Hasher {
public:
    // For 12 bytes this mixes one 8-byte word, then four single bytes, then the length 12.
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        std::size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t word;
            // Copied rather than read through a cast pointer, since the data need not be aligned
            // for a 64-bit read.
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        for (; i < size; ++i) Mix(bytes[i]);
        Mix(size);
    }
    template <typename T>
    void AddValue(const T& value) {
        // Hashes the object's own bytes, padding included. A pointer inside it would add its
        // address, not what it points to.
        Add(&value, sizeof value);
    }
    uint64_t Value() const { return hash_; }

private:
    // Multiplying after each XOR makes the order of the values count; unsigned overflow simply
    // wraps.
    void Mix(uint64_t v) { hash_ = (hash_ ^ v) * 0x100000001B3ull; }
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

uint64_t WorldChecksum() {
    Hasher h;
    h.AddValue(Actors);
    h.AddValue(PlayerIndex);
    h.AddValue(LastActor);
    h.AddValue(Walls);
    h.AddValue(LastWall);
    h.AddValue(Doors);
    h.AddValue(DoorCount);
    h.AddValue(Checkpoints);
    h.AddValue(LastCheckpoint);
    h.AddValue(KillLists);
    h.AddValue(LastKillList);
    h.AddValue(WeaponTypes);
    h.AddValue(ActorModels);
    h.AddValue(ClosingText);
    h.AddValue(CurrentCheckpoint);
    h.AddValue(CurrentCheckpointRect);
    h.AddValue(CurrentKillList);
    h.AddValue(CurrentLevel);
    h.AddValue(MessageLine);
    h.AddValue(ContinuationScript);
    h.AddValue(ContinuationPending);
    h.AddValue(Projectiles);
    h.AddValue(LastProjectile);
    h.AddValue(ShotSlots);
    return h.Value();
}

uint64_t GameChecksum() {
    Hasher h;
    // LevelEntered and PictureReshown decide what ESC in the menu and SPACE on a picture do.
    const int32_t words[] = {GameState,       ResumeState,   MoveKeys,         DebugMode,
                             BackdropStepDue, BackdropCycle, QuitRequested,    ExitConfirmShown,
                             SavedContinueDisabled, ButtonCount, LoadedPicture, HelpDocument.ScrollY,
                             LevelEntered,    PictureReshown};
    // The array gathers scattered variables into one gapless block: 14 values of 4 bytes, mixed as
    // seven words.
    h.AddValue(words);
    h.AddValue(Buttons);
    h.AddValue(BackdropGrid);
    return h.Value();
}

}  // namespace

StateChecksum ComputeStateChecksum() { return {WorldChecksum(), GameChecksum(), RandomGeneratorState()}; }

std::string FormatStateChecksum(const StateChecksum& sum) {
    // The text takes 16 + 1 + 16 + 1 + 8 = 42 characters and a terminator.
    char text[64];
    std::snprintf(text, sizeof text, "%016" PRIx64 " %016" PRIx64 " %08" PRIx32, sum.World, sum.Game, sum.Random);
    return text;
}

bool ParseStateChecksum(const std::string& text, StateChecksum* sum) {
    // Catches anything after the third number: "%c" then matches too, the count becomes 4 and the
    // text is refused. Trailing blanks are skipped and pass. On failure sum may already be partly
    // overwritten.
    char tail = 0;
    return std::sscanf(text.c_str(), "%16" SCNx64 " %16" SCNx64 " %8" SCNx32 " %c", &sum->World, &sum->Game,
                       &sum->Random, &tail) == 3;
}

std::string StateChecksumDifference(const StateChecksum& recorded, const StateChecksum& replayed) {
    std::string parts;
    // The comma goes in only before a second or third part; equal checksums give an empty string.
    const auto add = [&parts](bool differs, const char* name) {
        if (!differs) return;
        if (!parts.empty()) parts += ", ";
        parts += name;
    };
    add(recorded.World != replayed.World, "world tables");
    add(recorded.Game != replayed.Game, "game state");
    add(recorded.Random != replayed.Random, "random generator");
    return parts;
}
