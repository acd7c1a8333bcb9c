// SIGHUP (the terminal closed), SIGTERM and SIGINT end the game the way F12 does: the
// handler only notes the signal, and the main loop's next pass gives the game an F12,
// so the demo is completed and the log closed as after any other end. A file size
// limit makes a write fail (and the failure is reported) instead of killing the game.
#pragma once

// Installs the handlers.
void CatchStopSignals();
// The signal that arrived since the last call, or 0.
int TakeStopSignal();
// Back to the default handlers, nothing noted.
void ResetStopSignals();
