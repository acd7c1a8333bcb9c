#include "render/view_marks.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/cp1251.h"
#include "render/edge_marks.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"
#include "render/threat_marks.h"
#include "render/view.h"
#include "render/view_options.h"
#include "world/world.h"

namespace {

constexpr uint16_t kPointerColour = CheckpointColour;
constexpr uint16_t kCompassColour = HintColour;
constexpr uint16_t kRingColour = MarkColour;
constexpr double kPiValue = 3.14159265358979323846;
// "С", for "север": the objectives name the compass points in Russian.
constexpr auto kNorthLetter = Cp1251(u8"С");

uint16_t* FramePixels() { return reinterpret_cast<uint16_t*>(video_buffer); }

void DrawObjectivePointer() {
    const int32_t current = CurrentCheckpoint;
    if (current < 0 || current >= kCheckpointCapacity || Checkpoints[current].Active == 0) return;
    const CheckpointRect& box = CurrentCheckpointRect;
    // Halves of each bound, so that no sum of two far bounds overflows.
    const int32_t mx = box.Left / 2 + box.Right / 2;
    const int32_t my = box.Top / 2 + box.Bottom / 2;
    int32_t sx = 0, sy = 0, cx = 0, cy = 0;
    WorldToScreen(mx, my, &sx, &sy);
    PlayerScreenPoint(&cx, &cy);
    const EdgeSpot spot = EdgeSpotToward(cx, cy, sx, sy);
    if (!spot.beyond) return;
    DrawEdgeArrow(spot, 10, kPointerColour);
    if (GameFont == nullptr) return;
    const Actor& player = ViewedPlayer();
    const double dx = static_cast<double>(mx) - player.X;
    const double dy = static_cast<double>(my) - player.Y;
    char distance[24];
    std::snprintf(distance, sizeof distance, "%.0f", std::fmin(std::hypot(dx, dy), 1e9));
    // The label sits inside the arrow, kept on the screen.
    const int32_t width = 8 * static_cast<int32_t>(std::strlen(distance));
    int32_t lx = static_cast<int32_t>(std::lround(spot.x - spot.ux * 22.0)) - width / 2;
    int32_t ly = static_cast<int32_t>(std::lround(spot.y - spot.uy * 22.0)) - 8;
    lx = lx < 0 ? 0 : (lx > FrameWidth() - width ? FrameWidth() - width : lx);
    ly = ly < 0 ? 0 : (ly > kScreenHeight - 16 ? kScreenHeight - 16 : ly);
    GameFont->DrawString(lx, ly, distance, kPointerColour, FramePixels(), FrameWidth());
}

void DrawCompass() {
    int32_t hx = 0, hy = 0, tx = 0, ty = 0;
    CompassNeedle(&hx, &hy, &tx, &ty);
    // A dim ring around the hub, the needle bright across it.
    constexpr int kRingSteps = 24;
    for (int k = 0; k < kRingSteps; ++k) {
        const double a0 = 2.0 * kPiValue * k / kRingSteps, a1 = 2.0 * kPiValue * (k + 1) / kRingSteps;
        DrawLine(hx + static_cast<int32_t>(std::lround(std::cos(a0) * kCompassRadius)),
                 hy + static_cast<int32_t>(std::lround(std::sin(a0) * kCompassRadius)),
                 hx + static_cast<int32_t>(std::lround(std::cos(a1) * kCompassRadius)),
                 hy + static_cast<int32_t>(std::lround(std::sin(a1) * kCompassRadius)), kRingColour, video_buffer,
                 FramePitchNow());
    }
    DrawLine(hx, hy, tx, ty, kCompassColour, video_buffer, FramePitchNow());
    FillRect(hx - 1, hx + 1, hy - 1, hy + 1, kCompassColour, video_buffer, FramePitchNow());
    if (GameFont == nullptr) return;
    // The letter beyond the ring, on the needle's line.
    const int32_t lx = hx + (tx - hx) * 16 / 10 - 4;
    const int32_t ly = hy + (ty - hy) * 16 / 10 - 8;
    GameFont->DrawString(lx, ly, kNorthLetter.data(), kCompassColour, FramePixels(), FrameWidth());
}

}  // namespace

void CompassNeedle(int32_t* hub_x, int32_t* hub_y, int32_t* tip_x, int32_t* tip_y) {
    *hub_x = FrameWidth() - 1 - kCompassFromEdge;
    *hub_y = kCompassFromEdge;
    // North is -y in the world; the view turns it as it turns everything.
    const double h = ViewHeading() * kPiValue / 180.0;
    const double ux = -std::sin(h);
    const double uy = -std::cos(h);
    *tip_x = *hub_x + static_cast<int32_t>(std::lround(ux * kCompassRadius));
    *tip_y = *hub_y + static_cast<int32_t>(std::lround(uy * kCompassRadius));
}

void DrawViewMarks() {
    if (video_buffer == nullptr) return;
    const ViewOptions& options = CurrentViewOptions();
    if (options.threat_marks) DrawThreatMarks();
    if (options.objective_pointer) DrawObjectivePointer();
    if (options.compass) DrawCompass();
}
