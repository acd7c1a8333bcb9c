#include "shell/stop_signals.h"

#include <csignal>

#include <atomic>

namespace {

constexpr int kStopSignals[] = {SIGHUP, SIGTERM, SIGINT};

std::atomic<int> PendingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch a lock-free flag");

void NoteStopSignal(int signal_number) { PendingSignal.store(signal_number); }

void SetHandler(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
    for (const int s : kStopSignals) SetHandler(s, NoteStopSignal);
    SetHandler(SIGXFSZ, SIG_IGN);
}

int TakeStopSignal() { return PendingSignal.exchange(0); }

void ResetStopSignals() {
    for (const int s : kStopSignals) SetHandler(s, SIG_DFL);
    SetHandler(SIGXFSZ, SIG_DFL);
    PendingSignal.store(0);
}
