// The keys and buttons the player physically holds, put back into the game: when play
// resumes from another screen and after a load, only what is held now moves or fires.
#pragma once

// MoveKeys from the held movement keys; the player stops when a key it walked by is
// no longer held (the next tick sets the speed from the keys still held).
void ResumeHeldKeys();

// ResumeHeldKeys, and the player's fire and shot request from the held fire button
// and shot key (a saved game holds the input of the moment it was saved).
void TakeHeldInput();
