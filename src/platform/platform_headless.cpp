// The headless backend: everything in memory, ticks run by the caller.
#include "platform/platform_headless.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "platform/frame_placement.h"
#include "platform/tick_schedule.h"

namespace {

enum class EntryKind { Message, Ticks, Idle, Action };

// One step of the script. `kind` decides which fields count: `message` for Message, `count` for
// Ticks (timer calls) and Idle (passes left), `action` with `context` for Action.
struct ScriptEntry {
    EntryKind kind;
    platform::Message message;
    int32_t count;
    void (*action)(void*);
    void* context;
};

struct HeadlessMachine {
    platform::WindowProcedure procedure = nullptr;
    bool window_exists = false;
    // Messages the program posts itself; PeekMessage empties this queue before it goes on with the
    // script.
    std::deque<platform::Message> posted;
    std::deque<ScriptEntry> script;
    bool close_when_script_ends = true;
    bool (*refill)(void*) = nullptr;
    void* refill_context = nullptr;
    bool close_sent = false;
    int32_t passes_after_close = 0;

    bool display = false;
    bool surface = false;
    bool surface_lost = false;
    bool lock_fails = false;
    int32_t pitch = 1280;
    int32_t frame_width = 640;
    int32_t display_w = 640, display_h = 480;
    std::vector<uint8_t> surface_bytes;
    int32_t presented = 0;

    std::deque<platform::MouseState> mouse;
    uint32_t tick_count = 12345;
    platform::TimerCallback timer = nullptr;
    // Indexed by the value of a headless::Step, so each step's value must stay below 6.
    bool failing[6] = {};

    std::vector<headless::ShownMessageBox> boxes;

    bool pointer_captured = false;
    platform::PadLayout pad_layout = platform::PadLayout::Other;
    int32_t pad_screen = -1;
    int32_t rumbles = 0;
    bool key_places_reported = false;
    int32_t settings_followed = 0;
    platform::PadFace pad_face = platform::PadFace::Xbox;
};

HeadlessMachine machine;

// The optional real timer: ticks due by the steady clock, run by PeekMessage on the
// thread that fetches the messages, as the SDL backend runs them. Kept apart from the
// machine so that Reset can stop it before the rest is thrown away.
struct RealTimer {
    bool wanted = false;
    platform::TickSchedule schedule;
    platform::TimerCallback callback = nullptr;
    // Kept when the timer stops, so the count can still be read after TimerKill; the next
    // StartRealTimer sets it to 0.
    int32_t ticks = 0;
};

RealTimer real_timer;

// The steady clock does not jump when the system's time is set, so ticks neither pile up nor stall
// then.
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void StartRealTimer(uint32_t period_ms, platform::TimerCallback callback) {
    real_timer.ticks = 0;
    real_timer.callback = callback;
    real_timer.schedule.Start(period_ms, SteadyMs());
}

void StopRealTimer() {
    real_timer.schedule.Stop();
    real_timer.callback = nullptr;
}

void RunDueRealTicks() {
    // The callback is looked at again before each tick, because a tick may itself call TimerKill,
    // which clears it.
    while (real_timer.callback != nullptr && real_timer.schedule.TakeDueTick(SteadyMs())) {
        real_timer.callback();
        ++real_timer.ticks;
    }
}

bool Fails(headless::Step step) { return machine.failing[static_cast<int>(step)]; }

void PushEntry(const ScriptEntry& entry) { machine.script.push_back(entry); }

}  // namespace

namespace headless {

// Also turns the real timer's wish off, so SetRealTimer has to come after Reset and before the
// TimerStart it is meant for.
void Reset() {
    StopRealTimer();
    real_timer.wanted = false;
    machine = HeadlessMachine{};
}

void PushMessage(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    PushEntry({EntryKind::Message, {kind, wparam, lparam}, 0, nullptr, nullptr});
}
void PushKeyDown(uint32_t key) { PushMessage(platform::MsgKeyDown, key, 0); }
void PushKeyUp(uint32_t key) { PushMessage(platform::MsgKeyUp, key, 0); }
void PushKey(uint32_t key) {
    PushKeyDown(key);
    PushKeyUp(key);
}
void PushMouseMove(int32_t x, int32_t y) { PushMessage(platform::MsgMouseMove, 0, platform::PackPoint(x, y)); }
void PushClick(int32_t x, int32_t y) {
    PushMouseMove(x, y);
    PushMessage(platform::MsgLButtonDown, 1, platform::PackPoint(x, y));
    PushMessage(platform::MsgLButtonUp, 0, platform::PackPoint(x, y));
}
void PushTicks(int32_t count) { PushEntry({EntryKind::Ticks, {}, count, nullptr, nullptr}); }
void PushIdle(int32_t passes) { PushEntry({EntryKind::Idle, {}, passes, nullptr, nullptr}); }
// Only the pointer is kept, so what `context` points to must live until PeekMessage reaches the
// entry.
void PushAction(void (*action)(void*), void* context) {
    PushEntry({EntryKind::Action, {}, 0, action, context});
}
void SetCloseWhenScriptEnds(bool close) { machine.close_when_script_ends = close; }
void SetScriptRefill(bool (*refill)(void*), void* context) {
    machine.refill = refill;
    machine.refill_context = context;
}

void QueueMouse(int32_t lx, int32_t ly, int32_t lz) { machine.mouse.push_back({lx, ly, lz, {0, 0, 0, 0}}); }

void SetPitch(int32_t pitch_bytes) { machine.pitch = pitch_bytes; }
void SetDisplaySize(int32_t w, int32_t h) {
    machine.display_w = w;
    machine.display_h = h;
}
int32_t FrameWidth() { return machine.frame_width; }
void FillSurface(uint8_t value) {
    machine.surface_bytes.assign(static_cast<std::size_t>(Pitch()) * 480u, value);
}
void SetLockFails(bool fails) { machine.lock_fails = fails; }
void SetSurfaceLost(bool lost) { machine.surface_lost = lost; }
void SetTickCount(uint32_t ms) { machine.tick_count = ms; }
void FailStep(Step step) { machine.failing[static_cast<int>(step)] = true; }

void RunTicks(int32_t count) {
    // A callback that kills the timer ends the run early, whatever is left of `count`.
    for (int32_t i = 0; i < count && machine.timer != nullptr; ++i) machine.timer();
}
bool TimerRunning() { return machine.timer != nullptr; }

void SetRealTimer(bool real) { real_timer.wanted = real; }
int32_t RealTicksRun() { return real_timer.ticks; }

bool PointerCaptured() { return machine.pointer_captured; }
platform::PadLayout PadLayoutShown() { return machine.pad_layout; }
int32_t PadScreenShown() { return machine.pad_screen; }
int32_t Rumbles() { return machine.rumbles; }
bool KeyPlacesReported() { return machine.key_places_reported; }
int32_t SettingsFollowed() { return machine.settings_followed; }
void SetPadFace(platform::PadFace face) { machine.pad_face = face; }

const std::vector<uint8_t>& SurfaceBytes() { return machine.surface_bytes; }
int32_t Pitch() { return std::max(machine.pitch, machine.frame_width * 2); }
int32_t PresentedFrames() { return machine.presented; }
uint16_t SurfacePixel(int32_t x, int32_t y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(Pitch()) +
                           2 * static_cast<std::size_t>(x);
    if (at + 1 >= machine.surface_bytes.size()) return 0;
    return static_cast<uint16_t>(machine.surface_bytes[at] | (machine.surface_bytes[at + 1] << 8));
}
const std::vector<ShownMessageBox>& MessageBoxes() { return machine.boxes; }

}  // namespace headless

namespace platform {

bool RegisterWindowClass(const char*, WindowProcedure procedure) {
    if (Fails(headless::Step::RegisterClass)) return false;
    machine.procedure = procedure;
    return true;
}

void StartInWindow() {}  // the headless surface has no window to size

bool CreateGameWindow(const char*, const char*) {
    if (Fails(headless::Step::CreateWindow) || machine.procedure == nullptr) return false;
    // Set before the procedure runs, so a MsgClose handled by default inside MsgCreate already
    // finds a window to destroy.
    machine.window_exists = true;
    machine.procedure(MsgCreate, 0, 0);
    return true;
}

bool PeekMessage(Message* out) {
    // Ticks come before any message is looked at, and may post messages that this same call then
    // hands out.
    RunDueRealTicks();
    if (!machine.posted.empty()) {
        *out = machine.posted.front();
        machine.posted.pop_front();
        return true;
    }
    // Ticks and Action entries give the caller nothing, so the loop runs on through them until a
    // message, an idle pass or the script's end.
    for (;;) {
        if (machine.script.empty()) {
            // A refill that returns false ends the script for this call. One that returns true
            // after adding entries has them taken up at once.
            if (machine.refill == nullptr || !machine.refill(machine.refill_context)) break;
            if (machine.script.empty()) return false;  // a refill may just let a frame pass
            continue;
        }
        ScriptEntry& entry = machine.script.front();
        switch (entry.kind) {
            case EntryKind::Message:
                *out = entry.message;
                machine.script.pop_front();
                return true;
            case EntryKind::Ticks: {
                // The count is copied and the entry popped before the ticks run. A callback that
                // calls PeekMessage again would otherwise meet the same entry and run it twice.
                const int32_t count = entry.count;
                machine.script.pop_front();
                headless::RunTicks(count);
                break;
            }
            case EntryKind::Action: {
                // `entry` refers into the deque and dies with the pop, so its fields are copied
                // first. Popping before the call lets the action push entries or even call Reset
                // without a later pop removing the wrong entry.
                auto action = entry.action;
                void* context = entry.context;
                machine.script.pop_front();
                action(context);
                break;
            }
            case EntryKind::Idle:
                // An entry of 3 makes three calls return false and goes with the third. A count of
                // 0 or less still costs one pass.
                if (--entry.count <= 0) machine.script.pop_front();
                return false;
        }
    }
    if (!machine.close_when_script_ends) return false;
    // MsgClose is given once. Of the later calls that find nothing, the first 1000 return false,
    // and from the 1001st each gives MsgQuit with exit code 0.
    if (!machine.close_sent) {
        machine.close_sent = true;
        *out = {MsgClose, 0, 0};
        return true;
    }
    // The window ignored the close: end the run anyway rather than spin forever.
    if (++machine.passes_after_close > 1000) {
        *out = {MsgQuit, 0, 0};
        return true;
    }
    return false;
}

int32_t DispatchMessage(const Message& message) {
    if (machine.procedure == nullptr) return 0;
    return machine.procedure(message.kind, message.wparam, message.lparam);
}

void PostCloseMessage() { machine.posted.push_back({MsgClose, 0, 0}); }

void PostQuitMessage(int32_t exit_code) {
    // The exit code travels in wparam as unsigned: -1 becomes 0xFFFFFFFF and has to be cast back
    // by the reader.
    machine.posted.push_back({MsgQuit, static_cast<uint32_t>(exit_code), 0});
}

int32_t DefaultWindowProcedure(uint32_t kind, uint32_t, uint32_t) {
    if (kind == MsgClose && machine.window_exists) {
        // Cleared before MsgDestroy goes out, so a second close, even from inside that handler,
        // does not destroy the window again.
        machine.window_exists = false;
        if (machine.procedure != nullptr) machine.procedure(MsgDestroy, 0, 0);
    }
    return 0;
}

void ShowMessageBox(const char* text, const char* caption) { machine.boxes.push_back({text, caption}); }

// This clock stands still until SetTickCount moves it; neither scripted nor real ticks advance it.
uint32_t TickCount() { return machine.tick_count; }

bool DisplayCreate() { return machine.display = !Fails(headless::Step::DisplayCreate); }
bool DisplaySetCooperativeLevel() { return !Fails(headless::Step::CooperativeLevel); }
bool DisplaySetMode(int32_t width, int32_t height, int32_t bits) {
    return !Fails(headless::Step::DisplayMode) && width == 640 && height == 480 && bits == 16;
}
bool SurfaceCreate() {
    if (Fails(headless::Step::SurfaceCreate)) return false;
    machine.surface = true;
    return true;
}
bool SurfaceExists() { return machine.surface; }
bool SurfaceIsLost() { return machine.surface_lost; }
void SurfaceRestore() { machine.surface_lost = false; }

bool SurfaceLock(uint8_t** pixels, int32_t* pitch) {
    if (!machine.surface || machine.lock_fails || machine.surface_lost || machine.pitch < 1280) return false;
    const int32_t rows_apart = headless::Pitch();
    const std::size_t size = static_cast<std::size_t>(rows_apart) * 480u;
    if (machine.surface_bytes.size() != size) machine.surface_bytes.assign(size, 0);
    *pixels = machine.surface_bytes.data();
    *pitch = rows_apart;
    return true;
}

void SurfaceUnlock(uint8_t*) { ++machine.presented; }
void SetFrameWidth(int32_t width) {
    machine.frame_width = width < kFrameWidth ? kFrameWidth : (width > kMaxFrameWidth ? kMaxFrameWidth : width);
}
int32_t FillingFrameWidth() { return FillingWidthFor(machine.display_w, machine.display_h); }
void SurfaceRelease() { machine.surface = false; }
void DisplayRelease() { machine.display = false; }

void MouseCreate() {}
void MouseRead(MouseState* state) {
    // Each read takes one queued movement; with none left the mouse rests, all zeros.
    if (machine.mouse.empty()) {
        *state = MouseState{};
        return;
    }
    *state = machine.mouse.front();
    machine.mouse.pop_front();
}
void MouseRelease() {}


uint32_t TimerStart(uint32_t period_ms, uint32_t, TimerCallback callback) {
    // The wish is read only here, so SetRealTimer does nothing to a timer already running. The
    // callback is stored below in both cases, which lets RunTicks drive it beside the real clock.
    if (real_timer.wanted) {
        StopRealTimer();
        StartRealTimer(period_ms, callback);
    }
    machine.timer = callback;
    return 1;
}
// There is one timer at a time, so the identifier is not looked at.
void TimerKill(uint32_t) {
    StopRealTimer();
    machine.timer = nullptr;
}

void CapturePointer(bool captured) { machine.pointer_captured = captured; }
void ShowPadLayout(PadLayout layout, int32_t screen) {
    machine.pad_layout = layout;
    machine.pad_screen = screen;
}
void Rumble() { ++machine.rumbles; }
void ReportKeyPlaces(bool on) { machine.key_places_reported = on; }
void FollowSettings() { ++machine.settings_followed; }
PadFace PadFaceInUse() { return machine.pad_face; }

}  // namespace platform
