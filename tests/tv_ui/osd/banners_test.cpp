// The information and number-entry strips, the status marks and their conditions.
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/host/plat_clock.h"

#include "tv_ui/remote/number_entry.h"
#include "tv_ui/font_fixture.h"
#include "tv_ui/osd/banner_rig.h"
#include "tv_ui/osd/banner_texts.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"

namespace {
constexpr long BLUE = 0xFF0000FF;
struct Banners : BannerRig {};

std::string info_text() {
    char text[64];
    banner_info_text(text, sizeof text);
    return text;
}
}  // namespace

TEST_F(Banners, InformationStripTellsToneAndVocal) {
    const std::string gap(18, ' ');
    struct Case {
        char language, tone;
        int audio, count;
        uint8_t f9;
        std::string want;
    } cases[] = {
        // 调别:男调 ... 原唱
        {'0', 'M', 1, 1, 0, "\xB5\xF7\xB1\xF0:\xC4\xD0\xB5\xF7" + gap + "\xD4\xAD\xB3\xAA"},
        {'2', 'M', 1, 1, 0, "Tone:Male" + gap + "Org."},  // whole English words
        {'2', 'F', 2, 1, 0, "Tone:Female" + gap + "Comp."},
        {'2', 'X', 4, 1, 0, "Tone:Mixed" + gap + "Audio"},
        {'2', 'F', 2, 0, 0, "Tone:Mixed" + gap + "Org."},  // empty list: mixed, vocal on
        {'2', 'F', 2, 1, 1, "Tone:Mixed" + gap + "Comp."},  // public play: mixed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.tone) + std::to_string(c.audio));
        language(c.language);
        entry(5, "00012345", "Song", c.tone);
        g_cur_point = 5;
        OrderSongCount = (uint16_t)c.count;
        g_audio_flag = c.audio;
        F9_Flag = c.f9;
        EXPECT_EQ(info_text(), c.want);
    }
}

TEST_F(Banners, InformationStripDrawsArmsItsJobAndRedrawsTheMarks) {
    OrderSongCount = 1;
    F9_Flag = 1;
    MuteFlag = 1;
    MTShow_Info();
    const std::vector<Fill> f = fills();
    ASSERT_GE(f.size(), 3u);
    EXPECT_EQ(f[0], (Fill{0, 30, 720, 35, 0}));
    EXPECT_EQ(f[1], (Fill{60, 30, 560, 35, BLUE}));
    EXPECT_TRUE(has_fill(f, {470, 72, 138, 38, 0xFF0080C0}));  // public play
    EXPECT_TRUE(has_fill(f, {100, 250, 96, 48, BLUE}));       // mute
    EXPECT_EQ(JOBFlag1, 1);
    EXPECT_EQ(JOBStep1, 0);
    EXPECT_EQ(Clean_Sec, 5000u);
    EXPECT_EQ(MT_Info_Flag, 1u);
}

TEST_F(Banners, InformationStripWaitsOutMenusEntryAndTheBbePage) {
    void (*states[])() = {[] { MainMenu_Flag = 1; }, [] { g_SetupFlag = 2; }, [] { Enter_Count = 2; },
                          [] { Device_Effect_Flag = -1; }, [] { Show_BBE_SetupMenu_Flag = 1; }};
    for (auto set : states) {
        reset_banner_state();
        set();
        MTShow_Info();
        EXPECT_TRUE(fills().empty());
        EXPECT_EQ(JOBFlag1, 0);
    }
}

TEST_F(Banners, NumberEntryNamesTheEntryByItsRule) {
    struct Case {
        char xmode;
        int save, cur;
        unsigned char first;
        int want;  // ring index shown
    } cases[] = {
        {0, 0, 0, 0, 199},  // appended with g_save_point 0: the last slot
        {0, 7, 3, 0, 6},    {2, 7, 3, 0, 4},  // inserted: behind the playing entry
        {2, 7, 3, 1, 3},                      // filler running: the playing slot
        {2, 7, 199, 0, 0},                    // behind the last slot: slot 0
    };
    for (const Case& c : cases) {
        g_save_point = c.save;
        g_cur_point = c.cur;
        first_play = c.first;
        EXPECT_EQ(&banner_enter_entry(c.xmode), &g_Play_List[c.want]) << c.want;
    }
    entry(199, "00054321", "Last song name that is too long");
    char text[64];
    banner_enter_text(0, g_Play_List[199], text, sizeof text);
    EXPECT_STREQ(text, "\xD0\xC2\xD4\xF6:00054321 Last song name that ");  // 新增:
    banner_enter_text(1, g_Play_List[199], text, sizeof text);
    EXPECT_STREQ(text, "\xD0\xC2\xD4\xF6:\xCE\xDE\xB4\xCB\xB8\xE8\xC7\xFA");  // 新增:无此歌曲
}

// A Korean song's strip is drawn with the Korean font and its title becomes "ADD.".
TEST_F(Banners, KoreanEntryIsDrawnWithTheKoreanFont) {
    using namespace osd_font;
    write_font(root, "/mnt/vod_tolm/font/fnt32kor.txt", file_size(KOREAN_LAYOUT, 32),
               {{half_offset(32, 'A'), solid_cell(16, 32, 0x20)}});
    write_font(root, "/mnt/vod_tolm/font/fnt32chs.txt", file_size(GBK_LAYOUT, 32),
               {{half_offset(32, 'A'), solid_cell(16, 32, 0x40)}});
    Open_FNT();
    entry(3, "00077777", "Korean", 'M', '6');
    g_save_point = 4;
    MTShow_Enter(0);
    const uint32_t korean_a = 0xFF000000u | 0x3F3F3Fu;  // body level 0x20, white on black
    EXPECT_EQ(tv(63 + 4, 32 + 10), korean_a);
    EXPECT_EQ(JOBFlag1, 1);
    Close_FNT();
}

TEST_F(Banners, MarksFollowTheirFlagsAndLanguage) {
    struct Case {
        void (*draw)();
        char language;
        uint8_t f9, multi;
        int usb, disc, page;  // a USB file (TV mode or touch page) or a disc: not public play
        bool drawn;
        Fill want;
    } cases[] = {
        {MTShow_Public, '0', 1, 0, 0, 0, 0, true, {470, 72, 138, 38, 0xFF0080C0}},
        {MTShow_Public, '0', 0, 1, 0, 0, 0, false, {}},  // timed public play with no filler running
        {MTShow_Public, '0', 0, 2, 0, 0, 0, true, {470, 72, 138, 38, 0xFF0080C0}},
        {MTShow_Public, '0', 1, 0, 1, 0, 0, false, {}},
        {MTShow_Public, '0', 0, 2, 4, 0, 0, false, {}},
        {MTShow_Public, '0', 1, 0, 0, 1, 0, false, {}},
        {MTShow_Public, '0', 1, 0, 0, 0, 4, false, {}},
        {MTShow_Public, '0', 0, 2, 0, 0, 2, false, {}},
        {MTShow_Pause, '0', 0, 0, 0, 0, 0, true, {100, 250, 96, 48, BLUE}},
        {MTShow_Pause, '2', 0, 0, 0, 0, 0, true, {100, 250, 120, 48, BLUE}},
        {MTShow_Mute, '2', 0, 0, 1, 0, 4, true, {100, 250, 96, 48, BLUE}},
    };
    for (const Case& c : cases) {
        language(c.language);
        F9_Flag = c.f9;
        Multi_PublicPlayFlag = c.multi;
        g_USB_Mode = c.usb;
        g_DVD_Mode = (char)c.disc;
        g_usb_page_on_tv = c.page;
        c.draw();
        const std::vector<Fill> f = fills();
        if (c.drawn) {
            ASSERT_EQ(f.size(), 1u);
            EXPECT_EQ(f[0], c.want);
        } else {
            EXPECT_TRUE(f.empty());
        }
    }
    g_USB_Mode = 0;
    g_DVD_Mode = 0;
    g_usb_page_on_tv = 0;
    MainMenu_Flag = 1;
    MTShow_Pause();
    MTShow_Public();
    EXPECT_TRUE(fills().empty());
}

TEST_F(Banners, VolumeBannerClampsAndArmsThePageJob) {
    g_BBEVolume = 130;
    MTShow_Volume();
    const std::vector<Fill> f = fills();
    EXPECT_EQ(g_BBEVolume, 100u);
    EXPECT_TRUE(has_fill(f, {0, 0, 720, 480, 0}));
    EXPECT_TRUE(has_fill(f, {550, 300, 130, 40, 0x50000000}));
    EXPECT_EQ(JOBFlag1, 3);
    // The BBE page keeps the banner off but the job is armed all the same.
    JOBFlag1 = 0;
    Show_BBE_SetupMenu_Flag = 1;
    MTShow_Volume();
    EXPECT_TRUE(fills().empty());
    EXPECT_EQ(JOBFlag1, 3);
}

// The scene banner is centred on its text; a scene mode outside the table (0 once the scene has
// ended, or anything else) draws nothing.
TEST_F(Banners, SceneBannerOnlyForAModeOfTheTable) {
    struct Case {
        char language;
        int mode;
        long w;  // 0: nothing drawn
    };
    // "场景音效播放中：会议" is 20 bytes in GBK, "Can't use          " 19.
    for (const Case& c : {Case{'0', 1, 24 * 20 + 20}, Case{'2', 6, 24 * 19 + 20}, Case{'0', 0, 0}, Case{'0', -1, 0},
                          Case{'0', 7, 0}}) {
        SCOPED_TRACE(c.mode);
        language(c.language);
        fills();
        MTShow_Scene(c.mode);
        const std::vector<Fill> f = fills();
        if (c.w == 0) {
            EXPECT_TRUE(f.empty());
            continue;
        }
        const long n = (c.w - 20) / 24;
        EXPECT_TRUE(has_fill(f, {325 - 12 * n, 206, c.w, 68, BLUE}));
    }
}

// The song start draws from the player thread while the main thread draws: a banner waits for
// the drawing turn another thread holds.
TEST_F(Banners, ABannerWaitsForAnotherThreadsDrawingTurn) {
    std::atomic<bool> done{false};
    std::thread other;
    {
        OsdDrawTurn held(g_osd_draw_mutex);
        other = std::thread([&] {
            MTShow_Pause();
            done = true;
        });
        for (int i = 0; i < 100 && !done; i++) plat_real_sleep_ms(1);
        EXPECT_FALSE(done);
        EXPECT_TRUE(fills().empty());
    }
    other.join();
    EXPECT_EQ(fills().size(), 1u);
}
