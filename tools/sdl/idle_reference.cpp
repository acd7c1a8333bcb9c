// The least a program can do to show a 640 x 480 frame on this machine: the game's own
// display path (a full-screen window, the streaming texture, the copy row by row and
// a present on every pass, paced to the display), with a frame that changes on every
// pass so that every pass presents. scripts/idle-cpu.sh measures the game's idle CPU
// time against it.
//
//   zelvar-idle-reference SECONDS
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

bool Closing = false;

int32_t Procedure(uint32_t kind, uint32_t wparam, uint32_t lparam) {
    if (kind == platform::MsgClose || (kind == platform::MsgKeyDown && wparam == 27)) Closing = true;
    return platform::DefaultWindowProcedure(kind, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t seconds = argc > 1 ? static_cast<uint32_t>(std::atoi(argv[1])) : 10;
    if (!platform::RegisterWindowClass("reference", Procedure) ||
        !platform::CreateGameWindow("reference", "Zelvar idle reference") || !platform::DisplayCreate() ||
        !platform::DisplaySetCooperativeLevel() || !platform::DisplaySetMode(640, 480, 16) ||
        !platform::SurfaceCreate())
        return 1;
    std::vector<uint8_t> frame(1280u * 480u, 0);
    const uint32_t start = platform::TickCount();
    uint32_t pass = 0;
    while (!Closing && platform::TickCount() - start < seconds * 1000u) {
        platform::Message message;
        while (platform::PeekMessage(&message)) platform::DispatchMessage(message);
        frame[pass % frame.size()] ^= 0xFF;  // a new frame every pass
        ++pass;
        uint8_t* surface = nullptr;
        int32_t pitch = 0;
        if (!platform::SurfaceLock(&surface, &pitch)) return 1;
        for (int32_t row = 0; row < 480; ++row)
            std::memcpy(surface + static_cast<std::ptrdiff_t>(row) * pitch, frame.data() + row * 1280, 1280);
        platform::SurfaceUnlock(surface);
    }
    platform::SurfaceRelease();
    platform::DisplayRelease();
    return 0;
}
