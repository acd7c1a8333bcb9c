// Fingerprints of everything a run's input can change: the world tables, the game's
// own state (screens, menu, help, picture, backdrop) and the random generator. A demo
// stores them so that its replay can tell whether, and where, it went another way.
#pragma once

#include <cstdint>
#include <string>

struct StateChecksum {
    uint64_t World;   // the level's tables and counters, projectiles and launch slots
    uint64_t Game;    // GameState and its companions, buttons, menu, help scroll, picture
    uint32_t Random;  // the generator's state itself

    bool operator==(const StateChecksum&) const = default;
};

// Call on the main thread, between ticks.
StateChecksum ComputeStateChecksum();

// "WORLD GAME RANDOM" in hexadecimal, as a demo writes it; Parse reads it back.
std::string FormatStateChecksum(const StateChecksum& sum);
bool ParseStateChecksum(const std::string& text, StateChecksum* sum);
// The parts that differ, such as "world tables, random generator".
std::string StateChecksumDifference(const StateChecksum& recorded, const StateChecksum& replayed);
