// A script played on the headless game: each command becomes the input messages, mouse
// reads, ticks and frames it stands for, given to the game as it asks for more, in the
// script's order. Counts are run as they go, a few at a time.
#pragma once

#include <cstdint>
#include <filesystem>

#include "autopilot.h"
#include "demo_check.h"
#include "replay_progress.h"
#include "script_reader.h"

class ReplayRun {
public:
    // start_directory: where relative screenshot paths start.
    ReplayRun(const Script& script, std::filesystem::path start_directory);
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // Hands the script to the headless backend, which asks for input as it needs it.
    void Attach();
    bool Failed() const { return progress_.failed; }
    // The first command that gives the game something and was never played (the game
    // ended before it), or null.
    const Command* Unplayed() const;
    const DemoCheck& Demo() const { return demo_; }

private:
    enum class FrameCheck { None, Shot, Text };

    static bool RefillThunk(void* self);
    bool Refill();
    bool Stop();
    bool Run(const Command& command);
    void RepeatStep();
    bool FrameStep();

    const Script& script_;
    std::filesystem::path start_directory_;
    std::size_t next_ = 0;
    bool done_ = false;
    ReplayProgress progress_;
    Autopilot autopilot_;
    DemoCheck demo_;
    // A count being run: "ticks" (a tick and a frame each) or "wheel" (a message each).
    const Command* repeat_ = nullptr;
    int32_t repeat_left_ = 0;
    // What to look at once the next frame has been drawn.
    FrameCheck frame_check_ = FrameCheck::None;
    const Command* frame_command_ = nullptr;
};
