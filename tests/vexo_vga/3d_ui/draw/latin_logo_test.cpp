// Latin-script text on the touch screen and the logo: the still frame and the animation's
// timing on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "draw_fixture.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "support/font_files.h"
#include "tv_ui/osd_font_layout.h"

namespace {
// A Latin cell of the given byte everywhere and the advance width in the last byte of row 0.
std::string latin_cell(uint32_t size, uint8_t value, uint8_t width) {
    std::string cell = solid_cell((int)osd_font::latin_cell_width(size), (int)size, value);
    cell[osd_font::latin_width_byte(size)] = (char)width;
    return cell;
}
void latin_fonts(const TestRoot& root) {
    for (uint32_t size : {32u, 48u})
        write_font(root, size == 32 ? "/mnt/vod_tolm/font/fnt32latin.txt" : "/mnt/vod_tolm/font/fnt48latin.txt",
                   256 * osd_font::half_cell(size),
                   {{osd_font::latin_offset(size, 'A'), latin_cell(size, 64, 4)},
                    {osd_font::latin_offset(size, 'B'), latin_cell(size, 0xC0, 4)},
                    {osd_font::latin_offset(size, ' '), latin_cell(size, 0x7F, 16)}});
}

void page_a(int) {}
void page_b(int) {}
}  // namespace

TEST_F(Draw3th, LatinPixelsSpacesAndClipping) {
    latin_fonts(root);
    NEXUS_SurfaceHandle t = make(40, 60);
    Show_Latin_Str_VGA(0, 0, 0xFFFFFFFF, 0xFF0000FF, "A B", 0, t);
    EXPECT_EQ(word(t, 0, 1), 0xFF7F7FFDu);   // body 64: white and blue mixed
    EXPECT_EQ(word(t, 3, 31), 0xFF7F7FFDu);
    EXPECT_EQ(word(t, 4, 1), 0u);            // past the advance
    EXPECT_EQ(word(t, 11, 1), 0u);           // the space: 8, whatever its cell says
    EXPECT_EQ(word(t, 12, 1), 0x800000FFu);  // edge 64 on an empty pixel
    EXPECT_EQ(word(t, 0, 32), 0u);
    Show_Latin_Str_VGA(0, 0, 0xFFFFFFFF, 0xFF0000FF, " A", 1, t);  // 48-pixel font: space 12
    EXPECT_EQ(word(t, 12, 40), 0xFF7F7FFDu);
    EXPECT_EQ(word(t, 11, 40), 0u);
    // Glyphs past the right and bottom edges are cut, not wrapped onto the next row.
    NEXUS_Surface_Destroy(t);
    t = make(10, 20);
    Show_Latin_Str_VGA(8, 10, 0xFFFFFFFF, 0xFF0000FF, "AAAA", 0, t);
    EXPECT_EQ(word(t, 9, 19), 0xFF7F7FFDu);
    EXPECT_EQ(word(t, 0, 11), 0u);
    NEXUS_Surface_Destroy(t);
}

TEST_F(Draw3th, ForeignTextDrawsOnlyInTheLatinUi) {
    latin_fonts(root);
    NEXUS_SurfaceHandle t = make(64, 48);
    struct Case {
        char language, f_mode;
        int width;
    } cases[] = {{'0', 0, 32}, {'0', 1, 48}, {'2', 0, 32}, {'4', 0, 0}};
    for (const Case& c : cases) {
        g_SetupData.Language = c.language;
        EXPECT_EQ(Foreign_str_to_buf(0, 0xFFFFFFFF, 0xFF0000FF, "AB", c.f_mode, t), c.width) << c.language;
        EXPECT_EQ(word(t, 0, 1), 0u) << c.language;
    }
    g_SetupData.Language = '3';
    Foreign_str_to_buf(0, 0xFFFFFFFF, 0xFF0000FF, "AB", 0, t);
    EXPECT_EQ(word(t, 0, 1), 0xFF7F7FFDu);
    NEXUS_Surface_Destroy(t);
}

namespace {
class Logo : public Draw3th {
protected:
    void SetUp() override {
        Draw3th::SetUp();
        std::string frames;
        for (uint32_t n = 0; n < 70; n++) frames += solid_picture(256, 50, 0xFF000000u | (n + 1));
        root.write("/mnt/vod_tolm/vexo/LOGO.pcx", frames);
        vga_logo_animation_reset();
        plat_clock_set_manual(true);
        VEXO_CUR_INIT_PROC = page_a;
    }
    void TearDown() override {
        vga_logo_animation_reset();
        plat_clock_set_manual(false);
        VEXO_CUR_INIT_PROC = nullptr;
        Draw3th::TearDown();
    }
    // Frame number on the back buffer and the screen (-1 when they differ), after a step.
    static int step(int advance_ms) {
        plat_clock_advance_us((uint64_t)advance_ms * 1000);
        VGA_DrawLogoAnimation();
        uint32_t back = word(g_surface_tbuf, 20, 20), shown = word(g_surface_VGA, 20, 20);
        return back == shown ? (int)(back & 0xFF) - 1 : -1;
    }
};
}  // namespace

TEST_F(Logo, StillFrameGoesIntoThePageBackground) {
    Show_Logo_impl(__FILE_NAME__, __LINE__, __func__);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 10, 10), 0xFF00001Eu);  // frame 29
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 265, 59), 0xFF00001Eu);
    EXPECT_EQ(word(g_tmp_tbuf.surface[0], 266, 20), 0u);
    std::filesystem::remove(root.host("/mnt/vod_tolm/vexo/LOGO.pcx"));
    testing::internal::CaptureStderr();
    Show_Logo_impl("page.cpp", 7, "open_page");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("open [/mnt/vod_tolm/vexo/LOGO.pcx] fail"), std::string::npos) << log;
    EXPECT_NE(log.find("page.cpp 7 : open_page"), std::string::npos) << log;
}

TEST_F(Logo, HoldsTheStillFrameThenPlaysSeventyFrames) {
    EXPECT_EQ(step(1), 29);
    // Nothing is due for ten seconds: no file is opened and nothing is drawn.
    const unsigned opens = plat_fs_open_count();
    plat_graphics2d_record(true);
    for (int i = 0; i < 99; i++) step(100);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    EXPECT_EQ(plat_fs_open_count(), opens);
    EXPECT_EQ(step(200), 0);
    for (int n = 1; n <= 4; n++) EXPECT_EQ(step(34), n);
    // A page change shows the frame of that moment at once and does not advance.
    VEXO_CUR_INIT_PROC = page_b;
    EXPECT_EQ(step(0), 5);
    EXPECT_EQ(step(34), 5);
    for (int n = 6; n <= 69; n++) ASSERT_EQ(step(34), n);
    EXPECT_EQ(step(34), 29);
    // At rest a page change shows the still frame and holds it another ten seconds.
    EXPECT_EQ(step(5000), 29);
    VEXO_CUR_INIT_PROC = page_a;
    EXPECT_EQ(step(0), 29);
    plat_graphics2d_record(true);
    step(9000);
    EXPECT_TRUE(plat_graphics2d_records().empty());
    EXPECT_EQ(step(7000), 0);
}
