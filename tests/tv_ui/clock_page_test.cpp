// The TV clock page as a person sees it: the date and time boxes, the hints, and the field
// under edit highlighted. Its picture is written beside the test's build for a look.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "core/boot/platform_init.h"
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

TEST(ClockPage, ShowsTheTimeAndHighlightsTheFieldUnderEdit) {
    ManualClock manual;
    TestRoot root;
    std::filesystem::create_directories(root.host("/mnt/vod_tolm/font"));
    const std::string cmd = std::string(KVOD_MAKE_FONTS) + " " + root.host("/mnt/vod_tolm/font") + " fnt32chs.txt fnt48chs.txt";
    ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
    g_basic_setting.system_language = '0';
    Change_Message();
    Open_FNT();
    Create_Surface();
    song_restart = 0;
    // 2026-12-31 23:34 in the front panel's clock, read back as the system time.
    const unsigned char now[7] = {0x56, 0x34, 0x23, 0x31, 0x04, 0x12, 0x26};
    memcpy(RTC_TIME, now, 7);
    set_system_time();
    g_need_synchronous_rtc = 1;

    TVSetup_ShowRTCTime();
    Proc_SetupMenu(85);  // edit: the year is highlighted
    Proc_SetupMenu(72);  // and then the month
    auto px = [](int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; };
    EXPECT_EQ(SetupPageFlag, 84);
    EXPECT_EQ(px(90, 100), 0xFF0080C0u);   // the page
    EXPECT_EQ(px(289, 164), 0xFF0080C0u);  // the year back to plain
    EXPECT_EQ(px(361, 164), 0xFF000000u);  // the month highlighted
    EXPECT_EQ(px(90, 350), 0xFFFFFF00u);   // the help box of the edit
    const char* dir = getenv("KVOD_SNAPSHOT_DIR");
    const std::string png = std::string(dir != nullptr ? dir : ".") + "/clock_page.png";
    EXPECT_EQ(plat_png_write(png.c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);

    Proc_SetupMenu(64);
    SetupPageFlag = 0;
    Close_FNT();
    close_bringup();
}
