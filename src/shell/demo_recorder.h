// Demo recording (zelvar --record FILE). While the game runs, everything that reaches
// the world from outside is kept in memory in the order it reached it: each pass of
// the main loop (the input message the platform layer turned into the game's message,
// and the frame with its mouse read), each tick, the clock reading that seeds the
// backdrop, and every few seconds a checksum of the state. When the main loop ends the
// demo is written as a zelvar-replay script, ending with the final state's checksum.
// Nothing touches the disk during play; a demo that cannot be written is reported in
// the log and on the terminal.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// Ticks between two checkpoints of the state (5 s of play).
constexpr int64_t kDemoCheckpointTicks = 100;

// Creates the demo file at once, so that a path that cannot be written is known before
// anything is played; false with the reason.
bool DemoStartRecording(const char* path, std::string* problem);
// True from DemoStartRecording until the recording stops.
bool DemoRecording();

// platform::TickCount for the backdrop's seed, noted in the demo.
uint32_t RecordedTickCount();
// One pass of the main loop, with the world locked: the message it handled (null when
// none), QuitRequested before that message, and whether a frame was drawn (its mouse
// read is mouse_dx).
void DemoRecordPass(const platform::Message* message, int32_t quit_before, bool drew, int32_t mouse_dx);
// The timer callback while recording: the tick, then its note, under the world lock.
void RecordedSimulationTick();
// The tick's note alone, with the world locked (for callers that ran the tick).
void DemoRecordTickLocked();

// A line of the demo that tells the replay what to check at this point (a saved game
// loaded: "save-loaded CHECKSUM"), with the world locked.
void DemoNoteLine(const std::string& line);

// Stops the recording (the end checksum is taken now, if the game has not already
// asked to quit), writes the demo and reports the result. Does nothing when no demo
// is being recorded.
void DemoFinish();
// The demo as it would be written now (tests and benchmarks).
std::string DemoScriptText();
// Forgets the recording without writing it.
void ResetDemoRecorder();
