#include "platform/sdl_presenter.h"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/frame_placement.h"
#include "platform/platform.h"
#include "platform/whole_scaling.h"
#include "platform/xrgb_conversion.h"

namespace {

struct Presenter {
    SDL_Window* window = nullptr;
    PresentChoice choice{PresentPath::WindowSurface, ""};
    // The accelerated renderer's path.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    uint32_t texture_format = SDL_PIXELFORMAT_RGB888;
    // The window surface's path: the frame widened once, then scaled into the surface.
    std::vector<uint32_t> widened;
    std::vector<int32_t> source_column;  // for each column of the target, the frame's
    int32_t columns_for = -1;            // ... for a target this wide
    int32_t width = platform::kFrameWidth;  // the frame's, and the texture's
    // Only compared, never read through: the surface belongs to SDL. Null means the bars must be
    // painted again.
    SDL_Surface* painted_surface = nullptr;
    SDL_Rect painted{0, 0, 0, 0};  // where the frame went last on painted_surface
};

Presenter presenter;

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

SDL_Rect Placed(int w, int h, bool whole_multiples) {
    const FrameRect r = PlaceFrame(w, h, whole_multiples, presenter.width);
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// --- The accelerated renderer.

// The OpenGL renderer string of the machine's OpenGL driver: it tells a graphics card
// from a software rasteriser, which SDL's renderer flags do not. Asked of a hidden
// window of its own, so that the game's window never carries an OpenGL context it may
// not use.
std::string GlRendererString() {
    // Failing at any step gives "", and the probe window is destroyed even when no context could
    // be made.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr) return "";
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* text = get != nullptr ? get(kGlRenderer) : nullptr;
        // Copied before the context is deleted, because the driver owns the text.
        if (text != nullptr) name = reinterpret_cast<const char*>(text);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return name;
}

// The accelerated renderer SDL would make first, "" for none.
std::string FirstAcceleratedRenderer() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) != 0) return info.name;
    }
    return "";
}

bool MakeTexture() {
    presenter.texture = SDL_CreateTexture(presenter.renderer, presenter.texture_format, SDL_TEXTUREACCESS_STREAMING,
                                          presenter.width, platform::kFrameHeight);
    if (presenter.texture == nullptr) return false;
    SDL_SetTextureBlendMode(presenter.texture, SDL_BLENDMODE_NONE);
    return true;
}

// XRGB8888 where the renderer takes it as it is, else ARGB8888 (its alpha unused).
uint32_t NativeXrgbFormat(const SDL_RendererInfo& info) {
    for (uint32_t i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888) return SDL_PIXELFORMAT_RGB888;
    return SDL_PIXELFORMAT_ARGB8888;
}

void PresentWithRenderer(const uint8_t* rgb565, int32_t pitch, bool whole_multiples) {
    void* pixels = nullptr;
    int texture_pitch = 0;
    if (SDL_LockTexture(presenter.texture, nullptr, &pixels, &texture_pitch) == 0) {
        ConvertFrameToXrgb8888(rgb565, pitch, static_cast<uint8_t*>(pixels), texture_pitch, presenter.width);
        SDL_UnlockTexture(presenter.texture);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(presenter.renderer, &w, &h) != 0) SDL_GetWindowSize(presenter.window, &w, &h);
    const SDL_Rect target = Placed(w, h, whole_multiples);
    SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
    SDL_RenderClear(presenter.renderer);
    SDL_RenderCopy(presenter.renderer, presenter.texture, nullptr, &target);
    SDL_RenderPresent(presenter.renderer);
}

// --- The window's surface.

// Nearest-pixel scaling that samples each target pixel at its centre, as a GPU's
// nearest filter does, so that both paths show the same pixels.
int32_t SourceIndex(int32_t target, int32_t target_size, int32_t source_size) {
    // Takes the centre (target + 1/2) scaled to the source, doubled to stay in whole numbers. For
    // 640 columns on 960, targets 0, 1, 2, 3 give 0, 1, 1, 2, and the last, 959, gives 1919 * 640
    // / 1920 = 639, so the result stays below source_size. The products are 64-bit so that they
    // cannot overflow.
    return static_cast<int32_t>((2 * static_cast<int64_t>(target) + 1) * source_size / (2 * static_cast<int64_t>(target_size)));
}

void ScaleInto(uint8_t* surface_pixels, int32_t surface_pitch, const SDL_Rect& r) {
    if (presenter.columns_for != r.w) {
        presenter.source_column.resize(static_cast<std::size_t>(r.w));
        for (int32_t x = 0; x < r.w; ++x) presenter.source_column[static_cast<std::size_t>(x)] = SourceIndex(x, r.w, presenter.width);
        presenter.columns_for = r.w;
    }
    const int32_t* columns = presenter.source_column.data();
    int32_t previous_row = -1;
    uint32_t* previous = nullptr;
    for (int32_t y = 0; y < r.h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(surface_pixels + static_cast<std::ptrdiff_t>(r.y + y) * surface_pitch) + r.x;
        const int32_t row = SourceIndex(y, r.h, platform::kFrameHeight);
        if (row == previous_row) {
            std::memcpy(out, previous, static_cast<std::size_t>(r.w) * 4);
        } else {
            const uint32_t* in = presenter.widened.data() + static_cast<std::ptrdiff_t>(row) * presenter.width;
            for (int32_t x = 0; x < r.w; ++x) out[x] = in[columns[x]];
        }
        previous_row = row;
        previous = out;
    }
}

void PresentOnSurface(const uint8_t* rgb565, int32_t pitch, bool whole_multiples) {
    SDL_Surface* surface = SDL_GetWindowSurface(presenter.window);
    if (surface == nullptr) return;
    const SDL_Rect r = Placed(surface->w, surface->h, whole_multiples);
    // The bars are painted once for each surface and place of the frame.
    const bool bars_stand = surface == presenter.painted_surface && SameRect(r, presenter.painted);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (!bars_stand) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888;
    const int32_t whole = r.w / presenter.width;
    if (xrgb && whole >= 1 && r.w == whole * presenter.width && r.h == whole * platform::kFrameHeight) {
        ConvertFrameScaledWhole(rgb565, pitch, whole,
                                pixels + static_cast<std::ptrdiff_t>(r.y) * surface->pitch + r.x * 4, surface->pitch,
                                presenter.width);
    } else {
        ConvertFrameToXrgb8888(rgb565, pitch, reinterpret_cast<uint8_t*>(presenter.widened.data()), presenter.width * 4,
                               presenter.width);
        if (xrgb) {
            ScaleInto(pixels, surface->pitch, r);
        } else {
            // A display of another depth: SDL converts on the way.
            SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(presenter.widened.data(), presenter.width,
                                                                    platform::kFrameHeight, 32, presenter.width * 4,
                                                                    SDL_PIXELFORMAT_RGB888);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
            SDL_Rect target = r;
            if (frame != nullptr) SDL_BlitScaled(frame, nullptr, surface, &target);
            SDL_FreeSurface(frame);
            SDL_UpdateWindowSurface(presenter.window);
            presenter.painted_surface = nullptr;
            return;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (bars_stand)
        SDL_UpdateWindowSurfaceRects(presenter.window, &r, 1);
    else
        SDL_UpdateWindowSurface(presenter.window);
    presenter.painted_surface = surface;
    presenter.painted = r;
}

bool StartSurface() {
    // The window's own X image in shared memory, not a texture of a renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    presenter.widened.assign(static_cast<std::size_t>(platform::kMaxFrameWidth) * platform::kFrameHeight, 0);
    return SDL_GetWindowSurface(presenter.window) != nullptr;
}

}  // namespace

namespace sdl_present {

bool Start(SDL_Window* window, RendererSetting setting, bool vsync) {
    // Drops old handles without destroying them, so Stop must come before a second Start.
    presenter = Presenter{};
    presenter.window = window;
    std::string name, gl;
    if (setting != RendererSetting::Software) {
        name = FirstAcceleratedRenderer();
        // The name is tested for its beginning, so "opengles2" is asked about too; other drivers
        // leave gl empty.
        if (name.rfind("opengl", 0) == 0) gl = GlRendererString();
    }
    presenter.choice = ChoosePresentPath(setting, name, gl);
    if (presenter.choice.path == PresentPath::GpuRenderer) {
        const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        presenter.renderer = SDL_CreateRenderer(window, -1, flags);
        // A renderer without vsync is preferred to none, so a refusal is tried again without that
        // flag.
        if (presenter.renderer == nullptr && vsync)
            presenter.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info;
        if (presenter.renderer != nullptr && SDL_GetRendererInfo(presenter.renderer, &info) == 0) {
            presenter.texture_format = NativeXrgbFormat(info);
            if (MakeTexture()) return true;
        }
        // The renderer must go before StartSurface, as SDL does not let a window use both, and
        // Present takes the surface path only while the renderer is null.
        if (presenter.renderer != nullptr) SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
        presenter.choice = {PresentPath::WindowSurface, "the window's surface: SDL's " + name + " renderer failed"};
    }
    return StartSurface();
}

const PresentChoice& Choice() { return presenter.choice; }

void Present(const uint8_t* rgb565, int32_t pitch, bool whole_multiples, int32_t width) {
    if (width < platform::kFrameWidth || width > platform::kMaxFrameWidth) return;
    if (width != presenter.width) {
        // A new width: a texture of that size, and the bars painted afresh.
        presenter.width = width;
        presenter.columns_for = -1;
        presenter.painted_surface = nullptr;
        if (presenter.texture != nullptr) {
            SDL_DestroyTexture(presenter.texture);
            presenter.texture = nullptr;
            if (!MakeTexture()) return;
        }
    }
    if (presenter.texture != nullptr)
        PresentWithRenderer(rgb565, pitch, whole_multiples);
    else if (presenter.window != nullptr && presenter.renderer == nullptr)
        PresentOnSurface(rgb565, pitch, whole_multiples);
}

// No surface equals null, so the next frame fails the bars_stand test. The renderer's path needs
// no such reset.
void RepaintAll() { presenter.painted_surface = nullptr; }

// Does nothing on the surface path. The new texture reuses the format Start chose; if it cannot be
// made, Present shows nothing until a later call succeeds.
void DeviceLost() {
    if (presenter.renderer == nullptr) return;
    if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
    presenter.texture = nullptr;
    MakeTexture();
}

void SetVsync(bool vsync) {
    if (presenter.renderer != nullptr) SDL_RenderSetVSync(presenter.renderer, vsync ? 1 : 0);
}

void Stop() {
    // The texture goes first, because destroying the renderer frees its textures too. The window
    // is left to the caller.
    if (presenter.texture != nullptr) SDL_DestroyTexture(presenter.texture);
    if (presenter.renderer != nullptr) SDL_DestroyRenderer(presenter.renderer);
    presenter = Presenter{};
}

}  // namespace sdl_present
