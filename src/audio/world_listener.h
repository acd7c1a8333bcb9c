// The sounds of things the event scripts do (doors, messages, pictures, the level
// won): scripts live below the sound code, so they are heard by comparing the world
// after each tick with the world after the tick before. Only reads the world.
#pragma once

// Call at the end of every tick.
void ListenToWorld();
// Forgets the world seen so far (a new listening session starts from the present).
void ResetWorldListener();
