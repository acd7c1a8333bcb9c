// The screenshot key's files: named by the second, numbered within one, never over an
// earlier one, and holding the frame's pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screenshot_writer.h"
#include "render/frame_buffer.h"

namespace {

// A fixed time keeps the names predictable. tm_year counts from 1900 and tm_mon from 0, so this is
// 2026-01-02 03:04:05.
std::tm Moment() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 2;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 5;
    return t;
}

// Returns three bytes per pixel, or an empty vector if the file cannot be read. When it cannot be
// opened, w and h are not written, so the caller has to set them beforehand.
std::vector<uint8_t> ReadPng(const std::string& path, int* w, int* h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    // The format is set between the two libpng calls: the first fills in the file's own format,
    // and the second converts to the one asked for here.
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return rgb;
}

TEST(Screenshot, NamesCountUpWithinOneSecond) {
    // The first shot of a second carries no number; the count shows from 2 on.
    EXPECT_EQ(ScreenshotFileName(Moment(), 1), "zelvar-20260102-030405.png");
    EXPECT_EQ(ScreenshotFileName(Moment(), 2), "zelvar-20260102-030405-2.png");
    EXPECT_EQ(ScreenshotFileName(Moment(), 13), "zelvar-20260102-030405-13.png");
}

TEST(Screenshot, WritesTheFramePixelsUnderTheFirstFreeName) {
    const std::string dir = testing::TempDir() + "shots_test/deeper";
    // Files left by an earlier run would take the first name and shift the numbers. Removing the
    // parent also means that both folder levels have to be made anew.
    ASSERT_EQ(std::system(("rm -rf " + testing::TempDir() + "shots_test").c_str()), 0);
    std::vector<uint16_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    frame[0] = 0xF800;                          // red, top left
    frame[kScreenWidth - 1] = 0x07E0;           // green, top right
    frame[frame.size() - 1] = 0x001F;           // blue, bottom right
    frame[kScreenWidth * 100 + 200] = 0x8410;   // grey
    std::string problem;
    const std::string first = WriteScreenshot(frame.data(), Moment(), dir, &problem);
    // The same moment again, so the plain name is taken and the second file must get -2.
    const std::string second = WriteScreenshot(frame.data(), Moment(), dir, &problem);
    EXPECT_EQ(first, dir + "/zelvar-20260102-030405.png") << problem;
    EXPECT_EQ(second, dir + "/zelvar-20260102-030405-2.png") << problem;
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadPng(second, &w, &h);
    ASSERT_EQ(w, kScreenWidth);
    ASSERT_EQ(h, kScreenHeight);
    auto pixel = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kScreenWidth + x) * 3;
        return (rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2];
    };
    EXPECT_EQ(pixel(0, 0), 0xFF0000);
    EXPECT_EQ(pixel(kScreenWidth - 1, 0), 0x00FF00);
    EXPECT_EQ(pixel(kScreenWidth - 1, kScreenHeight - 1), 0x0000FF);
    // The 16-bit grey holds 16 of 31 in red and blue and 32 of 63 in green. Scaled to 255 these
    // give 132 (0x84) and 130 (0x82), so the result is not an even grey.
    EXPECT_EQ(pixel(200, 100), 0x848284);
    EXPECT_EQ(pixel(1, 1), 0);
}

TEST(Screenshot, AFolderThatCannotBeMadeIsReported) {
    std::vector<uint16_t> frame(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    std::string problem;
    // Folders cannot be made under /proc even by root, so this fails whoever runs the test.
    EXPECT_EQ(WriteScreenshot(frame.data(), Moment(), "/proc/no/such/place", &problem), "");
    EXPECT_NE(problem.find("cannot create the folder /proc/no/such/place"), std::string::npos) << problem;
}

TEST(Screenshot, TheKeyOnlyCopiesTheFrameAndAWorkerWritesIt) {
    const std::string dir = testing::TempDir() + "shots_worker";
    ASSERT_EQ(std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str()), 0);
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);  // the log goes here
    // A surface row wider than the frame's, as a texture may have.
    const int32_t pitch = 1344;
    // A 640-pixel row takes 1280 bytes, so each row here ends in 64 bytes that are not part of the
    // picture.
    std::vector<uint8_t> surface(static_cast<std::size_t>(pitch) * kScreenHeight, 0x11);
    SaveScreenshot(surface.data(), pitch, dir + "/shots");
    // The surface is overwritten as soon as the call returns, as the next frame would do, while
    // the worker may still be busy with the first shot.
    surface.assign(surface.size(), 0);
    SaveScreenshot(surface.data(), pitch, dir + "/shots");
    // Waits for the worker; without it the files and log lines could be counted too early.
    FinishScreenshots();
    EXPECT_EQ(std::system(("test $(ls " + dir + "/shots | wc -l) -eq 2").c_str()), 0);
    EXPECT_EQ(std::system(("test $(grep -c '^screenshot " + dir + "/shots/zelvar-' Log.txt) -eq 2").c_str()), 0);
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(old_dir), 0);
}

}  // namespace
