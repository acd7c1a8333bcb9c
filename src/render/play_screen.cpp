#include "render/play_screen.h"

#include "render/characters.h"
#include "render/frame_buffer.h"
#include "render/primitives.h"
#include "render/view.h"
#include "render/wall_fill.h"
#include "world/world.h"

void DrawPlayScreen() {
    if (video_buffer == nullptr) return;
    PenColour = MarkColour;
    // The world's top and left edges, drawn from the origin.
    DrawWorldLine(0, 0, 639, 0, ViewedPlayer().Heading, ScreenRect, MarkColour, video_buffer, kFramePitch);
    DrawWorldLine(0, 0, 0, 479, ViewedPlayer().Heading, ScreenRect, MarkColour, video_buffer, kFramePitch);
    // Each wall is filled before the next, so later walls cover earlier ones.
    for (int32_t i = 0; i <= LastWall && i < kWallCapacity; ++i) DrawWall(i);
    for (int32_t j = 0; j <= LastActor && j < kActorCapacity; ++j) DrawCharacter(j);
    DrawProjectiles();
    DrawCheckpointOutline();
}
