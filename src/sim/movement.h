// Moving the characters: the player by the held movement keys relative to its
// heading, a bot along its heading at the speed the bot module chose.
#pragma once

#include <cstdint>

// Bits of the wall-test outcome: 1 the whole move touches a wall, 4 the y part alone
// does, 8 the x part alone does; 12 alone means no wall was touched.
constexpr int32_t kWallWholeMove = 1;
constexpr int32_t kWallYPart = 4;
constexpr int32_t kWallXPart = 8;

// Sets NextX/NextY, the look vector and (for the player) Speed of actor i.
void ComputeTentativeMove(int32_t i);
// The wall passes for actor i's tentative move; returns the flags above.
int32_t WallFlags(int32_t i);
// Reduces or refuses actor i's tentative move according to the flags.
void ResolveWallFlags(int32_t i, int32_t flags);
// Clears CanMove when actor i's tentative box overlaps another actor's box.
void TestActorOverlap(int32_t i);
// Moves actor i to its tentative position when allowed and inside the world.
void CommitMove(int32_t i);
// Keeps actor i's look vector inside the world square.
void ClipLookToWorld(int32_t i);

// One actor's whole move step, the checkpoint test included.
void MoveActor(int32_t i);
// Tick step: every actor, in index order.
void MoveActors();
