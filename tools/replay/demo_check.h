// A demo's checks: each checkpoint's state against the recorded one while it plays, and
// at the end the state the game ended in, or, for a demo cut short (its game was killed
// or crashed), how far it got.
#pragma once

#include <cstdint>

#include "replay_progress.h"
#include "script_reader.h"

class DemoCheck {
public:
    // A "checksum" line: the state now against the recorded one. False (the replay has
    // failed) when they differ.
    bool Checkpoint(const StateChecksum& recorded, ReplayProgress* progress);
    // After the game ended and the script was played to its end: the verdict on stdout
    // or stderr, and the exit code (0 when everything matched).
    int Verdict(const Script& script, const StateChecksum& end_state) const;

private:
    int32_t matched_ = 0;
};
