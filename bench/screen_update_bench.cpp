// Publishing the touch screen's back buffer with the cursor, against memcpy of the same bytes.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "core/boot/platform_init.h"
#include "support/bringup.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kW = 1280, kH = 720;

// The machine's screen surfaces and a cursor of every alpha level (no file: made here).
struct Screen {
    Screen() {
        Create_Surface();
        Vexo_Create_Mouse_Surface(0);
        auto* cursor = static_cast<uint32_t*>(g_mouse_mem.buffer);
        // The shift keeps only the low eight bits of i * 4, so alpha runs 0, 4, ... 252 and starts
        // again every 64 pixels, two rows of the cursor; pixel 64 gives 256, which shifts out to
        // 0.
        for (int i = 0; i < 32 * 32; i++) cursor[i] = (uint32_t)(i * 4) << 24 | 0x00FF8040u;
        for (int i = 0; i < kW * kH; i++) static_cast<uint32_t*>(g_tbuf)[i] = 0xFF000000u | (uint32_t)i;
        // This point lies inside the 200x60 rectangle published below (x 560 to 759, y 290 to
        // 349), so the small update meets the cursor too.
        g_cur_mousex = 600;
        g_cur_mousey = 300;
    }
    ~Screen() {
        Vexo_Create_Mouse_Surface(1);
        close_bringup();
    }
};
}  // namespace

static void BM_MemcpyFullScreen(benchmark::State& state) {
    std::vector<uint32_t> a(kW * kH, 1), b(kW * kH, 2);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), (size_t)kW * kH * 4);
        // Makes the compiler assume b is read, so the copy cannot be dropped as a dead store.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFullScreen)->Unit(benchmark::kMicrosecond);

static void BM_UpdateDispFullScreen(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) update_disp(0, 0, kW, kH);
}
BENCHMARK(BM_UpdateDispFullScreen)->Unit(benchmark::kMicrosecond);

static void BM_UpdateDisp200x60(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) update_disp(560, 290, 200, 60);
}
BENCHMARK(BM_UpdateDisp200x60)->Unit(benchmark::kMicrosecond);

static void BM_ShowMouse(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        // The old position has to be saved before x changes. Swapping between 600 and 610 makes
        // every iteration a real move, by less than the cursor's 32-pixel width.
        g_old_cur_mousex = g_cur_mousex;
        g_cur_mousex = g_cur_mousex == 600 ? 610 : 600;
        Vexo_show_mouse();
    }
}
BENCHMARK(BM_ShowMouse)->Unit(benchmark::kMicrosecond);
