// Demo recording (zelvar --record FILE). While the game runs, everything that reaches
// the world from outside is noted in the order it reached it: each pass of the main
// loop (the input message the platform layer turned into the game's message, and the
// frame with its mouse read), each tick, the clock reading that seeds the backdrop,
// and every few seconds a checksum of the state. A writer thread turns the notes into
// a zelvar-replay script and writes it to FILE.partial as the game goes: at least every
// second and at every checkpoint, never inside a frame or a tick. When the main loop
// ends, the final state's checksum closes the demo and the file is renamed to FILE. A
// game that is killed leaves FILE.partial, which replays up to where it stopped.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Ticks between two checkpoints of the state (5 s of play).
constexpr int64_t kDemoCheckpointTicks = 100;

// Creates the demo's partial file and starts writing it, so that a name that cannot be
// used is known before anything is played; false with the reason.
bool DemoStartRecording(const char* path, std::string* problem);
// True from DemoStartRecording until the recording is reset.
bool DemoRecording();
// True (before DemoStartRecording): no writer thread; the main thread writes the notes
// at every checkpoint and at the end (the browser, where no thread may run).
void WriteDemoAtOnce(bool at_once);

// platform::TickCount for the backdrop's seed, noted in the demo.
uint32_t RecordedTickCount();
// One pass of the main loop: the message it handled (null when none), QuitRequested before that message, and whether a frame was drawn (its mouse
// read is mouse_dx).
void DemoRecordPass(const platform::Message* message, int32_t quit_before, bool drew, int32_t mouse_dx);
// The timer callback while recording: the tick, then its note.
void RecordedSimulationTick();
// The tick's note alone (for callers that ran the tick).
void DemoRecordTick();

// A line of the demo that tells the replay what to check at this point (a saved game
// loaded: "save-loaded CHECKSUM"). The game hands its lines over through
// game/demo_notes.h, where the recorder listens while it records.
void DemoNoteLine(const std::string& line);

// Stops the recording (the end checksum is taken now, if the game has not already
// asked to quit), writes the rest of the demo, gives it its name and reports the
// result in the log (and on the terminal when it failed). False when a demo was being
// recorded and could not be written; later calls give the same answer.
bool DemoFinish();
// Forgets the recording: its partial file is removed.
void ResetDemoRecorder();
