#include "render/play_screen.h"

#include "render/characters.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"
#include "render/smooth_motion.h"
#include "render/view.h"
#include "render/view_marks.h"
#include "render/wall_fill.h"
#include "world/world.h"

namespace {

void DrawWorld(float alpha) {
    PenColour = MarkColour;
    // The world's top and left edges, drawn from the origin.
    DrawWorldLine(0, 0, 639, 0, ViewHeading(), FrameClipRect(), MarkColour, video_buffer, FramePitchNow());
    DrawWorldLine(0, 0, 0, 479, ViewHeading(), FrameClipRect(), MarkColour, video_buffer, FramePitchNow());
    // Each wall is filled before the next, so later walls cover earlier ones.
    for (int32_t i = 0; i <= LastWall && i < kWallCapacity; ++i) DrawWall(i);
    for (int32_t j = 0; j <= LastActor && j < kActorCapacity; ++j) DrawCharacter(j, alpha);
    DrawProjectiles(alpha);
    DrawCheckpointOutline();
    DrawViewMarks();
}

}  // namespace

void DrawPlayScreen(float alpha) {
    if (video_buffer == nullptr) return;
    if (!(alpha < 1.0f) || PlayerIndex < 0 || PlayerIndex >= kActorCapacity) {
        DrawWorld(1.0f);
        return;
    }
    // The view follows the player as the frame draws it; its heading stays the one the
    // mouse set.
    const DrawnActor player = BlendedActor(PlayerIndex, alpha);
    const ViewCentredOn centre(player.X, player.Y);
    DrawWorld(alpha);
}
