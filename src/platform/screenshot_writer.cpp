#include "platform/screenshot_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "sys/atomic_file.h"
#include "sys/event_log.h"
#include "sys/file_places.h"
#include "sys/png_file.h"

namespace {

constexpr int32_t kScreenWidth = platform::kFrameWidth;
constexpr int32_t kScreenHeight = platform::kFrameHeight;

constexpr int32_t kMostShotsInOneSecond = 999;

struct Job {
    std::vector<uint16_t> pixels;
    std::tm when;
    std::string folder;
    int32_t width = kScreenWidth;
};

struct Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // True from taking a job off the queue until its result is counted; an empty queue alone does
    // not mean that the last file is written.
    bool busy = false;
    bool started = false;
    int32_t dropped = 0;
};
// Never destroyed: its thread may still wait on it while the program exits.
Worker& worker = *new Worker;
std::atomic<uint32_t> shots_saved{0};
std::atomic<uint32_t> shots_failed{0};

// Creates the folder and the ones above it.
bool MakeFolders(const std::string& path) {
    // Starts at 1 to pass over a leading slash and runs one past the end to include the whole
    // path: "/a/b" makes "/a", then "/a/b".
    for (std::size_t slash = 1; slash <= path.size(); ++slash) {
        if (slash < path.size() && path[slash] != '/') continue;
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir gives for a plain file of that name, so the end result must be
    // checked to be a folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool AtOnce = false;

void Write(const Job& job) {
    std::string problem;
    const std::string path = WriteScreenshot(job.pixels.data(), job.when, job.folder, &problem, job.width);
    const std::string line = path.empty() ? "screenshot could not be written: " + problem : "screenshot " + path;
    if (path.empty()) std::fprintf(stderr, "zelvar: %s\n", line.c_str());
    EventLog::Write(line.c_str());
    ++(path.empty() ? shots_failed : shots_saved);
}

void Run() {
    std::unique_lock<std::mutex> lock(worker.mutex);
    for (;;) {
        worker.wake.wait(lock, [] { return !worker.jobs.empty(); });
        Job job = std::move(worker.jobs.front());
        worker.jobs.pop_front();
        worker.busy = true;
        lock.unlock();
        Write(job);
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
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 202401.
    std::snprintf(name, sizeof name, "zelvar-%04d%02d%02d-%02d%02d%02d%s.png", when.tm_year + 1900, when.tm_mon + 1,
                  when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, suffix);
    return name;
}

std::string WriteScreenshot(const uint16_t* rgb565, const std::tm& when, const std::string& folder,
                            std::string* problem, int32_t width) {
    std::string dir = folder;
    if (dir.empty()) {
        const std::optional<std::string> kept = places::InFolder(places::UserDataFolder(), "screenshots");
        if (!kept) {
            *problem = "this run keeps no files (no usable home folder)";
            return "";
        }
        dir = *kept;
    }
    if (!MakeFolders(dir)) {
        *problem = "cannot create the folder " + dir + ": " + std::strerror(errno);
        return "";
    }
    std::string png;
    if (!sys::EncodeRgb565Png(width, kScreenHeight, rgb565, width, &png)) {
        *problem = "the picture could not be encoded";
        return "";
    }
    sys::WriteOptions options;
    options.replace = false;  // an earlier shot is never overwritten
    for (int32_t number = 1; number <= kMostShotsInOneSecond; ++number) {
        const std::string path = dir + "/" + ScreenshotFileName(when, number);
        std::string failure;
        if (sys::WriteFileAtomically(path, png, &failure, options) == sys::WriteResult::Written) return path;
        if (failure == std::strerror(EEXIST)) continue;
        *problem = "cannot write " + path + ": " + failure;
        return "";
    }
    *problem = "too many screenshots in one second";
    return "";
}

bool SaveScreenshot(const uint8_t* pixels, int32_t pitch, const std::string& folder, int32_t width) {
    Job job;
    job.width = width < kScreenWidth ? kScreenWidth : (width > platform::kMaxFrameWidth ? platform::kMaxFrameWidth : width);
    const std::size_t w = static_cast<std::size_t>(job.width);
    job.pixels.resize(w * kScreenHeight);
    for (int32_t y = 0; y < kScreenHeight; ++y)
        std::memcpy(&job.pixels[static_cast<std::size_t>(y) * w], pixels + static_cast<std::ptrdiff_t>(y) * pitch, w * 2);
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &job.when);
    job.folder = folder;
    if (AtOnce) {
        Write(job);
        return true;
    }
    std::lock_guard<std::mutex> lock(worker.mutex);
    if (worker.jobs.size() >= kMostShotsWaiting) {
        // Each waiting shot holds a frame (600 KB): a held key must not eat the memory.
        ++worker.dropped;
        if (worker.dropped == 1 || worker.dropped % 100 == 0) {
            std::fprintf(stderr, "zelvar: screenshot dropped: %d are still being written (%d dropped so far)\n",
                         kMostShotsWaiting, worker.dropped);
            EventLog::Writef("screenshot dropped: %d are still being written (%d dropped so far)", kMostShotsWaiting,
                             worker.dropped);
        }
        return false;
    }
    // Started with the first shot; it waits for work until the program ends.
    if (!worker.started) {
        worker.started = true;
        std::thread(Run).detach();
    }
    worker.jobs.push_back(std::move(job));
    worker.wake.notify_one();
    return true;
}

void WriteScreenshotsAtOnce(bool at_once) { AtOnce = at_once; }

void FinishScreenshots() {
    std::unique_lock<std::mutex> lock(worker.mutex);
    // Returns at once when no shot was ever taken. A shot queued by another thread during the wait
    // extends it.
    worker.idle.wait(lock, [] { return worker.jobs.empty() && !worker.busy; });
}

ScreenshotTally ScreenshotsWritten() { return {shots_saved.load(), shots_failed.load()}; }
