// What the game tells a demo being recorded, without knowing the recorder (the shell's):
// the recorder listens here from the start of a recording until it is reset.
#pragma once

#include <string>

// The recorder's note of a line for the replay to check ("save-loaded CHECKSUM"); null
// when nothing is recorded.
using DemoNoteListener = void (*)(const std::string& line);
void ListenForDemoNotes(DemoNoteListener listener);

// True while a demo is recorded.
bool DemoBeingRecorded();
// Hands the line to the recording, if there is one.
void NoteForDemo(const std::string& line);
