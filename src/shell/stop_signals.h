// SIGHUP (the terminal closed), SIGTERM and SIGINT end the game the way F12 does: the
// handler only notes the signal, and the main loop's next pass gives the game an F12,
// so the demo is completed and the log closed as after any other end. Before the main
// loop runs (the start-up, an error box such as "font file not found") nothing would
// take the note: a stop signal then ends the program at once by its default action (a
// demo begun is left as FILE.partial, as after a crash). A file size
// limit makes a write fail (and the failure is reported) instead of killing the game.
#pragma once

// Installs the handlers: from here to NoteStopSignalsFromNowOn a stop signal ends the
// program.
void CatchStopSignals();
// The main loop has started: stop signals are noted for it from now on.
void NoteStopSignalsFromNowOn();
// The signal that arrived since the last call, or 0.
int TakeStopSignal();
// Back to the default handlers, nothing noted.
void ResetStopSignals();
