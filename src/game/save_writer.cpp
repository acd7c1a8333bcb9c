#include "game/save_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "world/save_file.h"

namespace {

struct Writer {
    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<SaveJob> Queue;
    std::vector<SaveResult> Finished;
    bool Busy = false;
    bool Stopping = false;
    std::thread Thread;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

// Older saves of the kind go only once the new one is whole.
SaveResult Write(SaveJob job) {
    SaveResult result;
    if (!WriteSaveFile(job.Path, job.Bytes, &result.Detail)) {
        result.Problem = SaveProblem::CannotWrite;
    } else {
        DropOlderSaves(job.Kind, job.Path);
    }
    job.Bytes.clear();
    result.Job = std::move(job);
    return result;
}

void Run() {
    Writer& w = TheWriter();
    std::unique_lock<std::mutex> lock(w.Lock);
    for (;;) {
        w.Changed.wait(lock, [&] { return w.Stopping || !w.Queue.empty(); });
        if (w.Queue.empty()) return;
        SaveJob job = std::move(w.Queue.front());
        w.Queue.pop_front();
        w.Busy = true;
        lock.unlock();
        SaveResult result = Write(std::move(job));
        lock.lock();
        w.Finished.push_back(std::move(result));
        w.Busy = false;
        w.Changed.notify_all();
    }
}

bool AtOnce = false;

}  // namespace

void WriteSavesAtOnce(bool at_once) { AtOnce = at_once; }

void WriteSaveLater(SaveJob job) {
    Writer& w = TheWriter();
    if (AtOnce) {
        SaveResult result = Write(std::move(job));
        std::lock_guard<std::mutex> lock(w.Lock);
        w.Finished.push_back(std::move(result));
        return;
    }
    std::lock_guard<std::mutex> lock(w.Lock);
    w.Queue.push_back(std::move(job));
    if (!w.Thread.joinable()) {
        w.Stopping = false;
        w.Thread = std::thread(Run);
    }
    w.Changed.notify_all();
}

std::vector<SaveResult> TakeFinishedSaves() {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> lock(w.Lock);
    return std::exchange(w.Finished, {});
}

void WaitForSaves() {
    Writer& w = TheWriter();
    std::unique_lock<std::mutex> lock(w.Lock);
    w.Changed.wait(lock, [&] { return w.Queue.empty() && !w.Busy; });
}

void StopSaveWriter() {
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> lock(w.Lock);
        if (!w.Thread.joinable()) return;
        w.Stopping = true;
        w.Changed.notify_all();
    }
    w.Thread.join();
}
