// The way to the screen: the player's [video] renderer and what SDL made, in; the path
// and the reason the log gives, out. And the conversion of the frame to the display's
// format against a plain per-pixel widening.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/present_path.h"
#include "platform/whole_scaling.h"
#include "platform/xrgb_conversion.h"

namespace {

TEST(PresentPath, ChosenFromTheSettingAndTheRenderer) {
    struct Case {
        RendererSetting setting;
        const char* renderer;  // SDL's name of the accelerated renderer, "" for none
        const char* gl;        // the OpenGL renderer string
        PresentPath path;
        const char* reason_holds;
    };
    const auto gpu = PresentPath::GpuRenderer;
    const auto surface = PresentPath::WindowSurface;
    const Case cases[] = {
        {RendererSetting::Auto, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", gpu, "opengl renderer"},
        {RendererSetting::Auto, "opengles2", "Mali-G52", gpu, "opengles2"},
        {RendererSetting::Auto, "opengl", "", gpu, "opengl renderer"},  // a string SDL could not tell
        {RendererSetting::Auto, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", surface, "draws in software"},
        {RendererSetting::Auto, "opengles2", "softpipe", surface, "draws in software"},
        {RendererSetting::Auto, "opengl", "Software Rasterizer", surface, "draws in software"},
        {RendererSetting::Auto, "software", "", surface, "no accelerated renderer"},
        {RendererSetting::Auto, "", "", surface, "no accelerated renderer"},
        {RendererSetting::Gpu, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", gpu, "renderer = gpu"},
        {RendererSetting::Gpu, "", "", surface, "no accelerated renderer"},
        {RendererSetting::Software, "opengl", "NVIDIA GeForce GTX 1060/PCIe/SSE2", surface, "renderer = software"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(RendererSettingName(c.setting)) + " / " + c.renderer + " / " + c.gl);
        const PresentChoice choice = ChoosePresentPath(c.setting, c.renderer, c.gl);
        EXPECT_EQ(choice.path, c.path);
        EXPECT_NE(choice.reason.find(c.reason_holds), std::string::npos) << choice.reason;
    }
}

TEST(PresentPath, SettingNames) {
    RendererSetting s = RendererSetting::Auto;
    for (RendererSetting each : {RendererSetting::Auto, RendererSetting::Gpu, RendererSetting::Software}) {
        ASSERT_TRUE(RendererSettingByName(RendererSettingName(each), &s));
        EXPECT_EQ(s, each);
    }
    EXPECT_TRUE(RendererSettingByName("GPU", &s));
    EXPECT_EQ(s, RendererSetting::Gpu);
    EXPECT_FALSE(RendererSettingByName("opengl", &s));
    EXPECT_FALSE(RendererSettingByName("", &s));
}

// The widening as a plain division, channel by channel: 5-bit channels 255/31 and the
// 6-bit green 255/63 rounded down, except that SDL's green reaches only 254.
uint32_t PlainWidening(uint16_t c) {
    const uint32_t r = c >> 11, g = (c >> 5) & 63u, b = c & 31u;
    const uint32_t g8 = g * 4u + g / 24u;
    return (r * 255u / 31u) << 16 | g8 << 8 | b * 255u / 31u;
}

TEST(XrgbConversion, ColoursShowAsSdlWidenedThem) {
    struct Case {
        uint16_t rgb565;
        uint32_t xrgb;
    };
    // What SDL 2.26 put on the screen for these colours of the game's.
    const Case cases[] = {
        {0x0000, 0x000000}, {0xFFFF, 0xFFFEFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FE00},
        {0x001F, 0x0000FF}, {0x0C10, 0x088183}, {0x1111, 0x10208B}, {0xE71C, 0xE6E2E6},
        {0x43B3, 0x41759C}, {0x02A0, 0x005400}, {0x0004, 0x000020}, {0x0300, 0x006100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rgb565ToXrgb8888(c.rgb565), c.xrgb) << std::hex << c.rgb565;
        EXPECT_EQ(PlainWidening(c.rgb565), c.xrgb) << std::hex << c.rgb565;
    }
    for (uint32_t c = 0; c < 65536; ++c)
        ASSERT_EQ(Rgb565ToXrgb8888(static_cast<uint16_t>(c)), PlainWidening(static_cast<uint16_t>(c))) << c;
}

// Every colour somewhere in the frame, in a destination with a wider pitch whose
// extra bytes stay as they were.
TEST(XrgbConversion, WholeFrameMatchesThePlainWidening) {
    std::vector<uint16_t> frame(640 * 480);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 40503u + (i >> 16));
    const int32_t pitch = 640 * 4 + 64;
    std::vector<uint8_t> out(static_cast<std::size_t>(pitch) * 480, 0xAB);
    ConvertFrameToXrgb8888(reinterpret_cast<const uint8_t*>(frame.data()), 1280, out.data(), pitch);
    for (int y = 0; y < 480; ++y) {
        const uint8_t* row = out.data() + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < 640; ++x) {
            uint32_t px = 0;
            std::memcpy(&px, row + x * 4, 4);
            ASSERT_EQ(px, PlainWidening(frame[static_cast<std::size_t>(y) * 640 + x])) << x << "," << y;
        }
        for (int b = 640 * 4; b < pitch; ++b) ASSERT_EQ(row[b], 0xAB) << y;
    }
}

// Widened and scaled by whole numbers in one pass: every target pixel is the plain
// widening of the frame pixel under it; bytes past each row stay as they were.
TEST(XrgbConversion, WholeScalesMatchThePlainWidening) {
    std::vector<uint16_t> frame(640 * 480);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u >> 7);
    for (int32_t k : {1, 2, 3, 5}) {
        SCOPED_TRACE(k);
        const int32_t pitch = 640 * k * 4 + 8;
        std::vector<uint8_t> out(static_cast<std::size_t>(pitch) * 480 * k, 0xAB);
        ConvertFrameScaledWhole(reinterpret_cast<const uint8_t*>(frame.data()), 1280, k, out.data(), pitch);
        for (int y = 0; y < 480 * k; ++y) {
            const uint8_t* row = out.data() + static_cast<std::size_t>(y) * pitch;
            for (int x = 0; x < 640 * k; ++x) {
                uint32_t px = 0;
                std::memcpy(&px, row + x * 4, 4);
                ASSERT_EQ(px, PlainWidening(frame[static_cast<std::size_t>(y / k) * 640 + x / k])) << x << "," << y;
            }
            for (int b = 640 * k * 4; b < pitch; ++b) ASSERT_EQ(row[b], 0xAB) << y;
        }
    }
}

}  // namespace
