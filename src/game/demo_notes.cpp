#include "game/demo_notes.h"

namespace {

DemoNoteListener Listener = nullptr;

}  // namespace

void ListenForDemoNotes(DemoNoteListener listener) { Listener = listener; }

bool DemoBeingRecorded() { return Listener != nullptr; }

void NoteForDemo(const std::string& line) {
    if (Listener != nullptr) Listener(line);
}
