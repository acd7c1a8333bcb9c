// The rows of the load screen: one per save of this game, newest first, with what the
// player needs to choose one. A save that cannot be read stays in the list, marked so.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "game/save_slots.h"
#include "world/save_format.h"

struct LoadRow {
    std::string Path;
    SaveKind Kind = SaveKind::Quick;
    SaveProblem Problem = SaveProblem::None;  // None: the save can be loaded
    int32_t Level = 0;
    int32_t PlayerHp = 0;
    std::string Objective;  // the message line shown when it was saved, one line
    std::time_t Written = 0;  // the file's time; 0 when unknown
};

// Each save read through the load's own checks, in the order given.
std::vector<LoadRow> ReadLoadRows(const std::vector<SaveSlot>& saves);

// One column of the list: its heading and the text of a row, in the game's code page.
// A new column (the difficulty, once there is one) is one more entry of the table.
struct LoadColumn {
    const char* Heading;
    int32_t Left;  // pixels from the screen's left edge
    std::string (*Text)(const LoadRow& row);
};
const std::vector<LoadColumn>& LoadColumns();
// The column texts of a row, as drawn (each cut to its column's width).
std::vector<std::string> LoadRowTexts(const LoadRow& row);
