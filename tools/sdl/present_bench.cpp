// What it costs to put a finished 640 x 480 RGB565 frame on the screen, every frame a
// new one: conversion, upload, scaling and present, for each way the game can take,
// at 1x, 2x and 3x, beside the floor: a same-sized XRGB8888 image copied into the
// window's shared-memory surface, the cheapest way SDL offers. CPU time per frame of
// this program and of the X server (its process id given), the median of several runs.
//
//   zelvar-present-bench X_SERVER_PID [FRAMES] [RUNS]     (scripts/present-bench.sh)
//   zelvar-present-bench paced SECONDS SCALE
// The second form is the floor as a program of its own, paced as the game is (a frame
// every 16 ms), for measuring beside the game from outside.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl_presenter.h"
#include "render/frame_buffer.h"
#include "platform/xrgb_conversion.h"

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ServerCpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i)
        if (i == 14 || i == 15) ticks += std::atof(field.c_str());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Way {
    const char* name;
    std::function<bool(SDL_Window*)> start;
    std::function<void(const std::vector<uint16_t>&, int scale)> present;
    std::function<void()> stop;
};

// The frame the game draws: every frame differs from the one before.
void NextFrame(std::vector<uint16_t>* frame, int n) {
    for (std::size_t i = 0; i < frame->size(); i += 7) (*frame)[i] = static_cast<uint16_t>(i * 31 + n * 2654435761u);
}

SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<uint32_t> floor_frame;

// SDL's renderer with a streaming texture in the given format, the frame copied in as
// the game has it (RGB565) or widened first (XRGB8888).
Way RendererWay(const char* name, Uint32 flags, Uint32 format) {
    return Way{name,
               [flags, format](SDL_Window* w) {
                   renderer = SDL_CreateRenderer(w, -1, flags);
                   texture = renderer ? SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
                   return texture != nullptr;
               },
               [format](const std::vector<uint16_t>& frame, int scale) {
                   void* p = nullptr;
                   int pitch = 0;
                   SDL_LockTexture(texture, nullptr, &p, &pitch);
                   if (format == SDL_PIXELFORMAT_RGB565) {
                       for (int row = 0; row < 480; ++row)
                           std::memcpy(static_cast<uint8_t*>(p) + row * pitch, frame.data() + row * 640, 1280);
                   } else {
                       ConvertFrameToXrgb8888(reinterpret_cast<const uint8_t*>(frame.data()), 1280,
                                              static_cast<uint8_t*>(p), pitch);
                   }
                   SDL_UnlockTexture(texture);
                   SDL_RenderClear(renderer);
                   const SDL_Rect target{0, 0, 640 * scale, 480 * scale};
                   SDL_RenderCopy(renderer, texture, nullptr, &target);
                   SDL_RenderPresent(renderer);
               },
               [] {
                   SDL_DestroyTexture(texture);
                   SDL_DestroyRenderer(renderer);
                   texture = nullptr;
                   renderer = nullptr;
               }};
}

Way PresenterWay(const char* name, RendererSetting setting) {
    return Way{name, [setting](SDL_Window* w) { return sdl_present::Start(w, setting, false); },
               [](const std::vector<uint16_t>& frame, int) {
                   sdl_present::Present(reinterpret_cast<const uint8_t*>(frame.data()), 1280, false);
               },
               [] { sdl_present::Stop(); }};
}

// The floor: a ready XRGB8888 image of the window's size into its surface.
Way FloorWay() {
    return Way{"floor: XRGB8888 image into the window surface",
               [](SDL_Window* w) {
                   SDL_Surface* s = SDL_GetWindowSurface(w);
                   if (s == nullptr) return false;
                   floor_frame.assign(static_cast<std::size_t>(s->w) * s->h, 0);
                   return true;
               },
               [](const std::vector<uint16_t>&, int) {
                   static uint32_t n = 0;
                   floor_frame[(n++ * 4099) % floor_frame.size()] ^= 0xFFFFFF;
               },
               [] {}};
}

// A changing XRGB8888 image into the window's surface every 16 ms, as long as asked.
int PacedFloor(int seconds, int scale) {
    SDL_Window* window = SDL_CreateWindow("present floor", 0, 0, 640 * scale, 480 * scale, 0);
    SDL_Surface* s = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (s == nullptr) return 1;
    std::vector<uint32_t> image(static_cast<std::size_t>(s->w) * s->h, 0);
    const Uint32 start = SDL_GetTicks();
    Uint32 due = start;
    for (uint32_t n = 0; SDL_GetTicks() - start < static_cast<Uint32>(seconds) * 1000u; ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        image[(n * 4099u) % image.size()] ^= 0xFFFFFFu;
        s = SDL_GetWindowSurface(window);
        for (int row = 0; row < s->h; ++row)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + row * s->pitch, image.data() + static_cast<std::size_t>(row) * s->w,
                        static_cast<std::size_t>(s->w) * 4);
        SDL_UpdateWindowSurface(window);
        due += 16;
        const Uint32 now = SDL_GetTicks();
        if (static_cast<int32_t>(due - now) > 0) SDL_Delay(due - now);
    }
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "paced") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
        const int status = PacedFloor(std::atoi(argv[2]), std::atoi(argv[3]));
        SDL_Quit();
        return status;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: zelvar-present-bench X_SERVER_PID [FRAMES] [RUNS]\n");
        return 2;
    }
    const int server = std::atoi(argv[1]);
    const int frames = argc > 2 ? std::atoi(argv[2]) : 240;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 7;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Way> ways = {
        RendererWay("before: RGB565 texture, SDL's default renderer", 0, SDL_PIXELFORMAT_RGB565),
        PresenterWay("gpu: XRGB8888 texture, SDL's accelerated renderer", RendererSetting::Gpu),
        RendererWay("SDL's software renderer, XRGB8888 texture", SDL_RENDERER_SOFTWARE, SDL_PIXELFORMAT_RGB888),
        PresenterWay("software: the window surface, scaled by the game", RendererSetting::Software),
        FloorWay(),
    };
    std::vector<uint16_t> frame(640 * 480, 0);
    std::printf("%-52s %5s %9s %9s %9s   (ms of CPU a frame, median of %d runs of %d frames)\n", "way", "scale",
                "program", "X server", "together", runs, frames);
    for (int scale = 1; scale <= 3; ++scale) {
        for (Way& way : ways) {
            SDL_Window* window = SDL_CreateWindow("present bench", 0, 0, 640 * scale, 480 * scale, 0);
            if (window == nullptr || !way.start(window)) {
                std::printf("%-52s %4dx   (not available: %s)\n", way.name, scale, SDL_GetError());
                if (window != nullptr) SDL_DestroyWindow(window);
                continue;
            }
            const bool is_floor = way.name[0] == 'f';
            std::vector<double> own, xs, both;
            for (int run = -1; run < runs; ++run) {  // run -1 warms up
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
                const double c0 = ProcessCpuSeconds(), s0 = ServerCpuSeconds(server);
                for (int n = 0; n < frames; ++n) {
                    if (is_floor) {
                        way.present(frame, scale);
                        SDL_Surface* s = SDL_GetWindowSurface(window);
                        for (int row = 0; row < s->h; ++row)
                            std::memcpy(static_cast<uint8_t*>(s->pixels) + row * s->pitch,
                                        floor_frame.data() + static_cast<std::size_t>(row) * s->w,
                                        static_cast<std::size_t>(s->w) * 4);
                        SDL_UpdateWindowSurface(window);
                    } else {
                        NextFrame(&frame, n);
                        way.present(frame, scale);
                    }
                }
                const double c = (ProcessCpuSeconds() - c0) * 1000 / frames;
                const double s = (ServerCpuSeconds(server) - s0) * 1000 / frames;
                if (run >= 0) {
                    own.push_back(c);
                    xs.push_back(s);
                    both.push_back(c + s);
                }
            }
            way.stop();
            SDL_DestroyWindow(window);
            auto median = [](std::vector<double> v) {
                std::sort(v.begin(), v.end());
                return v[v.size() / 2];
            };
            std::printf("%-52s %4dx %9.3f %9.3f %9.3f\n", way.name, scale, median(own), median(xs), median(both));
            std::fflush(stdout);
        }
    }
    SDL_Quit();
    return 0;
}
