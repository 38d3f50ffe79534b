// The front panel's clock: the start-up default, the system time kept from it, the clock
// page's editor reached through the setup menu's keys, and the periodic refresh.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/manual_clock.h"
#include "support/serial_links.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"

namespace {
Bytes clock_bytes() { return Bytes(RTC_TIME, RTC_TIME + 7); }

void set_clock(const Bytes& b) { memcpy(RTC_TIME, b.data(), 7); }

// A host time zone for one scope.
struct Zone {
    explicit Zone(const char* tz) {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    bool had_;
    std::string old_;
};

// The TV surfaces the clock page draws on, and the page open for editing.
struct ClockPage {
    ClockPage() {
        Change_Message();
        Create_Surface();
        SetupPageFlag = 84;
        RTCModify = 0;
        Boot_RTC_Set = 0;
        g_need_synchronous_rtc = 1;
        song_restart = 0;
    }
    ~ClockPage() {
        SetupPageFlag = 0;
        RTCModify = 0;
        g_need_synchronous_rtc = 1;
        close_bringup();
    }
};
}  // namespace

TEST(Clock, AClockWithoutADateGetsTheDefaultWrittenInBcd) {
    SerialLinks links;
    const uint8_t no_date[7] = {0x10, 0x20, 0x12, 0x05, 0x03, 0x00, 0x24};
    links.peer.set_clock(no_date);
    RTC_Startup_Read();
    ASSERT_TRUE(links.peer.wait_for_commands(10, 5000));
    const std::vector<Bytes> sent = links.peer.commands();
    const std::vector<Bytes> want = {{0xC3, 0x01, 0x22}, {0xC3, 0x01, 0x22}, {0xC3, 0x02, 0x00}, {0xC3, 0x03, 0x00},
                                     {0xC3, 0x04, 0x12}, {0xC3, 0x05, 0x01}, {0xC3, 0x06, 0x04}, {0xC3, 0x07, 0x07},
                                     {0xC3, 0x08, 0x10}, {0xC3, 0x01, 0x22}};
    EXPECT_EQ(sent, want);
    uint8_t now[7];
    links.peer.clock(now);
    EXPECT_EQ(Bytes(now, now + 7), Bytes(RTC_Default, RTC_Default + 7));
    EXPECT_EQ(g_need_synchronous_rtc, 1);
}

TEST(Clock, MonthLengthsFollowTheTwoDigitYear) {
    struct Case {
        int month, year, days;
    } cases[] = {{2, 0, 29}, {2, 24, 29}, {2, 25, 28}, {2, 99, 28}, {1, 25, 31}, {4, 25, 30}, {12, 0, 31}};
    for (const Case& c : cases) EXPECT_EQ(rtc_month_days(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(Clock, TheClockPageKeysStepTheFieldsWithWrapping) {
    ManualClock manual;
    TestRoot root;
    ClockPage page;
    // second, minute, hour, date, weekday, month, year
    const Bytes jan31 = {0x00, 0x00, 0x00, 0x31, 0x04, 0x01, 0x99};
    struct Case {
        const char* what;
        Bytes before;
        int field;
        std::vector<char> keys;
        Bytes after;
        int field_after;
    } cases[] = {
        {"date up from the month's last day", jan31, 2, {68}, {0x00, 0x00, 0x00, 0x01, 0x04, 0x01, 0x99}, 2},
        {"minute down from 0", jan31, 4, {29}, {0x00, 0x59, 0x00, 0x31, 0x04, 0x01, 0x99}, 4},
        {"hour down from 0", jan31, 3, {29}, {0x00, 0x00, 0x23, 0x31, 0x04, 0x01, 0x99}, 3},
        {"year up from 99", jan31, 0, {68}, {0x00, 0x00, 0x00, 0x31, 0x04, 0x01, 0x00}, 0},
        {"month change keeps the date", jan31, 1, {68}, {0x00, 0x00, 0x00, 0x31, 0x04, 0x02, 0x99}, 1},
        {"31 February: up gives 1", {0x00, 0x00, 0x00, 0x31, 0x04, 0x02, 0x25}, 2, {68},
         {0x00, 0x00, 0x00, 0x01, 0x04, 0x02, 0x25}, 2},
        {"31 February: down gives 30", {0x00, 0x00, 0x00, 0x31, 0x04, 0x02, 0x25}, 2, {29},
         {0x00, 0x00, 0x00, 0x30, 0x04, 0x02, 0x25}, 2},
        {"29 February of year 00: up gives 1", {0x00, 0x00, 0x00, 0x29, 0x04, 0x02, 0x00}, 2, {68},
         {0x00, 0x00, 0x00, 0x01, 0x04, 0x02, 0x00}, 2},
        {"28 February of year 00: up gives 29", {0x00, 0x00, 0x00, 0x28, 0x04, 0x02, 0x00}, 2, {68},
         {0x00, 0x00, 0x00, 0x29, 0x04, 0x02, 0x00}, 2},
        {"left stops at the year, right at the minute", jan31, 0, {28, 72, 72, 72, 72, 72}, jan31, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_clock(c.before);
        RTCModify = 1;
        SetupIChoiceCount = c.field;
        for (char key : c.keys) Proc_SetupMenu(key);
        EXPECT_EQ(clock_bytes(), c.after);
        EXPECT_EQ(SetupIChoiceCount, c.field_after);
    }
    // The back key ends the edit; outside it only the delete key acts, opening the year.
    set_clock(jan31);
    RTCModify = 1;
    SetupIChoiceCount = 3;
    Proc_SetupMenu(64);
    EXPECT_EQ(RTCModify, 0);
    const Bytes shown = clock_bytes();  // the page was drawn again with the time of now
    Proc_SetupMenu(68);
    EXPECT_EQ(clock_bytes(), shown);
    Proc_SetupMenu(85);
    EXPECT_EQ(RTCModify, 1);
    EXPECT_EQ(SetupIChoiceCount, 0);
}

TEST(Clock, ASetTimeReadsBackUnchangedInAnyHostZone) {
    const Bytes set = {0x56, 0x34, 0x23, 0x31, 0x04, 0x12, 0x26};  // 2026-12-31 23:34:56
    for (const char* tz : {"UTC0", "CST-8", "EST5EDT"}) {
        SCOPED_TRACE(tz);
        Zone zone(tz);
        set_clock(set);
        set_system_time();
        memset(RTC_TIME, 0, sizeof RTC_TIME);
        RTC_TIME[4] = 0x04;
        get_system_time();
        Bytes got = clock_bytes();
        got[0] = 0x56;  // the seconds run on
        EXPECT_EQ(got, set);
    }
}

TEST(Clock, SavingOnThePageWritesAPossibleDateAndTakesItBack) {
    ManualClock manual;
    SerialLinks links;
    ClockPage page;
    for (const char* tz : {"UTC0", "CST-8"}) {
        SCOPED_TRACE(tz);
        Zone zone(tz);
        links.peer.clear_received();
        // 31 February 2025 at 08:45, left so by a month change.
        set_clock({0x17, 0x45, 0x08, 0x31, 0x04, 0x02, 0x25});
        RTCModify = 1;
        SetupIChoiceCount = 4;
        Proc_SetupMenu(81);
        EXPECT_EQ(RTCModify, 0);
        ASSERT_TRUE(links.peer.wait_for_commands(7, 5000));
        const std::vector<Bytes> sent = links.peer.commands();
        // A read request (C3 01) of the round before may still be on the line when this one
        // starts, whole or cut in pieces: the writes are the first six commands after it.
        auto first = std::find_if(sent.begin(), sent.end(),
                                  [](const Bytes& c) { return c.size() == 3 && c[0] == 0xC3 && c[1] != 0x01; });
        ASSERT_GE(sent.end() - first, 6);
        const std::vector<Bytes> writes(first, first + 6);
        EXPECT_EQ(writes, (std::vector<Bytes>{{0xC3, 0x08, 0x25}, {0xC3, 0x07, 0x02}, {0xC3, 0x05, 0x28},
                                              {0xC3, 0x04, 0x08}, {0xC3, 0x03, 0x45}, {0xC3, 0x02, 0x00}}));
        // The time comes back from the panel and becomes the system time.
        for (int i = 0; i < 100 && g_need_synchronous_rtc == 0; i++) {
            plat_real_sleep_ms(20);
            RTC_Process_Command(0, 0);
        }
        ASSERT_EQ(g_need_synchronous_rtc, 1);
        memset(RTC_TIME, 0, sizeof RTC_TIME);
        get_system_time();
        EXPECT_EQ(Bytes(RTC_TIME + 1, RTC_TIME + 4), (Bytes{0x45, 0x08, 0x28}));
        EXPECT_EQ(Bytes(RTC_TIME + 5, RTC_TIME + 7), (Bytes{0x02, 0x25}));
    }
}

TEST(Clock, TheRefreshActsOnEvery251stCallAndWaitsBetweenSongs) {
    ManualClock manual;
    TestRoot root;
    ClockPage page;
    SetupPageFlag = 0;
    auto refreshed = [] {
        bool got = RTC_TIME[5] != 0;
        memset(RTC_TIME, 0, sizeof RTC_TIME);
        return got;
    };
    RTC_Upadate_Display(0);  // starts the count afresh
    EXPECT_TRUE(refreshed());
    for (int i = 0; i < 250; i++) RTC_Upadate_Display(1);
    EXPECT_FALSE(refreshed());
    RTC_Upadate_Display(1);
    EXPECT_TRUE(refreshed());
    song_restart = 1;
    for (int i = 0; i < 400; i++) RTC_Upadate_Display(1);
    EXPECT_FALSE(refreshed());
    song_restart = 0;
    RTC_Upadate_Display(1);  // the count went on meanwhile
    EXPECT_TRUE(refreshed());
}

TEST(Clock, WithoutTheMarkersStartUpGoesOn) {
    TestRoot root;
    root.write("/mnt/net2/server.met", "");
    RTC_Boot_Setting_Check();
    EXPECT_EQ(Boot_RTC_Set, 0);
}
