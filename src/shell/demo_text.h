// The text of a demo: what reached the world, as a zelvar-replay script. Written line
// by line while the game runs; runs of the same unit ("ticks", "timer", "frames")
// become one line with a count.
#pragma once

#include <cstdint>
#include <string>

#include "shell/state_checksum.h"

// Every demo starts with this line; a file without it is never replaced by a recording.
constexpr const char kDemoFirstLine[] = "# Zelvar demo, recorded with: zelvar --record FILE";

enum class DemoEventKind : uint8_t { TickCount, Pass, Tick, Checkpoint, Note, End };

struct DemoEvent {
    DemoEventKind Kind = DemoEventKind::Pass;
    bool HasMessage = false;  // Pass: the message handled
    bool Drew = false;        // Pass: a frame was drawn, its mouse read is MouseDx
    uint32_t MessageKind = 0;
    uint32_t WParam = 0;
    uint32_t LParam = 0;
    int32_t MouseDx = 0;
    uint32_t Value = 0;  // TickCount: the clock reading
    StateChecksum Sum{};  // Checkpoint, End
    std::string Text;     // Note: the line as it is written
};

// The lines before the first event.
std::string DemoHeaderText();

class DemoTextWriter {
public:
    // Appends the lines the event completes. A tick is held until the event after it
    // shows whether it was a "ticks" unit (a tick and a plain frame) or a "timer" one.
    void Add(const DemoEvent& event, std::string* out);
    // Writes the open run now; the next unit starts a new line.
    void CutRun(std::string* out);
    bool RunOpen() const { return run_verb_ != nullptr; }

    int64_t Ticks() const { return ticks_; }
    int64_t Frames() const { return frames_; }

private:
    void Unit(const char* verb, std::string* out);
    void Line(const std::string& line, std::string* out);
    void AddUnheld(const DemoEvent& event, std::string* out);

    bool tick_held_ = false;
    const char* run_verb_ = nullptr;
    int64_t run_count_ = 0;
    int64_t ticks_ = 0;
    int64_t frames_ = 0;
    int64_t checkpoints_ = 0;
};
