// Setup pages as a person sees them, drawn with generated fonts: the clock page with the field
// under edit highlighted, and a flash update's title and percentage. Their pictures are written
// to KVOD_SNAPSHOT_DIR (or the working directory) for a look.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/boot/platform_init.h"
#include "core/boot/vexo_flash.h"
#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "platform/display/plat_png.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
// Fonts generated into a fresh root, the Chinese UI's texts, and the TV surfaces.
class SetupPages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt32chs.txt fnt48chs.txt"));
        g_basic_setting.system_language = '0';
        Change_Message();
        Open_FNT();
        Create_Surface();
    }
    void TearDown() override {
        Close_FNT();
        close_bringup();
    }
    static uint32_t px(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    static void snapshot(const char* name) {
        const char* dir = getenv("KVOD_SNAPSHOT_DIR");
        const std::string png = std::string(dir != nullptr ? dir : ".") + "/" + name;
        EXPECT_EQ(plat_png_write(png.c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
    }

    ManualClock manual;
    TestRoot root;
};
}  // namespace

TEST_F(SetupPages, TheClockPageShowsTheTimeAndHighlightsTheFieldUnderEdit) {
    song_restart = 0;
    // 2026-12-31 23:34 in the front panel's clock, read back as the system time.
    const unsigned char now[7] = {0x56, 0x34, 0x23, 0x31, 0x04, 0x12, 0x26};
    memcpy(RTC_TIME, now, 7);
    set_system_time();
    g_need_synchronous_rtc = 1;

    TVSetup_ShowRTCTime();
    Proc_SetupMenu(85);  // edit: the year is highlighted
    Proc_SetupMenu(72);  // and then the month
    EXPECT_EQ(SetupPageFlag, 84);
    EXPECT_EQ(px(90, 100), 0xFF0080C0u);   // the page
    EXPECT_EQ(px(289, 164), 0xFF0080C0u);  // the year back to plain
    EXPECT_EQ(px(361, 164), 0xFF000000u);  // the month highlighted
    EXPECT_EQ(px(90, 350), 0xFFFFFF00u);   // the help box of the edit
    snapshot("clock_page.png");
    Proc_SetupMenu(64);
    SetupPageFlag = 0;
}

TEST_F(SetupPages, AFlashUpdateShowsItsTitleAndEndsAtAHundredPercent) {
    MTBox(80, 75, 640, 415, 0xFF0080C0);
    root.write("/tmp/kernel.bin", std::string(8192, 'k'));
    char name[] = "/tmp/kernel.bin";
    EXPECT_EQ(Flash_kernel_update(name), 0);
    EXPECT_EQ(px(323, 226), 0xFF0080C0u);  // the percentage's box, "100%" being four characters
    snapshot("flash_update.png");
}
