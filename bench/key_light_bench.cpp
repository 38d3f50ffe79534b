// Lighting the search keys of the classic list pages and the pen of the handwriting pad, each
// against the same staging copies, blends and publications made directly (goal: within 2x).
#include <benchmark/benchmark.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Times lighting a letter key and handling a pen event through the pages' own functions, and
// beside each the bare drawing work to compare it with. Each benchmark builds its own LetterKeys
// before its loop, which creates the surfaces, sets the page globals and switches to the manual
// clock. The letter benchmarks swing between two keys, so a pass has one key to put out and one to
// light.
constexpr int kKey = 53, kLetters = 78;

// The list page's surfaces, two letter keys and the letters' 78 pictures in the key buffer.
struct LetterKeys {
    // g_malloc_point borrows this storage, so the destructor clears that pointer before the vector
    // is freed. Picture n starts at pixel n * 53 * 53.
    std::vector<uint32_t> pictures;
    LetterKeys() : pictures((size_t)kKey * kKey * kLetters) {
        plat_clock_set_manual(true);
        Create_Surface();
        for (void (*make)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_1st_ui_furface,
                                  Vexo_Create_Vga_Handwrite_Surface})
            make(0);
        // The forced top bit keeps alpha at 0x80 or more, so no picture is fully clear.
        for (size_t i = 0; i < pictures.size(); i++) pictures[i] = 0x80000000u | (uint32_t)(i * 2654435761u >> 8);
        g_malloc_point = pictures.data();
        for (int k = 0; k < 2; k++) {
            // The keys start at x 882 and 936; being 53 pixels wide, they leave a gap of one
            // pixel.
            VGA_Spare[k][0] = (short)(882 + 54 * k);
            VGA_Spare[k][1] = 286;
        }
        g_vga_navigation_flag = 2;
        g_current_search_type = 2;
        g_old_light_index = -1;
        g_item_range = 2;
        VEXO_CUR_PROC = nullptr;
        // Parks the pointer clear of both keys, which cover x 882 to 988 and y 286 to 338.
        g_cur_mousex = g_cur_mousey = 600;
    }
    ~LetterKeys() {
        g_malloc_point = nullptr;
        for (void (*destroy)(int) : {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_1st_ui_furface,
                                     Vexo_Create_Vga_Handwrite_Surface})
            destroy(1);
        close_bringup();
        plat_clock_set_manual(false);
    }
};
}  // namespace

static void BM_LetterKeyMove(benchmark::State& state) {
    LetterKeys keys;
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        Vexo_Show_Light_Ico(2, k);
    }
}
BENCHMARK(BM_LetterKeyMove)->Unit(benchmark::kMicrosecond);

// One put-out and one light made directly: two staging copies, two blends, two publications.
static void BM_LetterKeyMoveDirect(benchmark::State& state) {
    LetterKeys keys;
    int k = 0;
    for (auto _ : state) {
        k ^= 1;
        // With k = 1, key 0 is put out with picture 0 and key 1 lit with picture 53; with k = 0,
        // key 1 gets picture 1 and key 0 picture 52.
        const int picture[2] = {k ^ 1, k + 52};
        for (int step = 0; step < 2; step++) {
            const int key = step == 0 ? k ^ 1 : k;
            NEXUS_SurfaceHandle* staged =
                vga_stage_picture(keys.pictures.data() + (size_t)picture[step] * kKey * kKey, kKey, kKey, 0);
            const int x = VGA_Spare[key][0], y = VGA_Spare[key][1];
            list_draw::blend(staged, 0, 0, kKey, kKey, &g_surface_tbuf, x, y, &g_surface_tbuf, x, y, kKey, kKey);
            vga_publish_with_cursor(x, y, kKey, kKey);
        }
    }
}
BENCHMARK(BM_LetterKeyMoveDirect)->Unit(benchmark::kMicrosecond);

static void BM_PenEvent(benchmark::State& state) {
    LetterKeys keys;
    g_slide_flag = -1;
    mdata[0] = 9;
    int step = 0;
    for (auto _ : state) {
        // x runs from 950 to 971 and y from 450 to 456, repeating after eight events; consecutive
        // points always differ.
        g_cur_mousex = 950 + (step & 7) * 3;
        g_cur_mousey = 450 + (step & 3) * 2;
        step++;
        g_DataIndex = 0;
        Vexo_VGA_Proc_Handwrite_Mouse();
    }
}
BENCHMARK(BM_PenEvent)->Unit(benchmark::kMicrosecond);

static void BM_PadPublication(benchmark::State& state) {
    LetterKeys keys;
    // The pad is held as two corners, so width and height are their differences.
    for (auto _ : state) vga_publish_with_cursor(hand_x1, hand_y1, hand_x2 - hand_x1, hand_y2 - hand_y1);
}
BENCHMARK(BM_PadPublication)->Unit(benchmark::kMicrosecond);
