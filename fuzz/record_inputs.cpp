// Linked into a copy of zelvar-replay (the program zelvar-replay-record in the fuzz
// build): the linker routes the replay tool's calls that feed the headless backend
// through the wrappers below, which pass them on and write the same input in the byte
// form of input_sequence.h to the file named by ZELVAR_RECORD_INPUTS. Recording stops
// where the input-sequence target's tick or frame budget would run out, so the file is
// a seed that plays the replay script's opening as far as one input reaches.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "input_sequence.h"
#include "platform/platform.h"

extern "C" {
void __real__ZN8headless11PushMessageEjjj(uint32_t kind, uint32_t wparam, uint32_t lparam);
void __real__ZN8headless11PushKeyDownEj(uint32_t key);
void __real__ZN8headless9PushKeyUpEj(uint32_t key);
void __real__ZN8headless7PushKeyEj(uint32_t key);
void __real__ZN8headless13PushMouseMoveEii(int32_t x, int32_t y);
void __real__ZN8headless9PushClickEii(int32_t x, int32_t y);
void __real__ZN8headless9PushTicksEi(int32_t count);
void __real__ZN8headless8PushIdleEi(int32_t passes);
void __real__ZN8headless10QueueMouseEiii(int32_t lx, int32_t ly, int32_t lz);
}

namespace {

struct Recording {
    std::vector<uint8_t> bytes;
    int32_t ticks = 0;
    int32_t frames = 0;
    bool full = false;

    ~Recording() {
        const char* path = std::getenv("ZELVAR_RECORD_INPUTS");
        if (path == nullptr) return;
        std::FILE* f = std::fopen(path, "wb");
        if (f == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    void Step(uint8_t op, std::initializer_list<uint8_t> operands = {}) {
        if (full) return;
        bytes.push_back(op);
        bytes.insert(bytes.end(), operands);
    }
    void Key(fuzz::InputOp op, uint32_t key) {
        for (int32_t i = 0; i < fuzz::kInputKeyCount; ++i) {
            if (fuzz::kInputKeys[i] == key) Step(op, {static_cast<uint8_t>(i)});
        }
    }
    void Point(fuzz::InputOp op, int32_t x, int32_t y) {
        Step(op, {static_cast<uint8_t>(x), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(y),
                  static_cast<uint8_t>(y >> 8)});
    }
    // Ticks in steps of at most kMaxTicksPerStep; past the tick budget nothing more is kept.
    void Ticks(int32_t count) {
        for (; count > 0 && !full; count -= fuzz::kMaxTicksPerStep) {
            const int32_t n = count < fuzz::kMaxTicksPerStep ? count : fuzz::kMaxTicksPerStep;
            full = ticks + n > fuzz::kTickBudget;
            Step(fuzz::OpTicks, {static_cast<uint8_t>(n - 1)});
            ticks += n;
        }
    }
    // Empty passes past the frame budget are left out (the target would drop them).
    void Frames(int32_t count) {
        for (; count > 0 && frames < fuzz::kFrameBudget; count -= fuzz::kMaxFramesPerStep) {
            const int32_t n = count < fuzz::kMaxFramesPerStep ? count : fuzz::kMaxFramesPerStep;
            Step(fuzz::OpFrames, {static_cast<uint8_t>(n - 1)});
            frames += n;
        }
    }
};

Recording recording;

}  // namespace

extern "C" {

void __wrap__ZN8headless11PushMessageEjjj(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    if (kind == platform::MsgLButtonDown) recording.Step(fuzz::OpButtonDown);
    if (kind == platform::MsgLButtonUp) recording.Step(fuzz::OpButtonUp);
    if (kind == platform::MsgMouseWheel) recording.Step(fuzz::OpWheel, {static_cast<int16_t>(wparam >> 16) > 0});
    if (kind == platform::MsgClose) recording.Step(fuzz::OpClose);
    __real__ZN8headless11PushMessageEjjj(kind, wparam, lparam);
}

void __wrap__ZN8headless11PushKeyDownEj(uint32_t key) {
    recording.Key(fuzz::OpKeyDown, key);
    __real__ZN8headless11PushKeyDownEj(key);
}

void __wrap__ZN8headless9PushKeyUpEj(uint32_t key) {
    recording.Key(fuzz::OpKeyUp, key);
    __real__ZN8headless9PushKeyUpEj(key);
}

void __wrap__ZN8headless7PushKeyEj(uint32_t key) {
    recording.Key(fuzz::OpKey, key);
    __real__ZN8headless7PushKeyEj(key);
}

void __wrap__ZN8headless13PushMouseMoveEii(int32_t x, int32_t y) {
    recording.Point(fuzz::OpMouseMove, x, y);
    __real__ZN8headless13PushMouseMoveEii(x, y);
}

void __wrap__ZN8headless9PushClickEii(int32_t x, int32_t y) {
    recording.Point(fuzz::OpClick, x, y);
    __real__ZN8headless9PushClickEii(x, y);
}

void __wrap__ZN8headless9PushTicksEi(int32_t count) {
    recording.Ticks(count);
    __real__ZN8headless9PushTicksEi(count);
}

void __wrap__ZN8headless8PushIdleEi(int32_t passes) {
    recording.Frames(passes);
    __real__ZN8headless8PushIdleEi(passes);
}

// The replay tool follows each mouse movement with an empty pass that reads it; a turn
// step brings its own pass.
void __wrap__ZN8headless10QueueMouseEiii(int32_t lx, int32_t ly, int32_t lz) {
    for (int32_t left = lx; left != 0;) {
        const int32_t part = left > 127 ? 127 : (left < -128 ? -128 : left);
        recording.Step(fuzz::OpTurn, {static_cast<uint8_t>(static_cast<int8_t>(part))});
        left -= part;
    }
    __real__ZN8headless10QueueMouseEiii(lx, ly, lz);
}

}  // extern "C"
