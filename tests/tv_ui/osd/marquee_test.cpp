// The TV marquee: the strips' texts, the passes through the band, and the loading hand-over.
#include <atomic>
#include <pthread.h>
#include <unistd.h>

#include "platform/peers/peer_panel.h"
#include "tv_ui/osd/marquee_strips.h"
#include "core/catalogue/catalogue.h"
#include "tv_ui/osd/marquee_rig.h"

namespace {
using Marquee = MarqueeRig;

int cells(const char* s) { return (int)strlen(s); }

TEST_F(Marquee, NextSongStripComposesTheListAndPublishesTheNames) {
    struct Case {
        const char* what;
        int count, cur;
        const char *first, *second;
        int length;
        char cur_kind, next_kind;
        const char* next_name;
    };
    const int l19 = cells(msg[19]), l20 = cells(msg[20]);
    const Case cases[] = {
        {"empty list", 0, 0, nullptr, nullptr, l19 + cells(msg[15]), 0, 0, ""},
        {"one song", 1, 3, "Song One", nullptr, l19 + 8, 1, 0, ""},
        {"next song wraps to entry 0", 2, 199, "First", "Second", l19 + 5 + 4 + l20 + 6, 1, 1, "Second"},
        {"name cut at a double space", 1, 0, "AB  CD", nullptr, l19 + 2, 1, 0, ""},
        {"a trail byte before a space is no pair", 1, 0, "\xB0\x20 X", nullptr, l19 + 4, 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SONGDATA& s : g_Play_List) memset(&s, ' ', sizeof s);
        if (c.first) song(c.cur, c.first);
        if (c.second) song(c.cur + 1 >= SONG_LIMIT ? 0 : c.cur + 1, c.second);
        OrderSongCount = (uint16_t)c.count;
        g_cur_point = c.cur;
        g_need_update_vga_msg = 0;
        UpdateNextSongContent();
        EXPECT_EQ(g_nextsong_length, c.length);
        EXPECT_EQ(g_current_play_string[0], c.cur_kind);
        EXPECT_EQ(g_next_play_string[0], c.next_kind);
        if (c.next_kind != 0) {
            EXPECT_EQ(std::string(g_next_play_string + 1, strlen(c.next_name)), c.next_name);
        }
        EXPECT_EQ(g_need_update_vga_msg, 1);
    }
    // The empty list's name is the public-play text, in GBK.
    EXPECT_STREQ(msg[15], "\xB9\xAB\xB2\xA5\xBB\xAD\xC3\xE6");
}

TEST_F(Marquee, KoreanNextSongTakesTheKoreanFontAndItsLabelTheChinese) {
    song(0, "AB");
    song(1, "\xB0\xA1", '6');
    OrderSongCount = 2;
    g_cur_point = 0;
    UpdateNextSongContent();
    EXPECT_EQ(g_next_play_string[0], 2);
    const OsdInk ink = osd_ink(0xFF0000FFu, 0xFFFFFFFFu);
    const int korean_x = 16 * (cells(msg[19]) + 2 + 4 + cells(msg[20]));
    EXPECT_EQ(strip_pixel(korean_x + 10, 10), ink.body[KOR_LEVEL]);
    EXPECT_EQ(strip_pixel(16 * (cells(msg[19]) + 2 + 4) + 10, 10), ink.body[CHS_LEVEL]);  // the label
    EXPECT_EQ(strip_pixel(5, 5), ink.body[CHS_LEVEL]);
    EXPECT_EQ(strip_pixel(16 * (cells(msg[19]) + 2) + 20, 5), 0u);  // the gap stays clear
}

TEST_F(Marquee, MessageStripHoldsTheLinesAndAFreshWechatId) {
    struct Case {
        const char* what;
        unsigned char on_tv;
        char system_language;
        const char* id;
        bool fresh;
        int length;
    };
    const Case cases[] = {
        {"lines only", 1, '0', "", false, 2 + 3},
        {"id after the lines", 1, '0', "abc", true, 2 + 3 + cells(" 微信ID:abc")},
        {"id alone", 0, '0', "abc", true, cells(" 微信ID:abc")},
        {"English system", 0, '2', "abc", true, cells(" Wechat ID:abc")},
        {"stale id", 0, '0', "abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_basic_setting.MessageOnTV = c.on_tv;
        g_basic_setting.system_language = c.system_language;
        for (auto& line : Message) line[0] = 0;
        strcpy(Message[0], "Hi");
        strcpy(Message[3], "all");
        strcpy(g_wechat_bind_id, c.id);
        g_wechat_id_time_out = c.fresh;
        UpdateMessageContent();
        EXPECT_EQ(g_message_length, c.length);
    }
    EXPECT_EQ(cells(" 微信ID:abc"), 11);  // GBK: two bytes a character
    for (auto& line : Message) line[0] = 0;
}

// A pass: 519 + W steps of one pixel, entering from the right edge, then leaving at the left.
TEST_F(Marquee, APassCrossesTheBandInFiveHundredNineteenPlusWidthSteps) {
    song(0, "Song");
    OrderSongCount = 1;
    UpdateNextSongContent();
    const int W = 16 * g_nextsong_length;
    ASSERT_GT(W, 0);
    plat_graphics2d_record(true);
    run(1);
    ASSERT_TRUE(wait_real([] { return pass_ended(); }, 30000));
    Stop_Marquee();
    std::vector<PlatG2dRecord> s = steps();
    ASSERT_GE((int)s.size(), 519 + W);
    s.resize(519 + W);  // the next pass may have begun
    for (const PlatG2dRecord& r : s) {
        EXPECT_EQ(r.source, g_NextSongSurface);
        EXPECT_EQ(r.output_rect.y, 30);
        EXPECT_EQ(r.output_rect.height, 32);
        EXPECT_GE(r.output_rect.x, 170);
        EXPECT_LE(r.output_rect.x + r.output_rect.width, 690);
    }
    EXPECT_EQ(s[0].output_rect.x, 689);  // the head enters at the right edge
    EXPECT_EQ(s[0].output_rect.width, 1);
    EXPECT_EQ(s[518].output_rect.x, 171);
    EXPECT_EQ(s[519].output_rect.x, 170);  // leaving: the text slides out at the left edge
    EXPECT_EQ(s[519].source_rect.x, 0);
    EXPECT_EQ(s[519 + W - 1].source_rect.x, W - 1);
    EXPECT_EQ(s[519 + W - 1].output_rect.width, 1);
    EXPECT_EQ(g_Marquee_Flag, 0);
}

// The thread that asks for the stop; every other thread that sleeps is the marquee's.
pthread_t g_stopper;
// From its 100th step on the marquee thread waits at its sleeps while it runs, so the stop comes
// at a known step however long the stopping thread waits for the processor on a busy host.
void hold_after_100_steps(uint64_t) {
    if (pthread_equal(pthread_self(), g_stopper)) return;
    while (g_Marquee_Flag == MARQUEE_RUNNING && MarqueeRig::steps().size() >= 100) usleep(200);
}

TEST_F(Marquee, AStoppedPassResumesWhereItStoppedAndARestartEntersAtTheRight) {
    song(0, "Song");
    OrderSongCount = 1;
    UpdateNextSongContent();
    plat_graphics2d_record(true);
    g_stopper = pthread_self();
    plat_clock_set_sleep_hook(hold_after_100_steps);
    run(1);
    ASSERT_TRUE(wait_real([] { return steps().size() >= 100; }, 30000));
    Stop_Marquee();
    plat_clock_set_sleep_hook(nullptr);
    EXPECT_EQ(g_Marquee_Flag, 0);
    const int point = g_Marquee_point;
    EXPECT_EQ(point, 101);  // the 100th step drawn, its sleep ended by the stop
    EXPECT_TRUE(has_fill(fills(), {170, 30, 520, 32, 0}));  // the band is clear while stopped

    run(1);
    ASSERT_TRUE(wait_real([] { return !steps().empty(); }, 30000));
    Stop_Marquee();
    EXPECT_EQ(steps()[0].output_rect.x, 690 - point);

    Restart_Marquee();
    plat_graphics2d_record(true);
    run(1);
    ASSERT_TRUE(wait_real([] { return !steps().empty(); }, 30000));
    Stop_Marquee();
    EXPECT_EQ(steps()[0].output_rect.x, 689);
}

TEST_F(Marquee, ModeZeroScrollsNothingAndModeThreeWithoutMessageShowsOnlyTheNextSong) {
    UpdateNextSongContent();
    plat_graphics2d_record(true);
    run(0);
    EXPECT_EQ(g_Marquee_Flag, 0);
    BKNI_Sleep(2000);
    EXPECT_TRUE(steps().empty());

    g_message_length = 0;
    run(3);
    ASSERT_TRUE(wait_real([] { return pass_ended(3); }, 60000));
    Stop_Marquee();
    for (const PlatG2dRecord& r : steps()) ASSERT_EQ(r.source, g_NextSongSurface);
}

TEST_F(Marquee, HandwritingShowsInTheNextPassesItAsksFor) {
    UpdateNextSongContent();
    strcpy(g_HWMsg_Input, "Hello");
    g_hw_msg_show_count = 3;
    g_current_play_string[0] = 1;  // no handwriting waiting: nothing happens
    UpdateHandWriteContent();
    EXPECT_EQ(g_handwrite_length, 0);
    EXPECT_EQ(g_Marquee_Flag, 0);

    g_Marquee_Mode = 1;
    plat_graphics2d_record(true);
    g_current_play_string[0] = 3;
    UpdateHandWriteContent();
    EXPECT_EQ(g_handwrite_length, 5);
    ASSERT_TRUE(wait_real([] { return pass_ended(4); }, 60000));
    Stop_Marquee();
    g_hw_msg_show_count = 5;
    // The sources of the passes in order, one entry per change of strip.
    std::vector<NEXUS_SurfaceHandle> order;
    for (const PlatG2dRecord& r : steps())
        if (order.empty() || order.back() != r.source) order.push_back(r.source);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], g_HandWriteSurface);
    EXPECT_EQ(order[1], g_NextSongSurface);
    // Three passes of 519 + 80 steps before the next-song strip comes.
    int handwriting = 0;
    for (const PlatG2dRecord& r : steps()) handwriting += r.source == g_HandWriteSurface;
    EXPECT_EQ(handwriting, 3 * (519 + 80));
}

// The singers load while a song starts: the notice shows and stays until the load ends, and a
// next-song update meanwhile does not end start-up's wait.
struct MarqueeLoading : MarqueeRig {
    PeerPanel peer{root.dir()};  // the song start sends its volume to the front panel
    void SetUp() override {
        start_thread = false;
        MarqueeRig::SetUp();
        ASSERT_EQ(peer.start(), 0);
    }
    void TearDown() override {
        peer.stop();
        MarqueeRig::TearDown();
    }
};

std::atomic<bool> g_load_may_end{false};
void held_load() {
    wait_real([] { return g_load_may_end.load(); }, 30000);
}

TEST_F(MarqueeLoading, TheNoticeShowsWhileTheSingersLoadAndGoesWithTheLoad) {
    g_load_may_end = false;
    marquee_load_singers = held_load;
    g_BBEVolume = g_org_volume = 50;
    ASSERT_EQ(Marquee_thread_create(), 0);
    ASSERT_TRUE(wait_real([] { return g_nextsong_addr != nullptr; }, 10000));
    EXPECT_EQ(g_Marquee_Flag, 3);
    MTProc_SongStart();
    EXPECT_EQ(g_Marquee_Flag, 4);
    const int n = (int)strlen(LoadAllSingerMsg[0]);
    const Fill notice{310 - 12 * n, 215, 130 + 24 * n - (310 - 12 * n), 50, 0xFFFF0000};
    EXPECT_TRUE(has_fill(fills(), notice));
    UpdateNextSongContent();  // the song start's own update: start-up still waits
    EXPECT_EQ(g_Marquee_Flag, 4);
    EXPECT_GT(g_nextsong_length, 0);

    g_load_may_end = true;
    ASSERT_TRUE(wait_real([] { return g_Marquee_Flag == 0; }, 10000));
    EXPECT_TRUE(has_fill(fills(), {notice[0], notice[1], notice[2], notice[3], 0}));
    marquee_load_singers = Open_Singer;
}
}  // namespace
