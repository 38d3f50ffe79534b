// The song-start hook: the volume it brings to the front panel and what it shows.
#include "platform/peers/peer_panel.h"
#include "support/volume_bytes.h"
#include "tv_ui/osd/banner_rig.h"
#include "tv_ui/osd/marquee.h"

namespace {
using Bytes = PeerPanel::Bytes;

// The peer starts once the rig is up and stops before the rig goes down. The marquee flag is put
// back to 0 because the loading test leaves it at 4.
struct SongStart : BannerRig {
    PeerPanel peer{root.dir()};
    void SetUp() override {
        BannerRig::SetUp();
        ASSERT_EQ(peer.start(), 0);
    }
    void TearDown() override {
        peer.stop();
        g_Marquee_Flag = 0;
        BannerRig::TearDown();
    }
};
}  // namespace

TEST_F(SongStart, VolumeReachesTheFrontPanel) {
    // One song start: own goes into the list entry's Reserved[0], where a space means the song has
    // no volume of its own; sent is what this start alone adds to the panel's bytes, after the
    // level left in g_BBEVolume.
    struct Case {
        const char* what;
        uint32_t volume, org;
        unsigned char own;
        uint8_t f9, mute, first, recorded;
        Bytes sent;
        uint32_t after;
    };
    // From 0 up to 53 the level climbs in fives, 5 to 50, and a last shorter step lands on 53:
    // eleven pairs in all.
    Bytes ramp;
    for (int v = 5; v <= 50; v += 5) ramp = cat({ramp, volume_pair(v)});
    ramp = cat({ramp, volume_pair(53)});
    const Case cases[] = {
        {"ramp after a fade-out", 0, 53, ' ', 0, 0, 0, 0, ramp, 53},
        {"own volume lowers", 80, 80, 60, 0, 0, 0, 0, volume_pair(60), 60},
        {"a space keeps", 60, 80, ' ', 0, 0, 0, 0, volume_pair(80), 80},
        {"public play ignores the own volume", 80, 80, 60, 1, 0, 0, 0, volume_pair(80), 80},
        {"muted", 80, 80, 60, 0, 1, 0, 0, volume_pair(0), 80},
        {"boot video", 80, 80, 60, 0, 0, 2, 0, {}, 80},
        {"a recorded song's own volume", 80, 80, 60, 0, 0, 0, 1, volume_pair(40), 40},
    };
    // The peer keeps every byte since it started, so each case is compared with the whole stream
    // so far; a stray byte after the silent boot video would fail the next case.
    Bytes all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entry(4, "00012345", "Song");
        g_Play_List[4].Reserved[0] = (char)c.own;
        // The record differs from its list entry only in its volume, 40 against 60, so the level
        // sent tells which of the two was used.
        g_Play_Record = g_Play_List[4];
        g_Play_Record.Reserved[0] = 40;
        g_cur_point = 4;
        OrderSongCount = 1;
        g_BBEVolume = c.volume;
        g_org_volume = c.org;
        F9_Flag = c.f9;
        MuteFlag = c.mute;
        first_play = c.first;
        play_recorded_song = c.recorded;
        MTProc_SongStart();
        EXPECT_EQ(g_BBEVolume, c.after);
        all = cat({all, c.sent});
        ASSERT_TRUE(peer.wait_for_received(PeerPanel::FrontPanel, all.size(), 5000));
        EXPECT_EQ(peer.received(PeerPanel::FrontPanel), all);
    }
}

TEST_F(SongStart, EmptyListShowsNoStripButThePersonalMessage) {
    g_BBEVolume = g_org_volume = 50;
    Show_Message = 1;
    MTProc_SongStart();
    const std::vector<Fill> f = fills();
    // The whole screen is cleared first, so the message box drawn later stays visible.
    EXPECT_EQ(f.front(), (Fill{0, 0, 720, 480, 0}));
    EXPECT_FALSE(has_fill(f, {60, 30, 560, 35, 0xFF0000FF}));
    EXPECT_TRUE(has_fill(f, {60, 72, 520, 270, 0x50000000}));
    EXPECT_EQ(Show_Message, 2);
    // Job 3 is the page job, which clears the full screen when its time is up; job 1 below clears
    // only the strip.
    EXPECT_EQ(JOBFlag1, 3);
    EXPECT_EQ(Clean_Sec, 5000u);
    // A list song (or the filler) shows the strip instead.
    Show_Message = 0;
    OrderSongCount = 1;
    MTProc_SongStart();
    EXPECT_TRUE(has_fill(fills(), {60, 30, 560, 35, 0xFF0000FF}));
    EXPECT_EQ(JOBFlag1, 1);
}

TEST_F(SongStart, LoadingNoticeWhileTheSingersLoad) {
    g_BBEVolume = g_org_volume = 50;
    // Set by hand, as no marquee thread runs here.
    g_Marquee_Flag = 3;
    MTProc_SongStart();
    EXPECT_EQ(g_Marquee_Flag, 4);
    // Nine GBK characters of two bytes each; the box then starts at 310 - 216 = 94 and is 562 - 94
    // = 468 wide.
    const int n = 18;  // "资料读取中，请稍候"
    EXPECT_TRUE(has_fill(fills(), {310 - 12 * n, 215, 130 + 24 * n - (310 - 12 * n), 50, 0xFFFF0000}));
}
