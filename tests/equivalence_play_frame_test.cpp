// Whole play frames (walls, characters, labels, shots, the checkpoint) against a frame
// with every point placed for every line and every wall seed taken through every step,
// on random and crowded worlds: frames, the pen colour and the last wall's pieces must
// be identical. For each play frame width, the widest with the player drawn lower.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "equivalence_plain_collision.h"
#include "equivalence_plain_triangle.h"
#include "equivalence_plain_view.h"
#include "equivalence_support.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "render/view.h"
#include "render/view_options.h"
#include "render/wall_fill.h"
#include "test_support.h"
#include "world/world.h"

namespace {

using namespace equivalence;

void PlainDrawWorldLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t heading, uint16_t colour) {
    int32_t sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    PlainPlaceOnScreen(x1, y1, heading, &sx1, &sy1);
    PlainPlaceOnScreen(x2, y2, heading, &sx2, &sy2);
    DrawClippedLine(sx1, sy1, sx2, sy2, FrameClipRect(), colour, video_buffer, FramePitchNow());
}

void PlainDrawProjectiles() {
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        const Projectile& shot = Projectiles[p];
        if (shot.Life == 0) continue;
        int32_t sx = 0, sy = 0;
        PlainWorldToScreen(shot.StartX, shot.StartY, &sx, &sy);
        FillRect(WrapSub(sx, 1), WrapAdd(sx, 1), WrapSub(sy, 1), WrapAdd(sy, 1), ProjectileColour, video_buffer,
                 FramePitchNow());
    }
}

// The play frame with every point placed for every line and every wall seed taken
// through every step.
void PlainDrawCharacter(int32_t j) {
    const Actor& a = Actors[j];
    if (a.Side == kSideHostile) PenColour = SideOneColour;
    else if (a.Side == kSidePlayer) PenColour = SideEightColour;
    auto line = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
        PlainDrawWorldLine(x1, y1, x2, y2, ViewedPlayer().Heading, colour);
    };
    const PlainOctagon o = OctagonAt(a.X, a.Y, a.Radius, a.Diagonal);
    for (int k = 0; k < 8; ++k) line(o.x[k], o.y[k], o.x[(k + 1) % 8], o.y[(k + 1) % 8], PenColour);
    line(a.X, a.Y, WrapAdd(a.X, a.LookX), WrapAdd(a.Y, a.LookY), LookColour);
    if (a.MuzzleFlash != 0) line(a.X, a.Y, a.RayEndX, a.RayEndY, RayColour);
    if (a.Hp < 100 && GameFont != nullptr) {
        int32_t sx = 0, sy = 0;
        PlainWorldToScreen(a.X, a.Y, &sx, &sy);
        if (8 < sx && sx < FrameWidth() - 8 && 8 < sy && sy < 472) {
            char label[16];
            std::snprintf(label, sizeof label, "%d", a.Hp);
            GameFont->DrawString(sx - 8, sy - 8, label, TextColour, reinterpret_cast<uint16_t*>(video_buffer),
                                 FrameWidth());
        }
    }
}

void PlainDrawPlayScreen() {
    PenColour = MarkColour;
    const int32_t heading = ViewedPlayer().Heading;
    PlainDrawWorldLine(0, 0, 639, 0, heading, MarkColour);
    PlainDrawWorldLine(0, 0, 0, 479, heading, MarkColour);
    for (int32_t i = 0; i <= LastWall && i < kWallCapacity; ++i) {
        PlainBuildWall(Walls[i]);
        for (int32_t k = 0; k <= LastWallTriangle; ++k) {
            const WallTriangle& t = WallTriangleList[k];
            if (t.Ready == 0) continue;
            PenColour = i == Doors[0].WallA ? MarkColour : WallColour;
            PlainFillTriangle(t.V[0].X, t.V[0].Y, t.V[1].X, t.V[1].Y, t.V[2].X, t.V[2].Y, PenColour, video_buffer,
                         FramePitchNow());
        }
    }
    for (int32_t j = 0; j <= LastActor && j < kActorCapacity; ++j) PlainDrawCharacter(j);
    PlainDrawProjectiles();
    if (Checkpoints[CurrentCheckpoint].Active != 0) {
        const CheckpointRect& c = CurrentCheckpointRect;
        PlainDrawWorldLine(c.Left, c.Top, c.Right, c.Top, heading, CheckpointColour);
        PlainDrawWorldLine(c.Left, c.Bottom, c.Right, c.Bottom, heading, CheckpointColour);
        PlainDrawWorldLine(c.Left, c.Bottom, c.Left, c.Top, heading, CheckpointColour);
        PlainDrawWorldLine(c.Right, c.Bottom, c.Right, c.Top, heading, CheckpointColour);
    }
}

// A font with ink in every glyph, so that labels show in the frame.
std::string SolidFont() { return std::string(4096, static_cast<char>(0xA5)); }

class PlayFrameEquivalence : public ViewedEquivalenceTest {};

TEST_P(PlayFrameEquivalence, PlayFrames) {
    TempWorkDir dir;
    WriteFile(dir.Path() + "/font_1.dat", SolidFont());
    BitmapFont font("font_1.dat");
    ASSERT_EQ(font.LoadFailedFlag, 0);
    GameFont = &font;
    std::vector<uint8_t> fast(kVideoBufferBytes);
    std::vector<uint8_t> slow(kVideoBufferBytes);
    WallTriangle fast_list[kWallTriangleCapacity];
    Random r(0x5EED0006);
    // The last frames are crowded: hundreds of large walls piled over the view, the
    // door's wall among them, as at the level limits.
    for (int32_t frame = 0; frame < 48; ++frame) {
        const bool crowded = frame >= 40;
        FillRandomWorld(r, crowded ? r.Range(200, kWallCapacity - 1) : r.Range(-1, 25), r.Range(0, 30));
        const Actor& player = Actors[PlayerIndex];
        const int32_t size = crowded ? 320 : 160;
        for (int32_t w = 0; w <= LastWall; ++w) {
            if (crowded || r.Percent(75)) {
                const int32_t left = WrapAdd(player.X, r.Range(-700, 700));
                const int32_t top = WrapAdd(player.Y, r.Range(-700, 700));
                Walls[w] = Wall{left, top, WrapAdd(left, r.Range(-20, size)), WrapAdd(top, r.Range(-20, size))};
            }
        }
        for (int32_t j = 0; j <= LastActor; ++j) {
            Actor& a = Actors[j];
            if (r.Percent(80)) {
                a.X = WrapAdd(player.X, r.Range(-400, 400));
                a.Y = WrapAdd(player.Y, r.Range(-400, 400));
            }
            a.LookX = r.Range(-90, 90);
            a.LookY = r.Range(-90, 90);
            a.MuzzleFlash = r.Range(0, 1);
            a.RayEndX = WrapAdd(a.X, r.Range(-900, 900));
            a.RayEndY = WrapAdd(a.Y, r.Range(-900, 900));
            a.Hp = r.Range(-1200, 130);
        }
        LastProjectile = r.Range(-1, 20);
        for (int32_t p = 0; p <= LastProjectile; ++p)
            Projectiles[p] = Projectile{WrapAdd(player.X, r.Range(-400, 400)), WrapAdd(player.Y, r.Range(-400, 400)),
                                        0, 0, 0, 20, r.Range(0, 3), 0};
        DoorCount = 1;
        // In a crowded frame the door's wall is among the last, so that it shows over
        // the walls before it and under the few after it.
        Doors[0].WallA = crowded ? LastWall - r.Range(0, 40) : r.Range(-1, LastWall);
        if (crowded) {
            const int32_t left = WrapAdd(player.X, -r.Range(0, 200));
            const int32_t top = WrapAdd(player.Y, -r.Range(0, 200));
            Walls[Doors[0].WallA] = Wall{left, top, WrapAdd(left, r.Range(50, 300)), WrapAdd(top, r.Range(50, 300))};
        }
        Checkpoints[1] = Checkpoint{};
        Checkpoints[1].Left = WrapAdd(player.X, r.Range(-300, 0));
        Checkpoints[1].Top = WrapAdd(player.Y, r.Range(-300, 0));
        Checkpoints[1].Right = WrapAdd(player.X, r.Range(0, 300));
        Checkpoints[1].Bottom = WrapAdd(player.Y, r.Range(0, 300));
        Checkpoints[1].Active = r.Range(0, 1);
        SelectCheckpoint(1);

        std::fill(fast.begin(), fast.end(), 0);
        video_buffer = fast.data();
        PenColour = 0x1234;
        DrawPlayScreen();
        const uint16_t fast_pen = PenColour;
        const int32_t fast_last = LastWallTriangle;
        std::memcpy(fast_list, WallTriangleList, sizeof fast_list);

        std::fill(slow.begin(), slow.end(), 0);
        video_buffer = slow.data();
        PenColour = 0x1234;
        PlainDrawPlayScreen();
        ASSERT_TRUE(fast == slow) << "frame " << frame;
        ASSERT_EQ(fast_pen, PenColour) << "frame " << frame;
        ASSERT_EQ(fast_last, LastWallTriangle) << "frame " << frame;
        for (int32_t k = 0; k <= fast_last; ++k)
            ASSERT_EQ(std::memcmp(&fast_list[k], &WallTriangleList[k], sizeof(WallTriangle)), 0)
                << "frame " << frame << " record " << k;
    }
    GameFont = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Views, PlayFrameEquivalence,
                         ::testing::Values(FrameView{640, 0}, FrameView{768, 0}, FrameView{854, 0},
                                           FrameView{854, 100}),
                         FrameViewName);

}  // namespace
