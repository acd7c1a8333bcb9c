// Where saves are kept and which one is the latest. Quick saves (the player's key) and
// automatic saves (objectives, leaving the program) live in files of their own, numbered
// in the order they were made: "quick-N.sav" (one is kept) and "auto-N.sav" (the last
// three are kept), so an automatic save never replaces the player's quick save. A game
// started with --level keeps its saves under a prefix of its own for that file, apart
// from the campaign's. "save1.sav" of older versions counts as the oldest quick save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SaveKind { Quick, Automatic };

constexpr int kAutomaticSavesKept = 3;

struct SaveSlot {
    std::string Path;
    SaveKind Kind = SaveKind::Quick;
    uint32_t Number = 0;  // order of making; 0 for the older versions' file
};

// The folder saves live in (made with mode 0700 when missing), or nothing when saves
// are not kept: the terminal or the log says why.
std::optional<std::string> SaveFolder();

// This game's saves (the campaign's, or those of the --level file), newest first.
std::vector<SaveSlot> ListSaves();
// The same in a folder already known (the writer's thread, which leaves the folders'
// making and their log lines to the main thread).
std::vector<SaveSlot> ListSavesIn(const std::string& folder);
// The newest, or an empty path when there is none.
std::string LatestSavePath();
// The file a new save of this kind goes to (numbered after every save there is); empty
// when saves are not kept.
std::optional<std::string> NextSavePath(SaveKind kind);
// After a save of this kind was written to written: removes the older ones of its
// folder beyond those kept.
void DropOlderSaves(SaveKind kind, const std::string& written);
// Program-start state (tests that run several games in one process).
void ResetSaveNumbers();
