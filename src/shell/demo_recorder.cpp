#include "shell/demo_recorder.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "game/demo_notes.h"
#include "game/tick_reactions.h"
#include "shell/demo_file.h"
#include "shell/demo_text.h"
#include "shell/state_checksum.h"
#include "sim/tick.h"
#include "sys/event_log.h"
#include "world/difficulty.h"
#include "world/game_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// How often the writer writes without being asked, and how long a run of units
// ("ticks 40") may stay unwritten because it may still grow.
constexpr auto kWritePeriod = std::chrono::milliseconds(400);
constexpr auto kRunHoldLimit = std::chrono::milliseconds(300);

struct DemoRecorder {
    // Main thread only, set before any other thread runs.
    bool Started = false;
    bool Finished = false;
    bool Failed = false;
    // The main thread's, like the world.
    bool Stopped = false;
    bool TickCountRead = false;
    int64_t Ticks = 0;
    Difficulty NotedDifficulty = Difficulty::Normal;  // the choice the demo gives so far

    // The notes on their way to the writer.
    std::mutex QueueMutex;
    std::condition_variable Wake;
    std::vector<DemoEvent> Queue;
    bool WriteNow = false;
    bool Finish = false;

    // The writer thread's own, until it is joined.
    std::thread Writer;
    DemoFile File;
    DemoTextWriter Text;
    std::string Problem;  // the first write that failed
};

DemoRecorder Recorder;

bool Active() { return Recorder.Started && !Recorder.Stopped; }

// No writer thread (WriteDemoAtOnce): the notes wait in the queue, and the caller's
// thread writes them at each point that asks for a write, and at the end.
bool AtOnce = false;

void WriteOut(const std::string& text);

void WriteQueuedHere(bool finish) {
    std::string text;
    for (const DemoEvent& event : Recorder.Queue) Recorder.Text.Add(event, &text);
    Recorder.Queue.clear();
    if (finish && Recorder.Text.RunOpen()) Recorder.Text.CutRun(&text);
    WriteOut(text);
}

void Note(const DemoEvent& event, bool write_now) {
    if (AtOnce) {
        Recorder.Queue.push_back(event);
        if (write_now) WriteQueuedHere(false);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(Recorder.QueueMutex);
        Recorder.Queue.push_back(event);
        if (!write_now) return;
        Recorder.WriteNow = true;
    }
    Recorder.Wake.notify_one();
}

void Stop() {
    if (!Active()) return;
    DemoEvent end;
    end.Kind = DemoEventKind::End;
    end.Sum = ComputeStateChecksum();
    Recorder.Stopped = true;
    Note(end, true);
}

void WriteOut(const std::string& text) {
    if (text.empty() || !Recorder.Problem.empty()) return;
    std::string problem;
    if (!WriteDemoText(&Recorder.File, text, &problem)) Recorder.Problem = problem;
}

// The writer thread: takes the notes queued so far, turns them into lines and writes
// them; the queue's lock is held only to swap two buffers. It sees notes only, never
// the world.
void WriterLoop() {
    std::vector<DemoEvent> batch;
    std::string text;
    Clock::time_point run_seen{};
    bool run_seen_open = false;
    for (;;) {
        bool finish = false;
        {
            std::unique_lock<std::mutex> lock(Recorder.QueueMutex);
            Recorder.Wake.wait_for(lock, kWritePeriod, [] { return Recorder.WriteNow || Recorder.Finish; });
            batch.swap(Recorder.Queue);
            Recorder.WriteNow = false;
            finish = Recorder.Finish;
        }
        text.clear();
        for (const DemoEvent& event : batch) Recorder.Text.Add(event, &text);
        batch.clear();
        if (!Recorder.Text.RunOpen()) {
            run_seen_open = false;
        } else if (finish || (run_seen_open && Clock::now() - run_seen >= kRunHoldLimit)) {
            // A run open this long is written as it stands; it goes on in a line of its own.
            Recorder.Text.CutRun(&text);
            run_seen_open = false;
        } else if (!run_seen_open) {
            run_seen_open = true;
            run_seen = Clock::now();
        }
        WriteOut(text);
        if (finish) return;
    }
}

void StopWriter() {
    if (AtOnce && Recorder.Started && !Recorder.Finished) WriteQueuedHere(true);
    if (!Recorder.Writer.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(Recorder.QueueMutex);
        Recorder.Finish = true;
    }
    Recorder.Wake.notify_one();
    Recorder.Writer.join();
}

void Report(const std::string& message, bool failed) {
    EventLog::Write(message.c_str());
    if (failed) std::fprintf(stderr, "zelvar: %s\n", message.c_str());
}

}  // namespace

bool DemoStartRecording(const char* path, std::string* problem) {
    ResetDemoRecorder();
    if (!OpenDemoFile(path, &Recorder.File, problem)) return false;
    if (!WriteDemoText(&Recorder.File, DemoHeaderText(), problem)) {
        AbandonDemoFile(&Recorder.File);
        return false;
    }
    Recorder.Started = true;
    Recorder.NotedDifficulty = ChosenDifficulty;  // the header gives it
    if (!AtOnce) Recorder.Writer = std::thread(WriterLoop);
    ListenForDemoNotes(DemoNoteLine);
    return true;
}

bool DemoRecording() { return Recorder.Started; }

void WriteDemoAtOnce(bool at_once) { AtOnce = at_once; }

uint32_t RecordedTickCount() {
    const uint32_t now = platform::TickCount();
    if (Recorder.Started && !Recorder.TickCountRead) {
        Recorder.TickCountRead = true;
        DemoEvent e;
        e.Kind = DemoEventKind::TickCount;
        e.Value = now;
        Note(e, false);
    }
    return now;
}

void DemoRecordPass(const platform::Message* message, int32_t quit_before, bool drew, int32_t mouse_dx) {
    if (!Active()) return;
    // Once the game has asked to quit, what follows (its own close message, frames
    // that are not drawn) changes nothing: the demo has ended.
    if (quit_before != 0) {
        Stop();
        return;
    }
    if (message == nullptr && !drew) return;
    DemoEvent e;
    e.HasMessage = message != nullptr;
    e.Drew = drew;
    e.MouseDx = drew ? mouse_dx : 0;
    if (message != nullptr) {
        e.MessageKind = message->kind;
        e.WParam = message->wparam;
        e.LParam = message->lparam;
    }
    Note(e, false);
    // A new choice (the settings changed) is given to the replay before any level can
    // start with it.
    if (ChosenDifficulty != Recorder.NotedDifficulty) {
        Recorder.NotedDifficulty = ChosenDifficulty;
        DemoNoteLine(std::string("difficulty ") + DifficultyName(ChosenDifficulty));
    }
    // A quit asked for now, or the window's close, ends the run: the quit message follows.
    if (QuitRequested != 0 || (message != nullptr && message->kind == platform::MsgClose)) Stop();
}

void DemoRecordTick() {
    if (!Active()) return;
    DemoEvent tick;
    tick.Kind = DemoEventKind::Tick;
    Note(tick, false);
    if (++Recorder.Ticks % kDemoCheckpointTicks == 0) {
        DemoEvent checkpoint;
        checkpoint.Kind = DemoEventKind::Checkpoint;
        checkpoint.Sum = ComputeStateChecksum();
        Note(checkpoint, true);
    }
}

void DemoNoteLine(const std::string& line) {
    if (!Active()) return;
    DemoEvent note;
    note.Kind = DemoEventKind::Note;
    note.Text = line;
    Note(note, true);
}

void RecordedSimulationTick() {
    SimulationTick();
    DemoRecordTick();
    ReactToTick();
}

bool DemoFinish() {
    if (!Recorder.Started || Recorder.Finished) return !Recorder.Failed;
    Stop();
    StopWriter();
    Recorder.Finished = true;
    const std::string path = Recorder.File.path;
    std::string problem = Recorder.Problem;
    if (problem.empty() && !CompleteDemoFile(&Recorder.File, &problem) && problem.empty()) problem = "not written";
    if (!problem.empty()) {
        // What was written stays in the partial file.
        if (Recorder.File.fd >= 0) close(Recorder.File.fd);
        Recorder.File.fd = -1;
        Recorder.Failed = true;
        Report("demo " + path + " could not be written: " + problem, true);
        return false;
    }
    Report("demo written to " + path + ": " + std::to_string(Recorder.Text.Ticks()) + " ticks, " +
               std::to_string(Recorder.Text.Frames()) + " frames",
           false);
    return true;
}

void ResetDemoRecorder() {
    ListenForDemoNotes(nullptr);
    StopWriter();
    if (Recorder.Started && !Recorder.Finished) AbandonDemoFile(&Recorder.File);
    Recorder.Started = Recorder.Finished = Recorder.Failed = false;
    Recorder.Stopped = Recorder.TickCountRead = false;
    Recorder.Ticks = 0;
    Recorder.Queue.clear();
    Recorder.WriteNow = Recorder.Finish = false;
    Recorder.File = DemoFile{};
    Recorder.Text = DemoTextWriter{};
    Recorder.Problem.clear();
}
