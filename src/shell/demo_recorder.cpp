#include "shell/demo_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "shell/key_names.h"
#include "shell/state_checksum.h"
#include "sim/tick.h"
#include "world/event_log.h"
#include "world/game_state.h"
#include "world/world_lock.h"

namespace {

enum class DemoEventKind : uint8_t { Pass, Tick, Checkpoint, Note };

// 24 bytes. A checkpoint's checksum is kept apart, in Checksums[Value].
struct DemoEvent {
    DemoEventKind Kind;
    bool HasMessage;
    bool Drew;
    uint32_t MessageKind;
    uint32_t WParam;
    uint32_t LParam;
    int32_t MouseDx;
    uint32_t Value;
};

struct DemoRecorder {
    bool Started = false;  // main thread only, set before any other thread runs
    bool Stopped = false;  // guarded by the world lock from here on
    std::FILE* File = nullptr;
    std::string Path;
    uint32_t TickCount = 0;
    bool TickCountRead = false;
    // A deque grows in small blocks: recording never copies what it already holds.
    std::deque<DemoEvent> Events;
    std::vector<StateChecksum> Checksums;
    std::vector<std::string> Notes;  // a note's text, by its event's Value
    StateChecksum EndChecksum{};
    int64_t Ticks = 0;
    int64_t Frames = 0;
};

DemoRecorder Recorder;

bool Active() { return Recorder.Started && !Recorder.Stopped; }

void StopLocked() {
    if (!Active()) return;
    Recorder.EndChecksum = ComputeStateChecksum();
    Recorder.Stopped = true;
}

// --- the script text -------------------------------------------------------------

std::string Point(uint32_t lparam) {
    const int32_t x = static_cast<int32_t>(lparam & 0xFFFFu);
    const int32_t y = static_cast<int16_t>(static_cast<uint16_t>(lparam >> 16));
    return std::to_string(x) + " " + std::to_string(y);
}

// The command that gives the game this message again, exactly.
std::string MessageCommand(const DemoEvent& e) {
    const uint32_t k = e.MessageKind;
    const std::string raw =
        "message " + std::to_string(k) + " " + std::to_string(e.WParam) + " " + std::to_string(e.LParam);
    if ((k == platform::MsgKeyDown || k == platform::MsgKeyUp) && e.LParam == 0) {
        return std::string(k == platform::MsgKeyDown ? "key down " : "key up ") + KeyName(e.WParam);
    }
    if (k == platform::MsgMouseMove && e.WParam == 0) return "move " + Point(e.LParam);
    if (k == platform::MsgLButtonDown && e.WParam == 1) return "button down " + Point(e.LParam);
    if (k == platform::MsgLButtonUp && e.WParam == 0) return "button up " + Point(e.LParam);
    if (k == platform::MsgMouseWheel && (e.WParam & 0xFFFFu) == 0) {
        const int32_t delta = static_cast<int16_t>(static_cast<uint16_t>(e.WParam >> 16));
        return "wheel " + std::to_string(delta) + " 1 at " + Point(e.LParam);
    }
    if (k == platform::MsgClose && e.WParam == 0 && e.LParam == 0) return "close";
    return raw;
}

bool IsPlainFrame(const DemoEvent& e) { return e.Kind == DemoEventKind::Pass && !e.HasMessage && e.MouseDx == 0; }

// Runs of the same unit ("ticks", "timer", "frames") become one line with a count.
class ScriptWriter {
public:
    explicit ScriptWriter(std::string* out) : out_(out) {}
    void Unit(const char* verb) {
        if (run_verb_ != nullptr && std::strcmp(run_verb_, verb) == 0) {
            ++run_count_;
            return;
        }
        Flush();
        run_verb_ = verb;
        run_count_ = 1;
    }
    void Line(const std::string& line) {
        Flush();
        *out_ += line;
        *out_ += '\n';
    }
    void Flush() {
        if (run_verb_ == nullptr) return;
        *out_ += std::string(run_verb_) + " " + std::to_string(run_count_) + "\n";
        run_verb_ = nullptr;
    }

private:
    std::string* out_;
    const char* run_verb_ = nullptr;
    int64_t run_count_ = 0;
};

}  // namespace

bool DemoStartRecording(const char* path, std::string* problem) {
    ResetDemoRecorder();
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        *problem = std::strerror(errno);
        return false;
    }
    Recorder.File = file;
    Recorder.Path = path;
    Recorder.Started = true;
    return true;
}

bool DemoRecording() { return Recorder.Started; }

uint32_t RecordedTickCount() {
    const uint32_t now = platform::TickCount();
    if (Recorder.Started && !Recorder.TickCountRead) {
        Recorder.TickCount = now;
        Recorder.TickCountRead = true;
    }
    return now;
}

void DemoRecordPass(const platform::Message* message, int32_t quit_before, bool drew, int32_t mouse_dx) {
    if (!Active()) return;
    // Once the game has asked to quit, what follows (its own close message, frames
    // that are not drawn) changes nothing: the demo has ended.
    if (quit_before != 0) {
        StopLocked();
        return;
    }
    if (message == nullptr && !drew) return;
    DemoEvent e{DemoEventKind::Pass, message != nullptr, drew, 0, 0, 0, drew ? mouse_dx : 0, 0};
    if (message != nullptr) {
        e.MessageKind = message->kind;
        e.WParam = message->wparam;
        e.LParam = message->lparam;
    }
    Recorder.Events.push_back(e);
    if (drew) ++Recorder.Frames;
    // A quit asked for now, or the window's close, ends the run: the quit message follows.
    if (QuitRequested != 0 || (message != nullptr && message->kind == platform::MsgClose)) StopLocked();
}

void DemoRecordTickLocked() {
    if (!Active()) return;
    Recorder.Events.push_back({DemoEventKind::Tick, false, false, 0, 0, 0, 0, 0});
    if (++Recorder.Ticks % kDemoCheckpointTicks == 0) {
        Recorder.Checksums.push_back(ComputeStateChecksum());
        Recorder.Events.push_back({DemoEventKind::Checkpoint, false, false, 0, 0, 0, 0,
                                   static_cast<uint32_t>(Recorder.Checksums.size() - 1)});
    }
}

void DemoNoteLine(const std::string& line) {
    if (!Active()) return;
    Recorder.Notes.push_back(line);
    Recorder.Events.push_back(
        {DemoEventKind::Note, false, false, 0, 0, 0, 0, static_cast<uint32_t>(Recorder.Notes.size() - 1)});
}

void RecordedSimulationTick() {
    std::lock_guard<std::mutex> lock(WorldMutex());
    SimulationTickLocked();
    DemoRecordTickLocked();
}

std::string DemoScriptText() {
    std::string out;
    out += "# Zelvar demo, recorded with: zelvar --record FILE\n";
    out += "# Replay it with the game folder it was recorded in: zelvar-replay --dir GAME_FOLDER FILE\n";
    out += "# " + std::to_string(Recorder.Ticks) + " ticks, " + std::to_string(Recorder.Frames) + " frames, " +
           std::to_string(Recorder.Checksums.size()) + " checkpoints\n";
    ScriptWriter w(&out);
    if (Recorder.TickCountRead) w.Line("tickcount " + std::to_string(Recorder.TickCount));
    const auto& events = Recorder.Events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const DemoEvent& e = events[i];
        switch (e.Kind) {
            case DemoEventKind::Tick:
                // A tick and the plain frame right after it is what "ticks" runs.
                if (i + 1 < events.size() && IsPlainFrame(events[i + 1]) && events[i + 1].Drew) {
                    w.Unit("ticks");
                    ++i;
                } else {
                    w.Unit("timer");
                }
                break;
            case DemoEventKind::Checkpoint:
                w.Line("checksum " + FormatStateChecksum(Recorder.Checksums[e.Value]));
                break;
            case DemoEventKind::Note:
                w.Line(Recorder.Notes[e.Value]);
                break;
            case DemoEventKind::Pass:
                if (!e.HasMessage) {
                    if (e.MouseDx == 0) {
                        w.Unit("frames");
                    } else {
                        w.Line("mouse " + std::to_string(e.MouseDx));
                    }
                    break;
                }
                if (e.Drew && e.MouseDx != 0) w.Line("next-mouse " + std::to_string(e.MouseDx));
                w.Line(MessageCommand(e));
                break;
        }
    }
    w.Line("end-checksum " + FormatStateChecksum(Recorder.EndChecksum));
    return out;
}

void DemoFinish() {
    if (!Recorder.Started || Recorder.File == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(WorldMutex());
        StopLocked();
    }
    // No tick notes anything any more: the events can be read without the lock.
    const std::string text = DemoScriptText();
    std::FILE* file = Recorder.File;
    Recorder.File = nullptr;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(file) == 0;
    const int error = write_error != 0 ? write_error : errno;
    char message[600];
    if (written && closed) {
        std::snprintf(message, sizeof message, "demo written to %s: %lld ticks, %lld frames", Recorder.Path.c_str(),
                      static_cast<long long>(Recorder.Ticks), static_cast<long long>(Recorder.Frames));
        EventLog::Write(message);
        return;
    }
    std::snprintf(message, sizeof message, "demo %s could not be written: %s", Recorder.Path.c_str(),
                  error != 0 ? std::strerror(error) : "write failed");
    EventLog::Write(message);
    std::fprintf(stderr, "zelvar: %s\n", message);
}

void ResetDemoRecorder() {
    if (Recorder.File != nullptr) std::fclose(Recorder.File);
    Recorder = DemoRecorder{};
}
