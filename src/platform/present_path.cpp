/*
 * Turns the renderer setting and the names SDL and OpenGL report into one of two present paths,
 * with the reason as text for the log. The setting names are converted in both directions through
 * a single table. The functions keep no state, so the choice depends on the arguments alone.
 */
#include "platform/present_path.h"

#include "sys/ini_file.h"

namespace {

struct NamedSetting {
    const char* name;
    RendererSetting setting;
};

constexpr NamedSetting kSettings[] = {
    {"auto", RendererSetting::Auto},
    {"gpu", RendererSetting::Gpu},
    {"software", RendererSetting::Software},
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

// Leaves *setting untouched when no name matches, so a caller can put its default there first.
bool RendererSettingByName(std::string_view name, RendererSetting* setting) {
    for (const NamedSetting& s : kSettings) {
        if (SameIniName(name, s.name)) {
            *setting = s.setting;
            return true;
        }
    }
    return false;
}

const char* RendererSettingName(RendererSetting setting) {
    for (const NamedSetting& s : kSettings)
        if (s.setting == setting) return s.name;
    // Reached only by a value that is not in the table.
    return "auto";
}

bool IsSoftwareRasteriser(std::string_view gl_renderer) {
    return Contains(gl_renderer, "llvmpipe") || Contains(gl_renderer, "softpipe") ||
           Contains(gl_renderer, "Software Rasterizer");
}

PresentChoice ChoosePresentPath(RendererSetting setting, std::string_view renderer_name,
                                std::string_view gl_renderer) {
    const std::string gl = gl_renderer.empty() ? std::string() : " (" + std::string(gl_renderer) + ")";
    if (setting == RendererSetting::Software)
        return {PresentPath::WindowSurface, "the window's surface: [video] renderer = software"};
    // SDL's own "software" renderer draws on the CPU too, only by a longer way.
    if (renderer_name.empty() || renderer_name == "software")
        return {PresentPath::WindowSurface, "the window's surface: SDL offers no accelerated renderer"};
    // Tested before the software check, so an explicit gpu keeps a renderer that runs on llvmpipe,
    // where auto would take the window's surface. With no accelerated renderer, gpu has already
    // fallen back above.
    if (setting == RendererSetting::Gpu)
        return {PresentPath::GpuRenderer,
                "SDL's " + std::string(renderer_name) + " renderer" + gl + ": [video] renderer = gpu"};
    if (IsSoftwareRasteriser(gl_renderer))
        return {PresentPath::WindowSurface, "the window's surface: SDL's " + std::string(renderer_name) +
                                                " renderer draws in software" + gl};
    return {PresentPath::GpuRenderer, "SDL's " + std::string(renderer_name) + " renderer" + gl};
}
