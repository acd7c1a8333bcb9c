// Writes saves on a thread of its own, so that neither the tick nor the frame waits for
// the disk. The game hands over the bytes of a save already taken (a copy, nothing of
// the world's tables); the results come back to be reported on the main thread.
#pragma once

#include <string>
#include <vector>

#include "game/save_slots.h"
#include "world/save_format.h"

struct SaveJob {
    std::string Why;         // "quick", "automatic", "exit": for the log
    SaveKind Kind = SaveKind::Quick;
    std::string Path;
    std::string Bytes;
};

struct SaveResult {
    SaveJob Job;             // Bytes emptied
    SaveProblem Problem = SaveProblem::None;
    std::string Detail;      // the system's reason of a failed write
};

// Writes each save before WriteSaveLater returns (replays, whose notes must appear on
// the same frame every time).
void WriteSavesAtOnce(bool at_once);

// Queues a save; the worker starts with the first.
void WriteSaveLater(SaveJob job);
// The saves finished since the last call, in the order they were queued.
std::vector<SaveResult> TakeFinishedSaves();
// Waits until every queued save is written (the program ends, or a load must see them).
void WaitForSaves();
// Waits, then stops the worker (program end, and between tests).
void StopSaveWriter();
