// The frame's widening from RGB565 to XRGB8888 on its way to the display, alone and
// with the scaling to whole multiples that a window takes; the plain per-pixel loop
// beside it for scale.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/whole_scaling.h"
#include "platform/xrgb_conversion.h"

namespace {

std::vector<uint16_t> BenchFrame() {
    std::vector<uint16_t> frame(640 * 480);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u >> 9);
    return frame;
}

void BM_ConvertFrameToXrgb8888(benchmark::State& state) {
    const std::vector<uint16_t> frame = BenchFrame();
    std::vector<uint32_t> out(640 * 480);
    for (auto _ : state) {
        ConvertFrameToXrgb8888(reinterpret_cast<const uint8_t*>(frame.data()), 1280,
                               reinterpret_cast<uint8_t*>(out.data()), 2560);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameToXrgb8888)->Unit(benchmark::kMicrosecond);

// The same widening, one pixel at a time through a function the compiler may not inline.
[[gnu::noinline]] uint32_t WidenOne(uint16_t c) { return Rgb565ToXrgb8888(c); }

void BM_ConvertFramePixelByPixel(benchmark::State& state) {
    const std::vector<uint16_t> frame = BenchFrame();
    std::vector<uint32_t> out(640 * 480);
    for (auto _ : state) {
        for (std::size_t i = 0; i < frame.size(); ++i) out[i] = WidenOne(frame[i]);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFramePixelByPixel)->Unit(benchmark::kMicrosecond);

void BM_ConvertFrameScaledWhole(benchmark::State& state) {
    const int32_t k = static_cast<int32_t>(state.range(0));
    const std::vector<uint16_t> frame = BenchFrame();
    std::vector<uint32_t> out(static_cast<std::size_t>(640 * k) * static_cast<std::size_t>(480 * k));
    for (auto _ : state) {
        ConvertFrameScaledWhole(reinterpret_cast<const uint8_t*>(frame.data()), 1280, k,
                                reinterpret_cast<uint8_t*>(out.data()), 640 * k * 4);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ConvertFrameScaledWhole)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
