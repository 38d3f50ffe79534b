/*
 * Paints pages with Show_VGA from a generated skin and checks single pixels, global flags and the
 * time spent on a manual clock. SetUp puts the globals into the state of a list page with a
 * keypad, and a test changes the few it is about before it calls Show_VGA with a page index. The
 * finished page is read from g_tmp_tbuf slot 0 and its unpainted base from slot 4, so a difference
 * between them is what the painter added. The surfaces hold solid colours, and a colour therefore
 * tells which picture was drawn.
 */
#include <cstring>
#include <string>

#include "core/setup.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/preview_player_stub.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Does nothing: it only makes VEXO_ESC_PROC non-null, while the main page test clears that pointer
// first.
void entry(int) {}

// Joins count solid pictures into one file body; picture i has the colour first + i, so one pixel
// identifies it. With first 0xFF100000, picture 11 is 0xFF10000B.
std::string pictures(int w, int h, int count, uint32_t first) {
    std::string bytes;
    for (int i = 0; i < count; i++) bytes += solid_picture(w, h, first + (uint32_t)i);
    return bytes;
}

// The generated classic skin with every surface set, a list page's state and hand-made keys.
class PagePainter : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        use_generated_skin();
        root.write("/mnt/vod_tolm/vexo/img1/data/num.dat", pictures(87, 56, 30, 0xFF100000u));
        make_page_surfaces();
        // One colour per tab: tab 4 becomes 0xFF00AA04, which the tab test looks for.
        for (int i = 0; i < 10; i++) fill(g_others_nav_light[i].surface, 0xFF00AA00u + (uint32_t)i);
        for (int p = 0; p < 10; p++) {
            // Four keys to a row, 90 apart and 60 down, so the 87 by 56 pictures do not overlap.
            // Position 9 lands at 880 + 90 = 970 and 300 + 120 = 420.
            VGA_Number[p][0] = (short)(880 + 90 * (p % 4));
            VGA_Number[p][1] = (short)(300 + 60 * (p / 4));
        }
        VEXO_ESC_PROC = entry;
        g_vga_picture_index = 2;
        g_vga_navigation_flag = 4;
        // All ten bits set: no digit is grey until a test clears a bit.
        g_number_mask_bit = 0x3FF;
        g_current_search_type = 0;
        g_VGA_Current_Language = 0;
        g_needed_show_playered = g_need_show_cancell = g_search_singer_flag = 0;
        g_entry_or_leave_main_flag = 0;
        g_VGA_Current_tips = nullptr;
        g_vga_preview_flag = 0;
        g_basic_setting.VGA_BG_Video_flag = 0;
        plat_clock_set_manual(true);
    }
    void TearDown() override {
        plat_clock_set_manual(false);
        // The key pictures stay allocated after Show_VGA returns; the pointer is cleared after the
        // free so that the next test starts without them.
        if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
        g_malloc_point = nullptr;
        VEXO_ESC_PROC = nullptr;
        g_vga_preview_flag = 0;
        TouchScreen::TearDown();
    }
    static uint32_t page(int x, int y) { return word(g_tmp_tbuf.mem[0], x, y); }
    static uint32_t plain(int x, int y) { return word(g_tmp_tbuf.mem[4], x, y); }
};

TEST_F(PagePainter, AListPageHasItsVideoHoleItsWindowAndAFreshState) {
    // Leftovers of an earlier search, set so that the zeros checked below can only come from
    // Show_VGA.
    g_search_singer_flag = 1;
    g_words_count = '2';
    EXPECT_EQ(Show_VGA(3), 0);
    EXPECT_EQ(page(904, 27) >> 24, 0u);
    EXPECT_EQ(page(904 + 338, 27 + 167) >> 24, 0u);
    // One pixel left of the hole keeps the base's alpha, which fixes the left edge at exactly x =
    // 904.
    EXPECT_EQ(page(903, 27) >> 24, plain(903, 27) >> 24);
    EXPECT_EQ(g_pip_status, 1);
    EXPECT_EQ(g_first_show_song_list_effect_flag, 1);
    EXPECT_EQ(g_vga_picture_index, 3);
    EXPECT_EQ(g_control_msg, 2);
    EXPECT_EQ(g_search_singer_flag, 0);
    EXPECT_EQ(g_words_count, 0);
    EXPECT_EQ(back()[100 * 1280 + 100], page(100, 100));
}

TEST_F(PagePainter, OnlyATitleOfOneToElevenBytesIsDrawn) {
    struct Case {
        const char* title;
        bool drawn;
    } cases[] = {{"ABCDEFGHIJK", true}, {"ABCDEFGHIJKL", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Refilled for each case, otherwise the title drawn by the first case would still count as
        // drawn in the next.
        fill(g_show_strings.surface[1], 0x12345678u);
        std::string title = c.title;
        g_VGA_Current_tips = title.data();
        Show_VGA(2);
        // A drawn title takes the page under it as its background first.
        EXPECT_EQ(word(g_show_strings.surface[1], 0, 0) != 0x12345678u, c.drawn);
    }
}

TEST_F(PagePainter, DigitKeysGreyByTheirBitAndTheLastKeyIsTheZero) {
    struct Case {
        int mask, position;
        uint32_t want;  // the picture drawn there
    } cases[] = {
        {0x3FF, 0, 0xFF100001u}, {0x3FF, 9, 0xFF100000u},  // digits 1 and 0, normal
        {0x3FE, 9, 0xFF10000Au}, {0x3FE, 0, 0xFF100001u},  // bit 0 greys only the 0
        {0x3FD, 0, 0xFF10000Bu},                           // bit 1 greys the 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " at " << c.position);
        g_number_mask_bit = c.mask;
        Show_VGA(3);
        // Samples two pixels inside the key, for example (972, 422) for position 9. A grey digit d
        // is picture d + 10.
        EXPECT_EQ(page(VGA_Number[c.position][0] + 2, VGA_Number[c.position][1] + 2), c.want);
        EXPECT_NE(g_malloc_point, nullptr);
    }
    // The loop left g_malloc_point set, so the null below shows that this call dropped the
    // pictures itself.
    g_vga_navigation_flag = 0;  // handwriting keeps no key pictures
    Show_VGA(3);
    EXPECT_EQ(g_malloc_point, nullptr);
}

TEST_F(PagePainter, TheKoreanKeypadLightsNoTabOthersLightTheirs) {
    // Entry 4 belongs to g_vga_navigation_flag, which SetUp left at 4.
    const short* tab = VGA_Navigation_Light[4];
    Show_VGA(3);
    EXPECT_EQ(page(tab[0] + 5, tab[1] + 5), 0xFF00AA04u);
    g_current_search_type = 3;
    g_VGA_Current_Language = '6';
    root.write("/mnt/vod_tolm/vexo/img1/k.pcx", solid_picture(382, 50, 0xFF0000CCu));
    Show_VGA(3);
    EXPECT_EQ(page(tab[0] + 5, tab[1] + 5), 0xFF0000CCu);  // the Korean strip over the tabs
}

TEST_F(PagePainter, TheMainPageShowsItsBaseAtOnceFirstAndFliesLater) {
    VEXO_ESC_PROC = nullptr;
    g_first_show_vga_flag = 0;
    uint64_t t = plat_clock_ms();
    EXPECT_EQ(Show_VGA(1), 0);
    EXPECT_LT(plat_clock_ms() - t, 50u);  // no flight
    EXPECT_EQ(g_first_show_vga_flag, 1);
    t = plat_clock_ms();
    Show_VGA(1);
    EXPECT_GE(plat_clock_ms() - t, 590u);  // twenty paced frames
    EXPECT_LT(plat_clock_ms() - t, 640u);
    // The flag works once: the call that flies the pictures out puts it back to 0, as the last
    // check demands.
    g_entry_or_leave_main_flag = 2;       // leaving it flies the pictures out
    VEXO_ESC_PROC = entry;
    t = plat_clock_ms();
    Show_VGA(2);
    EXPECT_GE(plat_clock_ms() - t, 590u);
    EXPECT_LT(plat_clock_ms() - t, 640u);
    EXPECT_EQ(g_entry_or_leave_main_flag, 0);
}

TEST_F(PagePainter, AnUnknownIndexReturnsAndLetsTheStripGoOn) {
    // The index is refused, yet g_control_msg still has to reach 2 as it does after a painted
    // page.
    EXPECT_EQ(Show_VGA(7), -1);
    EXPECT_EQ(g_control_msg, 2);
}

TEST_F(PagePainter, EnteringAListPageStopsTheBackgroundVideo) {
    PreviewPlayer player(3);
    // The main page counts as the one being left, with both video flags up; Show_VGA has to bring
    // both down before the list page stands.
    g_vga_picture_index = 1;
    g_vga_preview_flag = 3;
    g_BG_play_flag = 3;
    Show_VGA(3);
    EXPECT_EQ(g_vga_preview_flag, 0);
    EXPECT_EQ(g_BG_play_flag, 0);
    EXPECT_EQ(page(904, 27) >> 24, 0u);
    EXPECT_EQ(page(10, 200) >> 24, 255u);  // the list page is opaque
}
}  // namespace
