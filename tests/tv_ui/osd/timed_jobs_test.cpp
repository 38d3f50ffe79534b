// The main loop's jobs and timers on the manual clock.
#include <optional>
#include <sys/time.h>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "support/manual_clock.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/osd/banner_rig.h"

namespace {
const Fill STRIP_CLEAR{60, 30, 560, 35, 0};
constexpr unsigned MIC_REGISTER = 0x408C04;

struct TimedJobs : BannerRig {
    ManualClock clock;
    void TearDown() override {
        InputTimer = 0;
        TimeOut = 0;
        Multi_PublicPlayFlag_timeout = 0;
        TVSelectSongTime = 0;
        MICStartTime = 0;
        g_MIC_ON = 0;
        g_ir_key_received = 0;
        Box_IR = 0;
        Write_REG(MIC_REGISTER, 0);
        BannerRig::TearDown();
    }
    static void arm(char kind, uint32_t ms) {
        Clean_Sec = ms;
        JOBStep1 = 0;
        JOBFlag1 = kind;
    }
    static void advance(uint32_t ms) { plat_clock_advance_us(ms * 1000ull); }
    // One main-loop pass of the timers every 10 ms until done() or limit_ms; the time the
    // deciding pass began (what it did may take time of its own), none when done() never held.
    template <class F>
    static std::optional<uint64_t> timer_passes_until(F done, uint32_t limit_ms) {
        for (uint32_t t = 0; t < limit_ms; t += 10) {
            const uint64_t began = tv_clock_ms();
            MTCheck_Timer();
            if (done()) return began;
            advance(10);
        }
        return std::nullopt;
    }
};
}  // namespace

TEST_F(TimedJobs, StripClearsAfterItsTimeUnlessAMenuIsOpen) {
    for (uint16_t menu : {0, 3}) {
        SCOPED_TRACE(menu);
        TVMenu = menu;
        MT_Info_Flag = 1;
        arm(1, 5000);
        MTCheck_Job();  // starts the count
        advance(4999);
        MTCheck_Job();
        EXPECT_EQ(JOBFlag1, 1);
        fills();
        advance(1);
        MTCheck_Job();
        EXPECT_EQ(JOBFlag1, 0);
        EXPECT_EQ(MT_Info_Flag, 0u);
        EXPECT_EQ(has_fill(fills(), STRIP_CLEAR), menu == 0);
    }
}

TEST_F(TimedJobs, AnExpiredJobWaitsForTheBbePageToClose) {
    arm(1, 5000);
    MTCheck_Job();
    advance(6000);
    Show_BBE_SetupMenu_Flag = 1;
    MTCheck_Job();
    EXPECT_EQ(JOBFlag1, 1);
    EXPECT_FALSE(has_fill(fills(), STRIP_CLEAR));
    Show_BBE_SetupMenu_Flag = 0;
    MTCheck_Job();
    EXPECT_EQ(JOBFlag1, 0);
    EXPECT_TRUE(has_fill(fills(), STRIP_CLEAR));
}

// Setting the time of day does not move the jobs' clock.
TEST_F(TimedJobs, SettingTheClockBackDoesNotHoldABanner) {
    arm(1, 5000);
    MTCheck_Job();
    timeval now;
    plat_gettimeofday(&now);
    now.tv_sec -= 3600;
    plat_settimeofday(&now);
    advance(4999);
    MTCheck_Job();
    EXPECT_EQ(JOBFlag1, 1);
    advance(1);
    MTCheck_Job();
    EXPECT_EQ(JOBFlag1, 0);
    now.tv_sec += 3600;
    plat_settimeofday(&now);
}

TEST_F(TimedJobs, PageJobClosesTheMenusAndRedrawsTheMarks) {
    MainMenu_Flag = 1;
    TVMenu = 7;
    Enter_Count = 3;
    Show_Message = 2;
    g_paused_flag = true;
    arm(3, 15000);
    MTCheck_Job();
    advance(15000);
    MTCheck_Job();
    EXPECT_EQ(JOBFlag1, 0);
    EXPECT_EQ(MainMenu_Flag, 0);
    EXPECT_EQ(TVMenu, 0);
    EXPECT_EQ(Enter_Count, 0);
    EXPECT_EQ(Show_Message, 3);
    const std::vector<Fill> f = fills();
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[0], (Fill{0, 0, 720, 480, 0}));
    EXPECT_TRUE(has_fill(f, {100, 250, 96, 48, 0xFF0000FF}));  // pause mark back
}

TEST_F(TimedJobs, EffectBannerJobClearsItsKind) {
    struct Case {
        char kind;
        Fill cleared;
    } cases[] = {{1, {470, 110, 170, 38, 0}}, {3, {470, 110, 186, 38, 0}}, {4, {500, 120, 220, 220, 0}}};
    for (const Case& c : cases) {
        ForService_Flag = 1;
        Clean_SecEC = 3000;
        JOBStepEC = 0;
        JOBFlagEC = c.kind;
        MTCheck_Job();
        advance(3000);
        fills();
        MTCheck_Job();
        EXPECT_EQ(JOBFlagEC, 0);
        EXPECT_EQ(ForService_Flag, 0);
        EXPECT_TRUE(has_fill(fills(), c.cleared)) << (int)c.kind;
    }
}

// The TV USB media mode draws over an effect banner shown before it: the banner's time-out waits
// until the mode leaves, then clears the strip as it would have.
TEST_F(TimedJobs, AnEffectBannersTimeOutWaitsForTheUsbMediaModeToLeave) {
    for (const int mode : {1, 3, 4}) {
        ForService_Flag = 1;
        Clean_SecEC = 3000;
        JOBStepEC = 0;
        JOBFlagEC = 1;
        MTCheck_Job();  // the banner's time runs from before the mode
        g_USB_Mode = mode;
        MTCheck_Job();
        advance(5000);
        fills();
        MTCheck_Job();
        EXPECT_EQ(JOBFlagEC, 1) << mode;
        EXPECT_TRUE(fills().empty()) << mode;
        g_USB_Mode = 0;
        MTCheck_Job();
        EXPECT_EQ(JOBFlagEC, 0) << mode;
        EXPECT_EQ(ForService_Flag, 0) << mode;
        EXPECT_TRUE(has_fill(fills(), {470, 110, 170, 38, 0})) << mode;
    }
}

// The drive check takes a whole pass of its own every 1302 ms: that pass leaves the multi-tap
// timer as it found it.
TEST_F(TimedJobs, DriveCheckRunsAloneEvery1302Ms) {
    std::vector<uint64_t> drive_passes;
    for (int t = 0; t < 4000 && drive_passes.size() < 3; t++) {
        InputTimer = 1;
        MTCheck_Timer();
        if (InputTimer == 1) drive_passes.push_back(tv_clock_ms());
        advance(1);
    }
    ASSERT_EQ(drive_passes.size(), 3u);
    EXPECT_EQ(drive_passes[1] - drive_passes[0], 1302u);
    EXPECT_EQ(drive_passes[2] - drive_passes[1], 1302u);
}

TEST_F(TimedJobs, MicrophoneSwitchesAfter250MsOfSingingAnd1700MsOfSilence) {
    g_audio_flag = 4;
    Write_REG(MIC_REGISTER, 8);
    const std::optional<uint64_t> on = timer_passes_until([] { return g_MIC_ON == 1; }, 1000);
    ASSERT_TRUE(on);
    const uint32_t opened = MICStartTime;
    EXPECT_GT((uint32_t)*on - opened, 250u);
    EXPECT_LE((uint32_t)*on - opened, 270u);  // one pass may be the drive check's
    // Singing on until that window has run out.
    ASSERT_TRUE(timer_passes_until([] { return MICStartTime == 0; }, 3000));
    EXPECT_EQ(g_MIC_ON, 1);
    Write_REG(MIC_REGISTER, 0);
    const std::optional<uint64_t> off = timer_passes_until([] { return g_MIC_ON == 0; }, 3000);
    ASSERT_TRUE(off);
    const uint32_t silent_from = MICStartTime;
    EXPECT_GT((uint32_t)*off - silent_from, 1700u);
    EXPECT_LE((uint32_t)*off - silent_from, 1720u);
}

TEST_F(TimedJobs, TimedPublicPlayEndsWithTheNextSongKeyAtMost100MsEarly) {
    F9_Flag = 1;
    const int64_t end = (int64_t)tv_clock_ms() + 1000;
    Multi_PublicPlayFlag_timeout = end;
    const std::optional<uint64_t> fired = timer_passes_until([] { return g_ir_key_received != 0; }, 2000);
    ASSERT_TRUE(fired);
    EXPECT_EQ(g_ir_key_received, 25);
    EXPECT_GT((int64_t)*fired, end - 100);
    EXPECT_LE((int64_t)*fired, end - 80);  // a pass every 10 ms, one of them maybe the drive check's
    EXPECT_EQ(Multi_PublicPlayFlag_timeout, 0);
    EXPECT_EQ(F9_Flag, 0);
}

TEST_F(TimedJobs, MultiTapLetterCommitsAfter1500Ms) {
    InputTimer = 1;
    MTCheck_Timer();
    const uint64_t typed = tv_clock_ms();
    const std::optional<uint64_t> committed = timer_passes_until([] { return TimeOut == 1; }, 3000);
    ASSERT_TRUE(committed);
    EXPECT_GE(*committed - typed, 1500u);
    EXPECT_LE(*committed - typed, 1520u);
    EXPECT_EQ(Box_IR, 72);
    EXPECT_EQ(InputTimer, 0u);
}

// Whenever the note comes, even at the clock's first millisecond, it goes 5 s later.
TEST_F(TimedJobs, ListNoteClearsAfter5000Ms) {
    for (uint64_t shown_ms : {0, 7000}) {
        SCOPED_TRACE(shown_ms);
        plat_clock_set_manual_from(shown_ms * 1000);
        tv_list_note_shown();
        fills();
        ASSERT_FALSE(timer_passes_until([] { return TVSelectSongTime == 0; }, 4990));
        EXPECT_FALSE(has_fill(fills(), {60, 300, 500, 32, 0}));
        const std::optional<uint64_t> cleared = timer_passes_until([] { return TVSelectSongTime == 0; }, 1000);
        ASSERT_TRUE(cleared);
        EXPECT_LE(*cleared - shown_ms, 5020u);
        EXPECT_TRUE(has_fill(fills(), {60, 300, 500, 32, 0}));
    }
}

// On the personal-message page the red cursor moves behind the row's text; the old place is
// painted back in the field's yellow.
TEST_F(TimedJobs, MultiTapOnTheMessagePageMovesTheCursorToTheRowsEnd) {
    SetupPageFlag = 68;
    TVSeup_SpareInputChange_Flag = 4;
    SetupIChoiceCount = 2;
    snprintf(Personalized_Msg[1], sizeof Personalized_Msg[1], "%s", "ABC");
    TVSetup_NInputPoint = 2;
    InputTimer = 1;
    ASSERT_TRUE(timer_passes_until([] { return InputTimer == 0; }, 3000));
    const std::vector<Fill> f = fills();
    EXPECT_TRUE(has_fill(f, {136 + 32, 160 + 31, 16, 4, 0xFFFFFF00}));
    EXPECT_TRUE(has_fill(f, {136 + 48, 160 + 31, 16, 4, 0xFFFF0000}));
    EXPECT_EQ(TVSetup_NInputPoint, 3);
    EXPECT_EQ(Box_IR, 0);  // no key for the dispatcher
    SetupPageFlag = 0;
    TVSeup_SpareInputChange_Flag = 0;
    TVSetup_NInputPoint = 0;
}

// The recording tools' field moves on by one character, never past its end.
TEST_F(TimedJobs, MultiTapInTheRecordingToolsStopsAtTheFieldsEnd) {
    struct Case {
        int status, count, want;
    } cases[] = {{3, 5, 6}, {3, 10, 10}, {2, 10, 11}, {2, 20, 20}};
    copy_disc_flag = 1;
    roman_sec = 0;
    for (const Case& c : cases) {
        USER_INPUT_STATUS = c.status;
        Enter_Count = c.count;
        InputTimer = 1;
        ASSERT_TRUE(timer_passes_until([] { return InputTimer == 0; }, 3000));
        EXPECT_EQ(Enter_Count, c.want) << c.status << "/" << c.count;
    }
    copy_disc_flag = 0;
    USER_INPUT_STATUS = 0;
}
