// The now-playing strip: its line for each play-list state, and its thread's scrolling,
// hand-over, holds, repeats and stop; the Wi-Fi watch that runs on it.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "core/drives/drives.h"
#include "core/vexo_main.h"
#include "platform/host/plat_clock.h"
#include "strings/vexo_all_strings.h"
#include "support/manual_clock.h"
#include "support/wait_real.h"
#include "text_fixture.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/strip_text.h"
#include "vexo_vga/frame/touch_fixture.h"

namespace {
constexpr uint32_t GREEN_BODY = 0xFF00FC00;  // full coverage of 0xFF00FE00 over black
const int HEAD = (int)strlen("Tarvenu Karaoke Machine  now playing: ");

void set_song(char* s, char kind, const char* name) {
    memset(s, ' ', PLAY_STRING_BYTES - 1);
    s[0] = kind;
    memcpy(s + 1, name, strlen(name));
    s[PLAY_STRING_BYTES - 1] = '\0';
}

// Waits (real time) for a condition the strip thread brings about.
template <class F>
bool eventually(F f, int ms = 20000) {
    for (int i = 0; i < ms; i++) {
        if (f()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return f();
}

// English texts; the simplified font draws every printable ASCII letter at full coverage, the
// Korean one at a lower level, so each name shows which font drew it.
class Strip : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        {
            PlayListLock lock(0);  // the line follows the ring: start with nothing ordered
            g_cur_point = g_save_point = 0;
            OrderSongCount = 0;
        }
        touch_fonts::Cells gbk, kor;
        for (unsigned c = 0x21; c < 0x7F; c++) {
            gbk.push_back({c, 0x7F});
            kor.push_back({c, 0x50});
        }
        touch_fonts::fixed(root, "fnt32chs.txt", 32, osd_font::GBK_LAYOUT, gbk);
        touch_fonts::fixed(root, "fnt32kor.txt", 32, osd_font::KOREAN_LAYOUT, kor);
        g_SetupData.Language = '2';
        g_SetupData.VGA_ShowMsg = '1';
        Change_Message();
        Vexo_Create_Mouse_Surface(0);
        Vexo_Create_Tmp_Vga_Surface(0);
        Vexo_Create_Vga_Common_Ico_Surface(0);
        set_song(g_current_play_string, 0, "");
        set_song(g_next_play_string, 0, "");
        g_hw_msg_show_count = 5;
        g_vga_scoll_x = g_vga_scoll_x_start = 900;  // as before any area was taken
    }
    void TearDown() override {
        EXPECT_TRUE(vga_strip_stop(5000));
        g_vga_msg_start_flag = 0;
        g_need_update_vga_msg = 0;
        g_control_msg = 0;
        TouchScreen::TearDown();
    }
    static uint32_t line(int x, int y = 16) { return word(g_vga_msg_scoll[1].mem, x, y); }

    // The strip running in area 0 with the current strings.
    void start() {
        g_chang_msg_index = 0;
        g_msg_back_index = 0;
        g_need_chang_msg = 1;
        g_need_update_vga_msg = 1;
        g_vga_msg_start_flag = 1;
        ASSERT_EQ(vexo_create_thread_vga_msg(), 0);
        ASSERT_TRUE(eventually([] { return g_need_update_vga_msg == 0 && g_vga_scoll_x < g_vga_scoll_x_start - 2; }));
    }
};
}  // namespace

TEST_F(Strip, LineForEachPlayListState) {
    int repeats = 0;
    // Nothing ordered: row 19 then row 15, two spaces before "Public".
    EXPECT_EQ(strip_build_text(&repeats), 16 * (HEAD + (int)strlen(" Public")));
    EXPECT_EQ(line(16 * HEAD - 8), 0u);
    EXPECT_EQ(line(16 * HEAD + 8), 0u);
    EXPECT_EQ(line(16 * (HEAD + 1) + 8), GREEN_BODY);
    // One song: its padding is removed before measuring.
    set_song(g_current_play_string, 1, "HELLO");
    EXPECT_EQ(strip_build_text(&repeats), 16 * (HEAD + 5));
    EXPECT_STREQ(g_current_play_string + 1, "HELLO");
    // A Korean current song and a GBK next song, each in its own font.
    set_song(g_current_play_string, 2, "AB");
    set_song(g_next_play_string, 1, "CD");
    const int dash = (int)strlen("-Next Play:");
    EXPECT_EQ(strip_build_text(&repeats), 16 * (HEAD + 2 + dash + 2));
    const uint32_t korean = line(16 * HEAD + 8), simplified = line(16 * (HEAD + 2 + dash) + 8);
    EXPECT_NE(korean, 0u);
    EXPECT_EQ(simplified, GREEN_BODY);
    EXPECT_NE(korean, simplified);
    // A handwritten message in yellow: its repeats, then the playing song's kind comes back.
    set_song(g_current_play_string, 3, "");
    strcpy(g_HWMsg_Input, "HI");
    g_hw_msg_show_count = 3;
    EXPECT_EQ(strip_build_text(&repeats), 32);
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(g_current_play_string[0], 0);  // nothing ordered
    EXPECT_EQ(line(8), 0xFFFDFD00u);
    // A message too long for the line surface is cut to what it holds.
    set_song(g_current_play_string, 3, "");
    memset(g_HWMsg_Input, 'W', 40);
    g_HWMsg_Input[40] = '\0';
    EXPECT_LE(strip_build_text(&repeats), 1500);
}

TEST_F(Strip, ThreeDimensionalWidthStaysWithinTheSavedBackground) {
    const std::pair<int, int> cases[] = {{668, 368}, {678, 378}, {290, 0}, {100, 0}, {1270, 468}, {769, 468}};
    for (auto [icon_x, width] : cases) EXPECT_EQ(vga_strip_3d_width(icon_x), width) << icon_x;
}

TEST_F(Strip, PageHandOverPausesAndResumes) {
    ManualClock clock;
    start();
    vga_strip_pause();
    EXPECT_EQ(g_control_msg, 3);
    const int x = g_vga_scoll_x;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(g_vga_scoll_x, x);  // the page draws alone
    vga_strip_resume();
    EXPECT_TRUE(eventually([] { return g_control_msg == 0; }));
    EXPECT_TRUE(eventually([x] { return g_vga_scoll_x < x; }));
    // With no strip thread a page waits for nobody.
    ASSERT_TRUE(vga_strip_stop(5000));
    const uint64_t t0 = plat_clock_ms();
    vga_strip_pause();
    EXPECT_EQ(plat_clock_ms(), t0);
    g_control_msg = 0;
}

TEST_F(Strip, HandwrittenMessageScrollsCountTimesThenSongTextReturns) {
    ManualClock clock;
    set_song(g_current_play_string, 3, "");
    strcpy(g_HWMsg_Input, "HI");
    g_hw_msg_show_count = 3;
    start();
    // The strip counts the message's passes itself: a look now and then would miss passes on a
    // loaded host, where the strip runs free on the manual clock.
    ASSERT_TRUE(eventually([] { return line(8) == GREEN_BODY; }, 120000));  // "Tarvenu ..." again
    EXPECT_EQ(vga_strip_message_passes(), 3);
}

TEST_F(Strip, SwitchedOffNeverMoves) {
    ManualClock clock;
    g_SetupData.VGA_ShowMsg = '0';
    g_need_chang_msg = 1;
    g_need_update_vga_msg = 1;
    g_vga_msg_start_flag = 1;
    ASSERT_EQ(vexo_create_thread_vga_msg(), 0);
    const uint64_t t0 = plat_clock_ms();
    ASSERT_TRUE(eventually([t0] { return plat_clock_ms() > t0 + 2000; }));
    EXPECT_EQ(g_vga_scoll_x, g_vga_scoll_x_start);
}

TEST_F(Strip, FullScreenVideoHoldsAndScrollingGoesOnWhereItStopped) {
    ManualClock clock;
    start();
    g_pip_status = 2;
    // Held once the strip thread has seen the full-screen video: then it stays.
    ASSERT_TRUE(eventually([] {
        const int before = g_vga_scoll_x;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return g_vga_scoll_x == before;
    }, 2000));
    const int x = g_vga_scoll_x;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(g_vga_scoll_x, x);
    // Released, it goes on left from where it stood: the first place seen after it is further
    // left, not back at the start (the strip runs free on the manual clock, so how far it has
    // gone by then depends on the host's load).
    g_pip_status = 0;
    ASSERT_TRUE(eventually([x] { return g_vga_scoll_x != x; }));
    EXPECT_LT(g_vga_scoll_x, x);
}

TEST(StripLinkWatch, OneLinkJobPerOutage) {
    TestRoot root;
    root.write("/sys/class/net/wlan0/operstate", "down\n");
    wlan_exist_flag = true;
    g_basic_setting.RT62_onoff_flag = 0;
    SetupIChoiceCountSub = 0;
    thread_flag = 1;
    vga_strip_link_watch_start(1000);
    struct Step {
        unsigned at;
        const char* state;  // written before the step; null: unchanged
        int link_up;        // thread_flag before the step (-1: unchanged)
        int after;          // thread_flag after it
    };
    const Step steps[] = {
        {6000, nullptr, -1, 1},   // not yet 10 s
        {11001, nullptr, -1, 0},  // down: one job, and the watch goes quiet
        {21002, nullptr, -1, 0},
        {31003, "up\n", 1, 1},    // the job linked
        {41004, "down\n", -1, 0},  // the next outage
    };
    for (const Step& s : steps) {
        // The job of the last outage (it finds no network here) has ended.
        ASSERT_TRUE(wait_real([] { return !wifi_link_job_busy(); }, 20000));
        if (s.state) root.write("/sys/class/net/wlan0/operstate", s.state);
        if (s.link_up >= 0) thread_flag = s.link_up;
        vga_strip_link_watch(s.at);
        EXPECT_EQ(thread_flag, s.after) << s.at;
    }
    EXPECT_TRUE(wifi_link_job_stop(20000));
    wlan_exist_flag = false;
    thread_flag = 0;
}
