// The marquee thread running on the manual clock over a quiet machine, with strip fonts whose
// cells say which font drew them: every GBK and ASCII cell body level 1, every Korean cell
// body level 127.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/settings/side_settings.h"
#include "support/font_files.h"
#include "support/manual_clock.h"
#include "support/wait_real.h"
#include "tv_ui/osd/banner_rig.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "vexo_vga/3d_ui/vga_3th.h"

constexpr uint8_t CHS_LEVEL = 1, KOR_LEVEL = 127;

// The cells of every character of the texts, in the GBK layout.
inline std::vector<std::pair<uint64_t, std::string>> gbk_cells(const std::vector<std::string>& texts) {
    using namespace osd_font;
    std::vector<std::pair<uint64_t, std::string>> cells;
    for (unsigned c = 0x21; c < 0x7F; c++) cells.push_back({half_offset(32, (uint8_t)c), solid_cell(16, 32, CHS_LEVEL)});
    for (const std::string& t : texts)
        for (size_t i = 0; i + 1 < t.size(); i++)
            if ((uint8_t)t[i] >= 0x80) {
                const unsigned code = (uint8_t)t[i] << 8 | (uint8_t)t[i + 1];
                cells.push_back({full_offset(GBK_LAYOUT, 32, code), solid_cell(32, 32, CHS_LEVEL)});
                i++;
            }
    return cells;
}

class MarqueeRig : public BannerRig {
protected:
    void SetUp() override {
        BannerRig::SetUp();
        using namespace osd_font;
        write_font(root, "/mnt/vod_tolm/font/fnt32chs.txt", file_size(GBK_LAYOUT, 32),
                   gbk_cells({msg[15], msg[19], msg[20], "微信"}));
        write_font(root, "/mnt/vod_tolm/font/fnt32kor.txt", file_size(KOREAN_LAYOUT, 32),
                   {{full_offset(KOREAN_LAYOUT, 32, 0xB0A1), solid_cell(32, 32, KOR_LEVEL)}});
        g_SetupData.VGA_ShowMsg = '1';
        g_Marquee_point = 1;
        g_current_play_string[0] = g_next_play_string[0] = 0;
        if (start_thread) start();
    }
    void TearDown() override {
        EXPECT_TRUE(marquee_thread_stop(5000));
        EXPECT_EQ(g_nextsong_addr.load(), nullptr);
        g_Marquee_exit = 0;
        g_Marquee_Flag = 0;
        g_Marquee_Mode = 0;
        g_Marquee_point = 1;
        g_nextsong_length = g_message_length = g_handwrite_length = 0;
        g_current_play_string[0] = g_next_play_string[0] = 0;
        g_HWMsg_Input[0] = 0;
        BannerRig::TearDown();
    }
    void start() {
        ASSERT_EQ(Marquee_thread_create(), 0);
        ASSERT_TRUE(wait_real([] { return g_Marquee_Flag == 0 && g_nextsong_addr != nullptr; }, 10000));
    }
public:
    // The band's steps since recording began: blits into the TV surface.
    static std::vector<PlatG2dRecord> steps() {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.output == g_surface_TV) out.push_back(r);
        return out;
    }

protected:
    // The 1-pixel clear of the band's first column ends every pass.
    static bool pass_ended(int passes = 1) {
        int n = 0;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::fill && r.output == g_surface_TV && r.output_rect.x == 170 &&
                r.output_rect.width == 1)
                n++;
        return n >= passes;
    }
    static void run(char mode) {
        g_Marquee_Mode = mode;
        Start_Marquee();
    }
    static uint32_t strip_pixel(int x, int y) { return static_cast<uint32_t*>(g_nextsong_addr.load())[y * 1856 + x]; }
    static void song(int i, const char* name, char lang = '1') { entry(i, "00000001", name, 'M', lang); }

    bool start_thread = true;
    ManualClock clock;
};
