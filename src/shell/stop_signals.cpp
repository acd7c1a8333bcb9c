#include "shell/stop_signals.h"

#include <csignal>

#include <atomic>

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};

std::atomic<int> PendingSignal{0};
std::atomic<bool> Noting{false};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free flag");
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch a lock-free flag");

void SetHandler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

// Before the main loop nothing would ever look at a noted signal (an error box waits
// for its button, the start-up for a file): the signal then ends the program as if no
// handler were set, by its default action. Both calls are async-signal-safe.
void NoteStopSignal(int signal_number) {
    if (!Noting.load()) {
        SetHandler(signal_number, SIG_DFL);
        raise(signal_number);
        return;
    }
    PendingSignal.store(signal_number);
}

}  // namespace

void CatchStopSignals() {
    for (const int s : kStopSignals) SetHandler(s, NoteStopSignal);
    SetHandler(SIGXFSZ, SIG_IGN);
}

void NoteStopSignalsFromNowOn() { Noting.store(true); }

int TakeStopSignal() { return PendingSignal.exchange(0); }

void ResetStopSignals() {
    for (const int s : kStopSignals) SetHandler(s, SIG_DFL);
    SetHandler(SIGXFSZ, SIG_DFL);
    PendingSignal.store(0);
    Noting.store(false);
}
