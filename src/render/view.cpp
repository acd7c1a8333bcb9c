#include "render/view.h"

#include <cmath>

#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"
#include "render/view_options.h"
#include "sim/numeric.h"
#include "world/world.h"

uint16_t PenColour = MarkColour;

// A player index that lies outside the table (bad level data) views the world from
// an all-zero character instead of reading past the table.
const Actor& ViewedPlayer() {
    static const Actor kNobody{};
    if (PlayerIndex < 0 || PlayerIndex >= kActorCapacity) return kNobody;
    return Actors[PlayerIndex];
}

namespace {

// The pixel the player is drawn at: the frame's middle column; the middle row, or
// lower by the view's share ahead.
struct ScreenCentre {
    int32_t x, y;
};
ScreenCentre PlayerPixel() { return {FrameWidth() / 2, kScreenHeight / 2 + AheadRows(CurrentViewOptions().ahead)}; }

// The heading's cosine and sine for every whole heading the game keeps.
struct HeadingTable {
    double cos[360];
    double sin[360];
};

HeadingTable MakeHeadingTable() {
    HeadingTable t{};
    for (int32_t h = 0; h < 360; ++h) {
        t.cos[h] = CosDeg(h);
        t.sin[h] = SinDeg(h);
    }
    return t;
}

// The transform below is, up to rounding, the plain rotation about the player's pixel
// (cx, cy), (320, 240) in the classic view:
//   sx = floor(320.5 + dx cos H + dy sin H), sy = floor(240.5 - dx sin H + dy cos H).
// Its float steps (the angle rounded four times, each by at most half a unit in the
// last place of a value below 1024 degrees, and the float distance) move a point by
// less than 1.7e-6 times its distance, which |dx| + |dy| bounds. So wherever the
// rotation lands farther than 4e-6 (|dx| + |dy|) from a whole pixel, both floor to
// the same pixel; nearer a boundary, or for a heading outside 0..359 or a point far
// away, the exact steps run.
bool PlaceByRotation(int32_t dx, int32_t dy, int32_t heading, ScreenCentre centre, int32_t* sx, int32_t* sy) {
    constexpr int32_t kFar = 1 << 20;
    if (heading < 0 || heading > 359 || dx < -kFar || dx > kFar || dy < -kFar || dy > kFar) return false;
    static const HeadingTable table = MakeHeadingTable();
    const double c = table.cos[heading];
    const double s = table.sin[heading];
    const double fdx = static_cast<double>(dx);
    const double fdy = static_cast<double>(dy);
    const double x = fdx * c + fdy * s + (static_cast<double>(centre.x) + 0.5);
    const double y = fdy * c - fdx * s + (static_cast<double>(centre.y) + 0.5);
    const double band = (std::fabs(fdx) + std::fabs(fdy)) * 4e-6 + 1e-6;
    const double floor_x = std::floor(x);
    const double floor_y = std::floor(y);
    if (x - floor_x < band || floor_x + 1.0 - x < band || y - floor_y < band || floor_y + 1.0 - y < band)
        return false;
    *sx = static_cast<int32_t>(floor_x);
    *sy = static_cast<int32_t>(floor_y);
    return true;
}

// A frame drawn between two ticks centres the view on where it draws the player.
struct ViewCentre {
    bool Set;
    int32_t X;
    int32_t Y;
};
ViewCentre Centre{false, 0, 0};

// The transform with an explicit heading; the player's position is read afresh for
// every point.
void PlaceOnScreen(int32_t x, int32_t y, int32_t heading, int32_t* sx, int32_t* sy) {
    const Actor& player = ViewedPlayer();
    const int32_t dx = WrapSub(x, Centre.Set ? Centre.X : player.X);
    const int32_t dy = WrapSub(y, Centre.Set ? Centre.Y : player.Y);
    const ScreenCentre centre = PlayerPixel();
    if (PlaceByRotation(dx, dy, heading, centre, sx, sy)) return;
    float r = 0.0f;
    ViewAngle(0, 0, dx, dy, heading, &r);
    const double ddx = static_cast<double>(dx);
    const double ddy = static_cast<double>(dy);
    const float distance = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
    const double theta = static_cast<double>(360.0f - r) * kDegToRad;
    *sx = FloorToInt32(std::sin(theta) * static_cast<double>(distance) + 0.5 + static_cast<double>(centre.x));
    *sy = FloorToInt32(0.5 - std::cos(theta) * static_cast<double>(distance) + static_cast<double>(centre.y));
}

}  // namespace

ViewCentredOn::ViewCentredOn(int32_t x, int32_t y) { Centre = {true, x, y}; }
ViewCentredOn::~ViewCentredOn() { Centre = {false, 0, 0}; }

void ViewAngle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t heading, float* angle) {
    const int32_t dx = WrapSub(x2, x1);
    const int32_t dy = WrapSub(y2, y1);
    float a = 0.0f;
    if (dy == 0) {
        a = dx > 0 ? 270.0f : (dx < 0 ? 90.0f : 0.0f);
    } else {
        const double t = std::atan(static_cast<double>(dx) / static_cast<double>(dy)) * 180.0 / kPi;
        if (dy < 0)
            a = static_cast<float>(180.0 - t);
        else if (dx <= 0)
            a = static_cast<float>(-t);
        else
            a = static_cast<float>(360.0 - t);
    }
    const float d = static_cast<float>(static_cast<double>(a) - static_cast<double>(heading));
    float r = static_cast<float>(540.0 - static_cast<double>(d));
    // Reduced once each way only: callers take the sine and cosine of it.
    if (r < -180.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    *angle = r;
}

int32_t ViewHeading() { return CurrentViewOptions().north_up ? 0 : ViewedPlayer().Heading; }

void PlayerScreenPoint(int32_t* sx, int32_t* sy) {
    const ScreenCentre centre = PlayerPixel();
    *sx = centre.x;
    *sy = centre.y;
}

void WorldToScreen(int32_t x, int32_t y, int32_t* sx, int32_t* sy) { PlaceOnScreen(x, y, ViewHeading(), sx, sy); }

void DrawWorldLine(int32_t wx1, int32_t wy1, int32_t wx2, int32_t wy2, int32_t heading, Rect rect,
                   uint16_t colour, uint8_t* pixels, int32_t pitch) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    PlaceOnScreen(wx1, wy1, heading, &x1, &y1);
    PlaceOnScreen(wx2, wy2, heading, &x2, &y2);
    DrawClippedLine(x1, y1, x2, y2, rect, colour, pixels, pitch);
}
