#include "render/characters.h"

#include <cstdio>

#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "sim/geometry.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

uint16_t* FramePixels() { return reinterpret_cast<uint16_t*>(video_buffer); }

// Every outline is a world line turned with the player's current heading.
void WorldLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    DrawWorldLine(x1, y1, x2, y2, ViewedPlayer().Heading, ScreenRect, colour, video_buffer, kFramePitch);
}

}  // namespace

void DrawCharacter(int32_t j) {
    if (j < 0 || j >= kActorCapacity || video_buffer == nullptr) return;
    const Actor& a = Actors[j];
    // Other sides have no colour of their own and keep whatever the pen holds.
    if (a.Side == kSideHostile)
        PenColour = SideOneColour;
    else if (a.Side == kSidePlayer)
        PenColour = SideEightColour;

    const int32_t x = a.X;
    const int32_t y = a.Y;
    const int32_t r = a.Radius;
    const int32_t d = a.Diagonal;
    // The collision octagon, clockwise from the top.
    const int32_t px[8] = {x, WrapAdd(x, d), WrapAdd(x, r), WrapAdd(x, d),
                           x, WrapSub(x, d), WrapSub(x, r), WrapSub(x, d)};
    const int32_t py[8] = {WrapSub(y, r), WrapSub(y, d), y, WrapAdd(y, d),
                           WrapAdd(y, r), WrapAdd(y, d), y, WrapSub(y, d)};
    for (int k = 0; k < 8; ++k) WorldLine(px[k], py[k], px[(k + 1) % 8], py[(k + 1) % 8], PenColour);

    WorldLine(x, y, WrapAdd(x, a.LookX), WrapAdd(y, a.LookY), LookColour);
    if (a.MuzzleFlash != 0) WorldLine(x, y, a.RayEndX, a.RayEndY, RayColour);

    const int32_t hp = a.Hp;
    if (hp < 100 && GameFont != nullptr) {
        int32_t sx = 0;
        int32_t sy = 0;
        WorldToScreen(x, y, &sx, &sy);
        if (8 < sx && sx < 632 && 8 < sy && sy < 472) {
            char label[16];
            std::snprintf(label, sizeof label, "%d", hp);
            // A long (negative) label near the right edge is cut by the font.
            GameFont->DrawString(sx - 8, sy - 8, label, TextColour, FramePixels(), kFramePitchPixels);
        }
    }
}

void DrawProjectiles() {
    if (video_buffer == nullptr || LastProjectile < 0) return;
    for (int32_t p = 0; p <= LastProjectile && p < kProjectileCapacity; ++p) {
        const Projectile& shot = Projectiles[p];
        if (shot.Life == 0) continue;
        int32_t sx = 0;
        int32_t sy = 0;
        WorldToScreen(shot.StartX, shot.StartY, &sx, &sy);
        // FillRect refuses the square when any edge is off the screen.
        FillRect(WrapSub(sx, 1), WrapAdd(sx, 1), WrapSub(sy, 1), WrapAdd(sy, 1), ProjectileColour, video_buffer,
                 kFramePitch);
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
    WorldLine(l, t, r, t, CheckpointColour);
    WorldLine(l, b, r, b, CheckpointColour);
    WorldLine(l, b, l, t, CheckpointColour);
    WorldLine(r, b, r, t, CheckpointColour);
}

void DrawStatusLines() {
    if (video_buffer == nullptr || GameFont == nullptr) return;
    const int32_t hp = ViewedPlayer().Hp;
    if (hp <= 0) return;
    char hp_text[24];
    std::snprintf(hp_text, sizeof hp_text, "hp=%d", hp);
    GameFont->DrawString(1, 1, hp_text, 0xFFFF, FramePixels(), kFramePitchPixels);
    // The script may rewrite the line while it is drawn: take a terminated copy. Up to
    // 200 characters do not fit the frame; the font cuts them at the right edge.
    char message[kMessageLineBytes];
    for (int i = 0; i < kMessageLineBytes - 1; ++i) message[i] = MessageLine[i];
    message[kMessageLineBytes - 1] = '\0';
    GameFont->DrawString(1, 20, message, 0xFFFF, FramePixels(), kFramePitchPixels);
}
