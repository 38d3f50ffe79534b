// The marquee's strip renderer and the WeChat pairing picture built with it.
#include <fstream>

#include "platform/display/plat_png.h"
#include "tv_ui/font_fixture.h"
#include "tv_ui/osd/banner_rig.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/text_convert.h"

namespace {
using namespace osd_font;
// At the top level 0x7F each channel is (255 * 127) >> 7 = 253, or 0xFD, so a full body pixel
// stops just short of pure white.
constexpr uint32_t WHITE_BODY = 0xFFFDFDFD;  // level 0x7F, white on black
constexpr uint32_t PICTURE_PIXEL = 0xFF102030;

struct Wechat : BannerRig {
    NEXUS_SurfaceHandle strip = nullptr;
    void SetUp() override {
        BannerRig::SetUp();
        write_font(root, "/mnt/vod_tolm/font/fnt32chs.txt", file_size(GBK_LAYOUT, 32),
                   {{half_offset(32, 'A'), solid_cell(16, 32, 0x7F)},
                    {half_offset(32, '1'), solid_cell(16, 32, 0x7F)},
                    {full_offset(GBK_LAYOUT, 32, 0xB0A1), solid_cell(32, 32, 0x40)}});
        // The strip is one text row: 32 pixels high and 96 wide, which makes six half cells of 16
        // pixels. The tests' x positions are 16 times the cell number plus an offset into the
        // glyph.
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = 96;
        cs.height = 32;
        strip = NEXUS_Surface_Create(&cs);
    }
    void TearDown() override {
        NEXUS_Surface_Destroy(strip);
        BannerRig::TearDown();
    }
    // Indexes the strip's memory with a row length of 96 pixels, so it must follow the width set
    // in SetUp. Nothing checks x: 96 or more would read from the next row.
    uint32_t at(int x, int y) {
        NEXUS_SurfaceMemory mem;
        NEXUS_Surface_GetMemory(strip, &mem);
        return static_cast<uint32_t*>(mem.buffer)[y * 96 + x];
    }
    // Despite its extension the file is raw pixels without a header: 88 x 135 of four bytes, 47520
    // in all.
    void picture_file() { root.write("/mnt/vod_tolm/vexo/wp.pcx", std::string(88 * 135 * 4, '\0')); }
    static bool blitted_to_tv() {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_TV) return true;
        return false;
    }
};
}  // namespace

TEST_F(Wechat, StripRendererWalksCellsAndLeavesOutWhatDoesNotFit) {
    // The cells are 'A' in 0, the GBK character in 1 and 2, the space in 3, 'B' in 4 and a lone
    // lead byte in 5.
    Fill_Marquee_Message(0, 0xFFFFFFFF, 0xFF000000, "A\xB0\xA1 B\xC0", strip);
    EXPECT_EQ(at(5, 5), WHITE_BODY);                  // 'A', cell 0
    // Level 0x40 gives (255 * 64) >> 7 = 127, or 0x7F, in each channel.
    EXPECT_EQ(at(16 + 20, 5), 0xFF000000u | 0x7F7F7Fu);  // the GBK cell, level 0x40
    EXPECT_EQ(at(48 + 5, 5), 0u);                     // the space: a cell of nothing
    EXPECT_EQ(at(64 + 5, 5), 0u);                     // 'B' has no glyph in the font
    // From cell 5 a double-width character would pass the strip's 96 pixels: left out.
    Fill_Marquee_Message(5, 0xFFFFFFFF, 0xFF000000, "\xB0\xA1", strip);
    EXPECT_EQ(at(85, 5), 0u);
    // Cell 5 starts at pixel 80. A single-byte character ends exactly at 96 and fits, while the
    // double-width one would have ended at 112.
    Fill_Marquee_Message(5, 0xFFFFFFFF, 0xFF000000, "A", strip);
    EXPECT_EQ(at(85, 5), WHITE_BODY);
}

// In the traditional UIs a GBK code with a BIG5 equivalent takes the traditional glyph.
TEST_F(Wechat, StripRendererTakesTraditionalGlyphsInTheTraditionalUis) {
    std::string index(CODE_INDEX_BYTES, '\0');
    // The index holds two bytes per code, counted from 0x8000: B0A1 is entry 0x30A1, at byte
    // 24898. Both bytes are A4, naming the BIG5 code A4A4 that the font below has a cell for.
    index[(0xB0A1 - 0x8000) * 2] = '\xA4';
    index[(0xB0A1 - 0x8000) * 2 + 1] = '\xA4';
    root.write("/mnt/vod_tolm/font/gbkbig5.ind", index);
    write_font(root, "/mnt/vod_tolm/font/fnt32cht.txt", big5_file_size(32),
               {{big5_offset(32, big5_serial(0xA4, 0xA4), false), solid_cell(32, 32, 0x7F)}});
    Open_FNT();
    OpenGBKToBIG5Index();
    // The two fonts hold the character at different levels, so the pixel tells which file the
    // glyph came from: 0x40 for GBK, 0x7F for BIG5.
    for (char l : {'0', '2'}) {
        g_SetupData.Language = l;
        Fill_Marquee_Message(0, 0xFFFFFFFF, 0xFF000000, "\xB0\xA1", strip);
        EXPECT_EQ(at(10, 5), l == '2' ? WHITE_BODY : 0xFF000000u | 0x7F7F7Fu) << l;
    }
    Close_FNT();
    NEXUS_Memory_Free(g_GBKToBIG5Index);
    // The index is a global that outlives the test, so the freed pointer must not stay in it.
    g_GBKToBIG5Index = nullptr;
}

TEST_F(Wechat, PictureOnlyWithTheSettingAndAFreshId) {
    picture_file();
    // `built` means that the engine recorded any operation at all, `copied` that one of them was a
    // blit to the TV surface. An empty or timed-out id therefore still gives records, but no such
    // blit.
    struct Case {
        unsigned char setting;
        const char* id;
        bool timed_out, copied, built;
    } cases[] = {
        {1, "1111", false, false, false},
        {2, "", false, false, true},  // built, not copied
        {2, "1111", true, false, true},
        {2, "1111", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + std::to_string(c.setting));
        g_basic_setting.wechat = c.setting;
        snprintf(g_wechat_bind_id, sizeof g_wechat_bind_id, "%s", c.id);
        g_wechat_id_time_out = c.timed_out;
        plat_graphics2d_record(true);
        MTShow_Wechat();
        EXPECT_EQ(blitted_to_tv(), c.copied);
        EXPECT_EQ(!plat_graphics2d_records().empty(), c.built);
    }
    clear_tv_wechat_icon();
    // Clearing wipes the picture's whole rectangle, 88 x 135 at (50, 65), to transparent zero.
    EXPECT_TRUE(has_fill(fills(), {50, 65, 88, 135, 0}));
}

// The id is written white into the picture's dark field, scaled to 50 x 20 at (19, 108).
TEST_F(Wechat, IdIsWrittenIntoThePicture) {
    std::string pixels;
    for (int i = 0; i < 88 * 135; i++) pixels.append(reinterpret_cast<const char*>(&PICTURE_PIXEL), 4);
    root.write("/mnt/vod_tolm/vexo/wp.pcx", pixels);
    g_basic_setting.wechat = 2;
    snprintf(g_wechat_bind_id, sizeof g_wechat_bind_id, "%s", "1111");
    MTShow_Wechat();
    EXPECT_EQ(tv(50 + 5, 65 + 5), PICTURE_PIXEL);
    EXPECT_EQ(tv(50 + 19 + 3, 65 + 108 + 10), WHITE_BODY);  // inside the first '1'
    // Screen column 114 still lies inside the id's 50-pixel box, columns 69 to 118, so the empty
    // part of the strip must let the picture show through.
    EXPECT_EQ(tv(50 + 19 + 45, 65 + 108 + 10), PICTURE_PIXEL);  // past the id's four cells
    if (const char* dir = getenv("KVOD_SNAPSHOT_DIR"))
        plat_png_write((std::string(dir) + "/wechat.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480);
}
