#include "platform/screenshot_writer.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "world/event_log.h"
#include "world/file_places.h"

namespace {

constexpr int32_t kScreenWidth = platform::kFrameWidth;
constexpr int32_t kScreenHeight = platform::kFrameHeight;

constexpr int32_t kMostShotsInOneSecond = 999;

struct Job {
    std::vector<uint16_t> pixels;
    std::tm when;
    std::string folder;
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool busy = false;
    bool started = false;
};
// Never destroyed: its thread may still wait on it while the program exits.
Worker& worker = *new Worker;
std::atomic<uint32_t> shots_saved{0};
std::atomic<uint32_t> shots_failed{0};

// Creates the folder and the ones above it.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = 1; slash <= path.size(); ++slash) {
        if (slash < path.size() && path[slash] != '/') continue;
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EncodePng(std::FILE* file, const uint16_t* rgb565) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    std::vector<uint8_t> row(static_cast<std::size_t>(kScreenWidth) * 3);
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < kScreenHeight; ++y) {
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            const uint32_t p = rgb565[y * kScreenWidth + x];
            const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // Widened the way displays do: the top bits repeat in the new low ones.
            row[static_cast<std::size_t>(x) * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void Run() {
    std::unique_lock<std::mutex> lock(worker.mutex);
    for (;;) {
        worker.wake.wait(lock, [] { return !worker.jobs.empty(); });
        Job job = std::move(worker.jobs.front());
        worker.jobs.pop_front();
        worker.busy = true;
        lock.unlock();
        std::string problem;
        const std::string path = WriteScreenshot(job.pixels.data(), job.when, job.folder, &problem);
        const std::string line = path.empty() ? "screenshot could not be written: " + problem : "screenshot " + path;
        if (path.empty()) std::fprintf(stderr, "zelvar: %s\n", line.c_str());
        EventLog::Write(line.c_str());
        ++(path.empty() ? shots_failed : shots_saved);
        lock.lock();
        worker.busy = false;
        worker.idle.notify_all();
    }
}

}  // namespace

std::string ScreenshotFileName(const std::tm& when, int32_t number) {
    char name[96];
    char suffix[16] = "";
    if (number > 1) std::snprintf(suffix, sizeof suffix, "-%d", number);
    std::snprintf(name, sizeof name, "zelvar-%04d%02d%02d-%02d%02d%02d%s.png", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, suffix);
    return name;
}

std::string WriteScreenshot(const uint16_t* rgb565, const std::tm& when, const std::string& folder,
                            std::string* problem) {
    const std::string dir = folder.empty() ? places::UserDataFolder() + "/screenshots" : folder;
    if (!MakeFolders(dir)) {
        *problem = "cannot create the folder " + dir + ": " + std::strerror(errno);
        return "";
    }
    for (int32_t number = 1; number <= kMostShotsInOneSecond; ++number) {
        const std::string path = dir + "/" + ScreenshotFileName(when, number);
        // Created only when the name is free: an earlier shot is never overwritten.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *problem = "cannot create " + path + ": " + std::strerror(errno);
            return "";
        }
        std::FILE* file = fdopen(fd, "wb");
        const bool written = file != nullptr && EncodePng(file, rgb565);
        const bool closed = file != nullptr ? std::fclose(file) == 0 : close(fd) == 0;
        if (!written || !closed) {
            *problem = "cannot write " + path;
            unlink(path.c_str());
            return "";
        }
        return path;
    }
    *problem = "too many screenshots in one second";
    return "";
}

void SaveScreenshot(const uint8_t* pixels, int32_t pitch, const std::string& folder) {
    Job job;
    job.pixels.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (int32_t y = 0; y < kScreenHeight; ++y)
        std::memcpy(&job.pixels[static_cast<std::size_t>(y) * kScreenWidth],
                    pixels + static_cast<std::ptrdiff_t>(y) * pitch, kScreenWidth * 2);
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &job.when);
    job.folder = folder;
    std::lock_guard<std::mutex> lock(worker.mutex);
    // Started with the first shot; it waits for work until the program ends.
    if (!worker.started) {
        worker.started = true;
        std::thread(Run).detach();
    }
    worker.jobs.push_back(std::move(job));
    worker.wake.notify_one();
}

void FinishScreenshots() {
    std::unique_lock<std::mutex> lock(worker.mutex);
    worker.idle.wait(lock, [] { return worker.jobs.empty() && !worker.busy; });
}

ScreenshotTally ScreenshotsWritten() { return {shots_saved.load(), shots_failed.load()}; }
