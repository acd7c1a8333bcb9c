// How the frame reaches the screen, chosen from the player's [video] renderer and
// what the machine offers. A graphics card's renderer scales for free; a renderer that
// only imitates one in software (Mesa's llvmpipe and softpipe, "Software Rasterizer")
// spends more on the way than on the drawing, so the frame then goes straight into
// the window's own shared-memory surface.
#pragma once

#include <string>
#include <string_view>

enum class RendererSetting { Auto, Gpu, Software };

// The setting's name in the settings file; false for a name that is none.
bool RendererSettingByName(std::string_view name, RendererSetting* setting);
const char* RendererSettingName(RendererSetting setting);

enum class PresentPath {
    GpuRenderer,    // SDL's accelerated renderer: a streaming texture it scales
    WindowSurface,  // the window's surface, scaled by the game into it
};

struct PresentChoice {
    PresentPath path;
    std::string reason;  // for the log: why this path
};

// renderer_name is SDL's name of the accelerated renderer it made ("" when it made
// none), gl_renderer the OpenGL renderer string behind it ("" when unknown).
PresentChoice ChoosePresentPath(RendererSetting setting, std::string_view renderer_name,
                                std::string_view gl_renderer);

// Whether an OpenGL renderer string names a software rasteriser.
bool IsSoftwareRasteriser(std::string_view gl_renderer);
