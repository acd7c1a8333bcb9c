#include "render/characters.h"

#include <cstdio>

#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/primitives.h"
#include "render/smooth_motion.h"
#include "render/view.h"
#include "sim/geometry.h"
#include "world/projectiles.h"
#include "world/world.h"

namespace {

uint16_t* FramePixels() { return reinterpret_cast<uint16_t*>(video_buffer); }

// Every outline is a world line turned with the player's current heading
// (DrawWorldLine); its ends are placed once each and shared by the lines that meet
// there. The frame is drawn between ticks on the thread that runs them, so the
// player's position and heading cannot change in between and a point always lands on the same pixel.
struct ScreenPoint {
    int32_t x;
    int32_t y;
};

// A world point placed as DrawWorldLine places the ends of its lines.
ScreenPoint OnScreen(int32_t wx, int32_t wy) {
    ScreenPoint p{0, 0};
    WorldToScreen(wx, wy, &p.x, &p.y);
    return p;
}

// The second half of DrawWorldLine, for ends already placed.
void ScreenLine(ScreenPoint from, ScreenPoint to, uint16_t colour) {
    DrawClippedLine(from.x, from.y, to.x, to.y, FrameClipRect(), colour, video_buffer, FramePitchNow());
}

}  // namespace

void DrawCharacter(int32_t j, float alpha) {
    if (j < 0 || j >= kActorCapacity || video_buffer == nullptr) return;
    const Actor& a = Actors[j];
    const DrawnActor drawn = BlendedActor(j, alpha);
    // Other sides have no colour of their own and keep whatever the pen holds.
    if (a.Side == kSideHostile)
        PenColour = SideOneColour;
    else if (a.Side == kSidePlayer)
        PenColour = SideEightColour;

    const int32_t x = drawn.X;
    const int32_t y = drawn.Y;
    const int32_t r = a.Radius;
    const int32_t d = a.Diagonal;
    // The collision octagon, clockwise from the top.
    const int32_t px[8] = {x, WrapAdd(x, d), WrapAdd(x, r), WrapAdd(x, d),
                           x, WrapSub(x, d), WrapSub(x, r), WrapSub(x, d)};
    const int32_t py[8] = {WrapSub(y, r), WrapSub(y, d), y, WrapAdd(y, d),
                           WrapAdd(y, r), WrapAdd(y, d), y, WrapSub(y, d)};
    ScreenPoint outline[8];
    for (int k = 0; k < 8; ++k) outline[k] = OnScreen(px[k], py[k]);
    for (int k = 0; k < 8; ++k) ScreenLine(outline[k], outline[(k + 1) % 8], PenColour);

    const ScreenPoint centre = OnScreen(x, y);
    ScreenLine(centre, OnScreen(WrapAdd(x, drawn.LookX), WrapAdd(y, drawn.LookY)), LookColour);
    if (a.MuzzleFlash != 0) ScreenLine(centre, OnScreen(drawn.RayEndX, drawn.RayEndY), RayColour);

    const int32_t hp = a.Hp;
    if (hp < 100 && GameFont != nullptr) {
        const int32_t sx = centre.x;
        const int32_t sy = centre.y;
        if (8 < sx && sx < FrameWidth() - 8 && 8 < sy && sy < 472) {
            char label[16];
            std::snprintf(label, sizeof label, "%d", hp);
            // A long (negative) label near the right edge is cut by the font.
            GameFont->DrawString(sx - 8, sy - 8, label, TextColour, FramePixels(), FrameWidth());
        }
    }
}

void DrawProjectiles(float alpha) {
    if (video_buffer == nullptr || LastProjectile < 0) return;
    for (int32_t p = 0; p <= LastProjectile && p < kProjectileCapacity; ++p) {
        const Projectile& shot = Projectiles[p];
        if (shot.Life == 0) continue;
        int32_t wx = 0;
        int32_t wy = 0;
        BlendedProjectile(p, alpha, &wx, &wy);
        int32_t sx = 0;
        int32_t sy = 0;
        WorldToScreen(wx, wy, &sx, &sy);
        // FillRect refuses the square when any edge is off the screen.
        FillRect(WrapSub(sx, 1), WrapAdd(sx, 1), WrapSub(sy, 1), WrapAdd(sy, 1), ProjectileColour, video_buffer,
                 FramePitchNow());
    }
}

void DrawCheckpointOutline() {
    if (video_buffer == nullptr) return;
    const int32_t current = CurrentCheckpoint;
    if (current < 0 || current >= kCheckpointCapacity || Checkpoints[current].Active == 0) return;
    // The copy taken when the checkpoint was selected, not the record's own box.
    const int32_t l = CurrentCheckpointRect.Left;
    const int32_t t = CurrentCheckpointRect.Top;
    const int32_t r = CurrentCheckpointRect.Right;
    const int32_t b = CurrentCheckpointRect.Bottom;
    const ScreenPoint top_left = OnScreen(l, t);
    const ScreenPoint top_right = OnScreen(r, t);
    const ScreenPoint bottom_left = OnScreen(l, b);
    const ScreenPoint bottom_right = OnScreen(r, b);
    ScreenLine(top_left, top_right, CheckpointColour);
    ScreenLine(bottom_left, bottom_right, CheckpointColour);
    ScreenLine(bottom_left, top_left, CheckpointColour);
    ScreenLine(bottom_right, top_right, CheckpointColour);
}

void DrawStatusLines() {
    if (video_buffer == nullptr || GameFont == nullptr) return;
    const int32_t hp = ViewedPlayer().Hp;
    if (hp <= 0) return;
    char hp_text[24];
    std::snprintf(hp_text, sizeof hp_text, "hp=%d", hp);
    GameFont->DrawString(1, 1, hp_text, 0xFFFF, FramePixels(), FrameWidth());
    // The script may rewrite the line while it is drawn: take a terminated copy. Up to
    // 200 characters do not fit the frame; the font cuts them at the right edge.
    char message[kMessageLineBytes];
    for (int i = 0; i < kMessageLineBytes - 1; ++i) message[i] = MessageLine[i];
    message[kMessageLineBytes - 1] = '\0';
    GameFont->DrawString(1, 20, message, 0xFFFF, FramePixels(), FrameWidth());
}
