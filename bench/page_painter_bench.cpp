// The classic page painter on the main page without a flight (goal: under 16 ms, the icons and
// the base read again as after a skin change), a category page, and the copy of the TV display
// into the video rectangle (goal: under 8 ms). Pictures are plain raw files of the right sizes.
#include <benchmark/benchmark.h>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "platform/host/plat_clock.h"
#include "support/bringup.h"
#include "tv_ui/tv_osd.h"
#include "support/test_root.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Returns the raw bytes of one flat colour, four to a pixel, low byte first: 0xFF2060A0 is stored
// as A0 60 20 FF, and an 80 x 80 picture comes to 25 600 bytes.
std::string solid(int w, int h, uint32_t argb) {
    std::string bytes((size_t)w * h * 4, '\0');
    for (size_t i = 0; i < bytes.size(); i += 4)
        for (int b = 0; b < 4; b++) bytes[i + b] = (char)(argb >> (8 * b) & 0xFF);
    return bytes;
}

// Holds the machine's globals ready for one benchmark and puts them back afterwards. The root is a
// member, so it exists before the constructor writes pictures into it and goes only after the
// destructor's body has run.
struct ClassicPages {
    TestRoot root;
    ClassicPages() {
        const std::string dir = "/mnt/vod_tolm/vexo/img1/";
        for (const char* name : {"common01.png", "common021.png", "common03.png", "common041.png", "common05.png",
                                 "common06.png", "common07.png", "common08.png", "common09.png", "common10.png"})
            root.write(dir + "common/" + name, solid(80, 80, 0xFF2060A0u));
        root.write(dir + "common/base.png", solid(606, 225, 0xC0A04020u));
        root.write(dir + "rotation/aa1_00000.png", solid(535, 300, 0xFF406080u));
        plat_clock_set_manual(true);
        plat_clock_set_manual_yield(false);
        Create_Surface();
        // Entry i holds i + 1, so entry 0, the index set next, gives 1, the number in the img1
        // directory written above.
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_SetupData.VGA_BG = 0;
        // One function both makes and releases a surface: 0 here makes it, and 1 in the destructor
        // releases it. A function added to this list must be added to the destructor's too.
        for (void (*make)(int) :
             {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface,
              Vexo_Create_Vga_Common_Ico_Surface, Vexo_1st_ui_furface, Vexo_Create_Song_List_Surface,
              Vexo_Create_Show_Strings_Surface})
            make(0);
        g_basic_setting.VGA_BG_Video_flag = 0;
    }
    ~ClassicPages() {
        for (void (*destroy)(int) :
             {Vexo_Create_Mouse_Surface, Vexo_Create_Tmp_Vga_Surface, Vexo_Create_Vga_Rotation_Surface,
              Vexo_Create_Vga_Common_Ico_Surface, Vexo_1st_ui_furface, Vexo_Create_Song_List_Surface,
              Vexo_Create_Show_Strings_Surface})
            destroy(1);
        close_bringup();
        // Both clock settings are global and would otherwise carry over into the next benchmark.
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};
// Does nothing; it only gives VEXO_ESC_PROC a value other than null for the category page.
void empty_entry(int) {}
}  // namespace

static void BM_ShowVgaMainPageNoFlight(benchmark::State& state) {
    ClassicPages pages;
    VEXO_ESC_PROC = nullptr;
    for (auto _ : state) {
        // Cleared inside the loop because the goal counts reading the icons and the base again;
        // cleared once before it, only the first iteration would be sure to start that way.
        g_first_show_vga_flag = 0;
        Show_VGA(1);
    }
}
BENCHMARK(BM_ShowVgaMainPageNoFlight)->Unit(benchmark::kMillisecond);

static void BM_ShowVgaCategoryPage(benchmark::State& state) {
    ClassicPages pages;
    VEXO_ESC_PROC = empty_entry;
    for (auto _ : state) Show_VGA(2);
}
BENCHMARK(BM_ShowVgaCategoryPage)->Unit(benchmark::kMillisecond);

static void BM_DispTvVga(benchmark::State& state) {
    ClassicPages pages;
    g_pip_status = 0;
    for (auto _ : state) {
        // Raised before each copy, so that an iteration does not depend on what the previous call
        // left in the flag.
        g_TVtoVGA_Fresh = 1;
        Disp_tv_vga();
    }
}
BENCHMARK(BM_DispTvVga)->Unit(benchmark::kMillisecond);
