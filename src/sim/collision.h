// The constructions every collision and every shot rests on: a character's collision
// octagon, cutting a shot path at the walls, and finding the character a path hits.
#pragma once

#include <cstdint>

#include "base/wall_tree.h"
#include "tovik/tovik_records.h"
#include "world/world.h"

// Vertices V0..V7 clockwise from the top: (cx, cy - r), (cx + d, cy - d), (cx + r, cy), ...
// Edge k runs from Vk to V(k+1), with V8 = V0.
struct Octagon {
    int32_t X[8];
    int32_t Y[8];
};

Octagon MakeOctagon(int32_t cx, int32_t cy, int32_t radius, int32_t diagonal);
// The octagon of an actor at its current position.
Octagon ActorOctagon(const Actor& actor);

// 1 when an edge of the octagon meets an edge of wall 0..LastWall (the meeting
// points are not kept).
bool OctagonTouchesWalls(const Octagon& octagon);

// The walls that an octagon of the given sizes may touch with its centre anywhere in
// the box from (x0, y0) to (x1, y1), in ascending order: the others are certain to be
// clear of every such octagon. Lets nearby octagons share one pass over the walls.
struct WallShortlist {
    int32_t Count;
    int32_t Index[kWallCapacity];
};
void ShortlistWalls(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t radius, int32_t diagonal,
                    WallShortlist& list);
// OctagonTouchesWalls for an octagon covered by the shortlist.
bool OctagonTouchesShortlistedWalls(const Octagon& octagon, const WallShortlist& list);

// A shot path from a fixed start to an end that the tests below pull closer.
struct ShotPath {
    int32_t StartX;
    int32_t StartY;
    int32_t EndX;
    int32_t EndY;
};

// Moves the path's end to (hx, hy) when the path is at least as long (Manhattan) as
// the distance from its end to that point. True when it moved.
bool AcceptPathCut(ShotPath& path, int32_t hx, int32_t hy);

// Cuts the path at the edge lines of walls 0..LastWall, in wall order, each wall's
// edges top, bottom, left, right. True when at least one cut was accepted.
bool ClipPathToWalls(ShotPath& path);

// Walls 0..LastWall laid out for running many shot paths against them: taken once for
// a run of ClipPathToShotWalls calls during which nothing changes the wall table (the
// shot steps of the tick run no script).
struct ShotWalls {
    int32_t Count;
    // The bounds as they stand, and the box whatever their order.
    int32_t Left[kWallCapacity];
    int32_t Top[kWallCapacity];
    int32_t Right[kWallCapacity];
    int32_t Bottom[kWallCapacity];
    int32_t BoxLeft[kWallCapacity];
    int32_t BoxTop[kWallCapacity];
    int32_t BoxRight[kWallCapacity];
    int32_t BoxBottom[kWallCapacity];
    int32_t Exact[kWallCapacity];  // 1 when every bound lies in the range of exact tests
    // The exact walls in a tree of boxes, for exact paths; the others, one by one.
    base::WallTree Tree;
    int32_t LooseCount;
    int32_t Loose[kWallCapacity];
};
void TakeShotWalls(ShotWalls& walls);
// ClipPathToWalls on the walls as taken.
bool ClipPathToShotWalls(ShotPath& path, const ShotWalls& walls);

// Tests the path against the octagons of actors 0..LastActor except skip_index (-1
// skips none), pulling its end to every accepted meeting point. Returns the last actor
// whose octagon the path met, which is the one nearest to the start, or -1.
int32_t FindActorHit(ShotPath& path, int32_t skip_index);
