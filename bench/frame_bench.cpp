// One play frame at the level limits: 501 walls on and around the screen (many cut
// at its border), 101 characters on the screen with rays and hit-point labels, 202
// projectiles, the checkpoint outline and both status lines with a 200-character
// message. And the copy of a frame to the display surface.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_headless.h"
#include "render/font.h"
#include "render/frame_buffer.h"
#include "render/frame_width.h"
#include "render/play_screen.h"
#include "render/primitives.h"
#include "render/view_options.h"
#include "render/wall_fill.h"
#include "shell/demo_recorder.h"
#include "sim/previous_tick.h"
#include "sim/weapons.h"
#include "world/world.h"

namespace {

// A font with ink in every row, so that every text costs its full drawing.
BitmapFont* MakeBenchFont() {
    char pattern[] = "/tmp/zelvar-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr) return nullptr;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::string glyphs(4096, static_cast<char>(0xA5));
    if (std::FILE* f = std::fopen("font_1.dat", "wb")) {
        std::fwrite(glyphs.data(), 1, glyphs.size(), f);
        std::fclose(f);
    }
    BitmapFont* font = new BitmapFont("font_1.dat");
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return font;
}

void BuildWorstCaseWorld(int32_t walls = 501, int32_t characters = 101) {
    ResetWorld();
    ResetWeapons();
    uint32_t seed = 12345;
    auto next = [&seed](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    const int32_t cx = 1500;
    const int32_t cy = 1500;

    LastWall = walls - 1;
    for (int32_t i = 0; i <= LastWall; ++i) {
        const int32_t left = cx - 700 + next(1400);
        const int32_t top = cy - 600 + next(1200);
        Walls[i] = {left, top, left + 10 + next(300), top + 10 + next(300)};
    }
    DoorCount = 1;
    Doors[0].WallA = 7;

    LastActor = characters - 1;
    PlayerIndex = 0;
    for (int32_t j = 0; j <= LastActor; ++j) {
        Actor& a = Actors[j];
        // Within 200 units of the player: on the screen at any heading, label included.
        do {
            a.X = cx - 200 + next(400);
            a.Y = cy - 200 + next(400);
        } while ((a.X - cx) * (a.X - cx) + (a.Y - cy) * (a.Y - cy) > 200 * 200);
        SetActorSize(a, 10 + next(20));
        a.LookX = next(200) - 100;
        a.LookY = next(200) - 100;
        a.MuzzleFlash = 1;
        a.RayEndX = a.X + next(1200) - 600;
        a.RayEndY = a.Y + next(1200) - 600;
        a.Hp = -next(1000);  // long labels on every character
        a.Side = j % 3 == 0 ? kSidePlayer : (j % 3 == 1 ? kSideHostile : 4);
        a.Id = j;
    }
    Actors[0].X = cx;
    Actors[0].Y = cy;
    Actors[0].Heading = 37;
    Actors[0].Hp = 55;

    LastProjectile = 201;
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        Projectiles[p] = {};
        Projectiles[p].StartX = cx - 320 + next(640);
        Projectiles[p].StartY = cy - 240 + next(480);
        Projectiles[p].Life = 1 + next(20);
    }

    Checkpoints[1].Left = cx - 100;
    Checkpoints[1].Top = cy - 80;
    Checkpoints[1].Right = cx + 150;
    Checkpoints[1].Bottom = cy + 90;
    Checkpoints[1].Active = 1;
    SelectCheckpoint(1);
    std::memset(MessageLine, 0, sizeof MessageLine);
    std::memset(MessageLine, 'W', kMessageLineMaxLength);
}

// Every character of the worst case must be drawn on the screen, label included.
bool AllCharactersOnScreen() {
    for (int32_t j = 0; j <= LastActor; ++j) {
        int32_t sx = 0;
        int32_t sy = 0;
        WorldToScreen(Actors[j].X, Actors[j].Y, &sx, &sy);
        if (!(8 < sx && sx < 632 && 8 < sy && sy < 472)) return false;
    }
    return true;
}

// The tick before the worst case moved every character and projectile a few units and
// turned every look line a quarter round: a frame between the two ticks places each of
// them anew.
void KeepWorstCasePreviousTick() {
    ResetPreviousTick();
    LastTick.ActorCount = LastActor + 1;
    for (int32_t j = 0; j <= LastActor; ++j) {
        const Actor& a = Actors[j];
        LastTick.Before[j] = {1, a.Id, a.X - 7, a.Y + 5, a.LookY, -a.LookX, 1, a.RayEndX + 9, a.RayEndY - 4};
        LastTick.After[j] = {a.Id, a.X, a.Y};
    }
    LastTick.ProjectileCount = LastProjectile + 1;
    for (int32_t p = 0; p <= LastProjectile; ++p) {
        const Projectile& shot = Projectiles[p];
        LastTick.ProjectileBefore[p] = {1, shot.StartX + 6, shot.StartY - 8};
        LastTick.ProjectileAfter[p] = {1, shot.StartX, shot.StartY};
    }
}

// Play frames of a world with the given numbers of walls and characters. recorded: a
// demo is being recorded, so the frame's pass is noted with its mouse read. alpha below
// 1: drawn that far between the tick before and the last one.
void RunPlayFrames(benchmark::State& state, int32_t walls, int32_t characters, bool recorded,
                   float alpha = 1.0f) {
    std::string problem;
    const std::string demo = (std::filesystem::temp_directory_path() / "zelvar-bench.demo").string();
    if (recorded && !DemoStartRecording(demo.c_str(), &problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    std::vector<uint8_t> frame(kVideoBufferBytes, 0);
    uint8_t* const saved_buffer = video_buffer;
    BitmapFont* const saved_font = GameFont;
    video_buffer = frame.data();
    BitmapFont* font = MakeBenchFont();
    GameFont = font;
    BuildWorstCaseWorld(walls, characters);
    if (!AllCharactersOnScreen()) state.SkipWithError("a character lies off the screen: not the worst case");
    if (alpha < 1.0f) KeepWorstCasePreviousTick();
    for (auto _ : state) {
        std::memset(video_buffer, 0, static_cast<std::size_t>(FramePitchNow()) * kScreenHeight);
        DrawPlayScreen(alpha);
        DrawStatusLines();
        if (recorded) DemoRecordPass(nullptr, 0, true, 3);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    GameFont = saved_font;
    video_buffer = saved_buffer;
    delete font;
    ResetWorld();
    ResetWeapons();
    ResetDemoRecorder();
    ResetPreviousTick();
}

void BM_PlayFrameWorstCase(benchmark::State& state) { RunPlayFrames(state, 501, 101, false); }
BENCHMARK(BM_PlayFrameWorstCase)->Unit(benchmark::kMicrosecond);

// The same frame drawn halfway between two ticks, as smooth motion draws it.
void BM_PlayFrameWorstCaseSmooth(benchmark::State& state) { RunPlayFrames(state, 501, 101, false, 0.5f); }
BENCHMARK(BM_PlayFrameWorstCaseSmooth)->Unit(benchmark::kMicrosecond);

void BM_PlayFrameWorstCaseRecorded(benchmark::State& state) { RunPlayFrames(state, 501, 101, true); }
BENCHMARK(BM_PlayFrameWorstCaseRecorded)->Unit(benchmark::kMicrosecond);

// The worst frame in a play frame W pixels wide (640, 768, 854); with M = 1 every mark
// on as well: objective pointer, compass, threat marks (none are noted here, so they
// cost only their look). The player stays at the centre: drawn lower, characters of
// the worst case would leave the screen.
void BM_PlayFrameWorstCaseWide(benchmark::State& state) {
    ViewOptions view;
    view.width = static_cast<int32_t>(state.range(0));
    const bool marks = state.range(1) != 0;
    view.objective_pointer = view.compass = view.threat_marks = marks;
    UseViewOptions(view);
    const FrameWidthScope width(view.width);
    RunPlayFrames(state, 501, 101, false);
    UseViewOptions(ViewOptions{});
}
BENCHMARK(BM_PlayFrameWorstCaseWide)->ArgsProduct({{640, 768, 854}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The same frame with a quarter, half and all of the walls and of the characters.
void BM_PlayFrameScaling(benchmark::State& state) {
    const int32_t walls = static_cast<int32_t>(state.range(0));
    const int32_t characters = static_cast<int32_t>(state.range(1));
    RunPlayFrames(state, walls, characters, false);
    state.counters["walls"] = walls;
    state.counters["characters"] = characters;
}
BENCHMARK(BM_PlayFrameScaling)->ArgsProduct({{125, 250, 501}, {25, 50, 101}})->Unit(benchmark::kMicrosecond);

// The wall triangles of the worst-case frame, in drawing order.
struct ScreenTriangle {
    int32_t x[3];
    int32_t y[3];
};

std::vector<ScreenTriangle> WorstCaseTriangles() {
    BuildWorstCaseWorld();
    std::vector<ScreenTriangle> triangles;
    for (int32_t i = 0; i <= LastWall; ++i) {
        BuildWallTriangles(Walls[i]);
        for (int32_t k = 0; k <= LastWallTriangle; ++k) {
            const WallTriangle& t = WallTriangleList[k];
            if (t.Ready == 0) continue;
            triangles.push_back({{t.V[0].X, t.V[1].X, t.V[2].X}, {t.V[0].Y, t.V[1].Y, t.V[2].Y}});
        }
    }
    ResetWorld();
    return triangles;
}

// A row of pixels that one triangle covers.
struct Span {
    int32_t y;
    int32_t from_x;
    int32_t count;
};

// The rows each triangle covers, found by filling it alone into an empty frame: the
// least work that stores the same pixels as often, row by row.
std::vector<Span> SpansOf(const std::vector<ScreenTriangle>& triangles) {
    std::vector<uint8_t> frame(kFrameBytes, 0);
    std::vector<Span> spans;
    for (const ScreenTriangle& t : triangles) {
        FillTriangle(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], 0xFFFF, frame.data(), kFramePitch);
        for (int32_t y = 0; y < kScreenHeight; ++y) {
            int32_t first = -1;
            int32_t last = -1;
            for (int32_t x = 0; x < kScreenWidth; ++x) {
                if (LoadPixel(frame.data(), kFramePitch, x, y) == 0) continue;
                if (first < 0) first = x;
                last = x;
                StorePixel(frame.data(), kFramePitch, x, y, 0);
            }
            if (first >= 0) spans.push_back({y, first, last - first + 1});
        }
    }
    return spans;
}

// The wall triangles of the worst-case frame alone, as the frame fills them.
void BM_FrameWallTriangles(benchmark::State& state) {
    const std::vector<ScreenTriangle> triangles = WorstCaseTriangles();
    std::vector<uint8_t> frame(kVideoBufferBytes, 0);
    for (auto _ : state) {
        for (const ScreenTriangle& t : triangles)
            FillTriangle(t.x[0], t.y[0], t.x[1], t.y[1], t.x[2], t.y[2], WallColour, frame.data(), kFramePitch);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["triangles"] = static_cast<double>(triangles.size());
}
BENCHMARK(BM_FrameWallTriangles)->Unit(benchmark::kMicrosecond);

// Their floor: the same rows written with std::fill_n, nothing else.
void BM_FrameWallTrianglesFloor(benchmark::State& state) {
    const std::vector<Span> spans = SpansOf(WorstCaseTriangles());
    std::vector<uint8_t> frame(kVideoBufferBytes, 0);
    uint16_t* const pixels = reinterpret_cast<uint16_t*>(frame.data());
    int64_t covered = 0;
    for (const Span& s : spans) covered += s.count;
    for (auto _ : state) {
        for (const Span& s : spans) std::fill_n(pixels + s.y * kScreenWidth + s.from_x, s.count, WallColour);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    state.counters["spans"] = static_cast<double>(spans.size());
    state.counters["pixels"] = static_cast<double>(covered);
}
BENCHMARK(BM_FrameWallTrianglesFloor)->Unit(benchmark::kMicrosecond);

// The copy of a finished frame to the display surface, row by row through the
// surface lock as the frame driver presents it, for a surface as wide as the frame
// and for a wider one.
void BM_FramePresent(benchmark::State& state) {
    headless::Reset();
    headless::SetPitch(static_cast<int32_t>(state.range(0)));
    platform::DisplayCreate();
    platform::SurfaceCreate();
    std::vector<uint8_t> frame(kVideoBufferBytes, 0x5A);
    for (auto _ : state) {
        if (platform::SurfaceExists() && platform::SurfaceIsLost()) platform::SurfaceRestore();
        uint8_t* surface = nullptr;
        int32_t pitch = 0;
        if (!platform::SurfaceLock(&surface, &pitch)) {
            state.SkipWithError("the surface did not lock");
            break;
        }
        for (int32_t row = 0; row < kScreenHeight; ++row) {
            std::memcpy(surface + static_cast<std::ptrdiff_t>(row) * pitch, frame.data() + row * kFramePitch,
                        kFramePitch);
        }
        platform::SurfaceUnlock(surface);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
    headless::Reset();
}
BENCHMARK(BM_FramePresent)->Arg(kFramePitch)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace
