// What an order's numbers come to: taken, or not and why, in the reply, the log and on the TV.
#include <cstring>
#include <functional>

#include "net/tablet/tablet_rig.h"
#include "platform/display/plat_png.h"
#include "platform/nexus_platform.h"
#include "support/manual_clock.h"
#include "support/test_pictures.h"
#include "support/tv_fonts.h"
#include "support/test_root.h"
#include "tv_ui/osd/banner_draw.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/restart_ahead.h"

namespace {
// Each test drives the real ordering code and then compares its result, the play list, the
// captured log or the recorded drawing.
struct PalmOrderResultTest : TabletRig {
    void TearDown() override {
        // The refusal outlives a test that stops early on a failed assertion, so it is lifted here
        // before the rig goes down; otherwise the next test's orders would be refused too.
        restart_ahead_lift();
        TabletRig::TearDown();
    }
    // Lays out a request as a leading 1, the digits and a closing 0: "00000011" becomes ten bytes.
    // The vector is the caller's own, so its data can be passed as a writable buffer.
    static std::vector<unsigned char> order(const std::string& text) {
        std::vector<unsigned char> r{1};
        r.insert(r.end(), text.begin(), text.end());
        r.push_back(0);
        return r;
    }
    // The numbers follow each other without a separator, eight digits each: 11 and 9999 give
    // "0000001100009999".
    static std::string numbers(std::initializer_list<int> songs) {
        std::string t;
        for (int n : songs) t += number(n);
        return t;
    }
    // The lines of the error level (their colour on a terminal) that hold text.
    static int error_lines_with(const std::string& err, const std::string& text) {
        // Counts matches, not lines: a text found twice in one red line counts twice.
        int n = 0;
        for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) {
            const size_t line = err.rfind('\n', at);
            // The line starts after the last newline before the match, or at 0 when there is none;
            // the colour code compared there is seven characters long.
            n += err.compare(line == std::string::npos ? 0 : line + 1, 7, "\33[0;31m") == 0;
        }
        return n;
    }
};

// Each row sets up a list, sends one order and checks the same outcome in four places: the result,
// the list, the error lines and the reply bytes.
TEST_F(PalmOrderResultTest, EachOrderSaysHowManyOfItsNumbersWereTakenAndWhyNotTheRest) {
    std::string twelve;
    // Twelve numbers are one more than an order may bring in: 11 to 21 are taken and 22 is the one
    // named as left out.
    for (int i = 11; i <= 22; i++) twelve += number(i);
    const auto plus = [](std::vector<int> v, std::initializer_list<int> more) {
        v.insert(v.end(), more);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<int> before;
        std::string text;
        bool refused;  // an update's restart follows
        int asked, taken;
        // One status stands for the whole order, even with mixed reasons: from 199 songs, 11 fills
        // the list to 200, 12 finds it full and 9999 is left out too, and the status is the full
        // list.
        uint8_t status;
        std::vector<int> after;
        std::vector<std::string> named;  // the numbers the error lines name
        // An order taken whole is answered with a single 0; otherwise with the reason, the count
        // taken and the count asked, so two of four with unknown songs is 1, 2, 4.
        std::vector<unsigned char> reply;
    } cases[] = {
        {"in the library", {7}, numbers({11}), false, 1, 1, PALM_ORDER_TAKEN, {7, 11}, {}, {0}},
        {"not in the library", {7}, numbers({9999}), false, 1, 0, PALM_ORDER_NO_SONG, {7}, {"00009999"}, {1, 0, 1}},
        {"a cloud-only song", {7}, numbers({1001}), false, 1, 0, PALM_ORDER_NO_SONG, {7}, {"00001001"}, {1, 0, 1}},
        {"the list full", count_up(1, 200), numbers({11}), false, 1, 0, PALM_ORDER_LIST_FULL, count_up(1, 200),
         {"00000011"}, {2, 0, 1}},
        {"several, two taken", {7}, numbers({11, 9999, 12, 1001}), false, 4, 2, PALM_ORDER_NO_SONG, {7, 11, 12},
         {"00009999", "00001001"}, {1, 2, 4}},
        {"the list fills up with the first", count_up(1, 199), numbers({11, 12, 9999}), false, 3, 1,
         PALM_ORDER_LIST_FULL, plus(count_up(1, 199), {11}), {"00000012", "00009999"}, {2, 1, 3}},
        {"twelve numbers", {7}, twelve, false, 12, 11, PALM_ORDER_TOO_MANY, plus({7}, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}),
         {"00000022"}, {4, 11, 12}},
        {"while an update's restart follows", {7}, numbers({11, 12}), true, 2, 0, PALM_ORDER_NOT_KEPT, {7},
         {"00000011", "00000012"}, {3, 0, 2}},
        {"a text of no whole number", {7}, "1234567", false, 0, 0, PALM_ORDER_NO_SONG, {7}, {}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ring(c.before);
        // The other rows lift the refusal, since the row after the refused one would inherit it.
        if (c.refused) restart_ahead_begin("a test's update");
        else restart_ahead_lift();
        std::vector<unsigned char> request = order(c.text);
        PalmOrderResult r;
        // Capturing starts only after the restart is announced, so the log holds just what the
        // order itself says.
        CaptureFd err(2);
        palm_select_song(request.data(), &r, "tablet");
        const std::string said = err.finish();
        EXPECT_EQ(r.asked, c.asked);
        EXPECT_EQ(r.taken, c.taken);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(list(), c.after);
        // One error line is due per number not taken. Seven digits make no whole number, so
        // nothing is asked and nothing can be named, yet one line is still due.
        EXPECT_EQ(error_lines_with(said, "tablet order "), (int)c.named.size() + (c.asked == 0 ? 1 : 0)) << said;
        for (const std::string& n : c.named) EXPECT_EQ(error_lines_with(said, "tablet order of song " + n), 1) << n << said;
        unsigned char reply[3] = {};
        const int n = palm_order_reply(r, reply);
        EXPECT_EQ(std::vector<unsigned char>(reply, reply + n), c.reply);
    }
}

// The TV says what it says to the remote for the same number (新增:无此歌曲; 歌曲已满,请稍后输入),
// where the remote's number entry would say it: on the songs' screen, with no number being typed.
TEST_F(PalmOrderResultTest, TheTvSaysANumberNotTakenAsTheRemotesNumberEntryDoes) {
    ManualClock clock;
    // What the remote's number entry draws: a number not in the library, a digit with the list full.
    ring({7});
    // The result is dropped on purpose: the call clears away earlier fills, so the next one
    // returns only what was drawn in between. The same is done after the digits, leaving just what
    // OK draws.
    fills();
    for (char key : std::string("00009999")) Proc_NOInput((unsigned char)key);
    fills();
    Proc_NOInput(81);  // OK
    const std::vector<Fill> no_song = fills();
    const Fill no_song_notice = {60, 30, 560, 35, (long)BANNER_BLUE};
    // The expected rectangle is first proved against the remote's own drawing; without this the
    // cases that expect no notice could pass on a wrong rectangle.
    ASSERT_TRUE(has_fill(no_song, no_song_notice));
    ring(count_up(1, 200));
    Proc_NOInput('1');
    const std::vector<Fill> full = fills();
    // The width follows the message, 24 for each byte of it: a text of 10 bytes gives 240.
    const Fill full_notice = {60, 250, 24 * (long)strlen(msg[7]), 48, (long)0xFFFF0000u};
    ASSERT_TRUE(has_fill(full, full_notice));
    number_entry_clear();

    enum Cover { None, Setup, Menu, Typing, Held };
    const struct {
        const char* name;
        Cover cover;
        bool shown;
    } cases[] = {{"the songs' screen", None, true},
                 {"the TV setup", Setup, false},
                 {"a TV menu", Menu, false},
                 {"a number being typed", Typing, false},
                 {"work holding the main loop", Held, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_SetupFlag = c.cover == Setup ? 2 : 0;
        MainMenu_Flag = c.cover == Menu ? 1 : 0;
        Enter_Count = c.cover == Typing ? 3 : 0;
        std::unique_ptr<HeldMainLoop> held;
        // Held through a pointer so that the hold spans both list states of the case and ends at
        // the reset below.
        if (c.cover == Held) held = std::make_unique<HeldMainLoop>();
        for (const bool list_full : {false, true}) {
            ring(list_full ? count_up(1, 200) : std::vector<int>{7});
            // The number is unknown in both rounds, so with 200 songs listed this also shows that
            // the full list is reported ahead of the missing song.
            std::vector<unsigned char> request = order(numbers({9999}));
            fills();
            palm_select_song(request.data());
            EXPECT_EQ(has_fill(fills(), list_full ? full_notice : no_song_notice), c.shown) << list_full;
        }
        held.reset();
        g_SetupFlag = 0;
        MainMenu_Flag = 0;
        Enter_Count = 0;
    }
}
// Once a restart without the list is certain every way of ordering is refused, the list stays as
// it was, and the TV tells the guests that the list ends only when it holds their songs.
TEST_F(PalmOrderResultTest, ARestartWithoutTheListRefusesEveryOrderAndTellsTheGuestsWithSongs) {
    ManualClock clock;
    SONGDATA rec{};
    memcpy(rec.SongNo, "00000011", 8);
    const struct {
        const char* name;
        // Each way signals refusal differently, such as -3 from the number entry and -2 from the
        // TV list, so each row turns its own answer into a bool.
        std::function<bool()> order;  // true: refused
    } ways[] = {
        {"a tablet or the relay", [] {
             std::vector<unsigned char> request = order(numbers({11}));
             PalmOrderResult r;
             palm_select_song(request.data(), &r, "WeChat relay");
             return r.status == PALM_ORDER_NOT_KEPT && r.taken == 0;
         }},
        {"a tablet's repeat", [] {
             unsigned char edit[9] = {0};
             memcpy(edit + 1, number(7).data(), 8);
             palm_repeat_order_song(edit);
             // The repeat's outcome is not read here; its refusal shows in the list check after
             // the call.
             return true;
         }},
        {"the remote's number entry", [] { return MTSearch_Song("00000011", 0) == -3; }},
        {"a touch page", [&] { return play_list_order(rec, false).refused; }},
        {"a TV list", [&] {
             TvOrder placed;
             return tv_order_store(rec, true, &placed) == -2;
         }},
    };
    for (const bool guests : {true, false}) {
        SCOPED_TRACE(guests ? "the list holds guests' songs" : "the list is empty");
        ring(guests ? std::vector<int>{7} : std::vector<int>{});
        // The capture spans only the announcement, so a notice logged by one of the later orders
        // cannot be mistaken for it.
        CaptureFd err(2);
        restart_ahead_begin("a test's update");
        const std::string said = err.finish();
        EXPECT_NE(said.find("orders are refused"), std::string::npos) << said;
        EXPECT_EQ(said.find("TV notice: ") != std::string::npos, guests) << said;
        for (const auto& w : ways) {
            SCOPED_TRACE(w.name);
            EXPECT_TRUE(w.order());
            EXPECT_EQ(list(), guests ? std::vector<int>{7} : std::vector<int>{});
        }
        restart_ahead_lift();
        // Takes the notice down so that the round with the empty list starts without one.
        playing_notice_end();
    }
    // Lifted (the run stopped early), orders are taken again.
    ring({7});
    EXPECT_EQ(MTSearch_Song("00000011", 0), 1);
    EXPECT_EQ(list(), (std::vector<int>{7, 11}));
}
// The guests' notice as the TV shows it, in each UI language.
TEST_F(PalmOrderResultTest, TheRestartNoticeOnTheTv) {
    ManualClock clock;
    std::unique_ptr<TestRoot> fonts = make_tv_fonts();
    // The fonts live in a test root of their own; the platform is pointed at the fixture's root
    // before they are placed and opened there.
    plat_set_root(root.dir().c_str());
    place_build_tree(fonts->dir(), root.host("/mnt/vod_tolm/font"));
    // The traditional UI draws the GBK texts with the BIG5 fonts, through the code index.
    ASSERT_TRUE(place_test_fonts(root.host("/mnt/vod_tolm/font"), "fnt32cht.txt gbkbig5.ind"));
    Open_FNT();
    OpenGBKToBIG5Index();
    for (const char language : {'0', '1', '2'}) {
        g_SetupData.Language = language;
        // Has to follow the language setting, as the texts are switched to the language set at
        // that moment.
        Change_Message();
        ring({7});
        // Blanks the 720 by 480 surface, four bytes a pixel, so that a picture does not show the
        // previous language's notice underneath.
        memset(g_TV_surface_addr, 0, 720 * 480 * 4);
        restart_ahead_begin("a test's update");
        const std::string png = test_picture_path(std::string("restart-notice-") + language + ".png");
        // The picture is for looking at: the test checks that it could be written and that the
        // notice is up, not how the text looks.
        EXPECT_EQ(plat_png_write(png.c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
        EXPECT_TRUE(playing_notice_up());
        restart_ahead_lift();
        playing_notice_end();
    }
    g_SetupData.Language = '0';
    Change_Message();
    Close_FNT();
    NEXUS_Memory_Free(g_GBKToBIG5Index);
    // The pointer is cleared along with the memory, so later code does not find a freed index.
    g_GBKToBIG5Index = nullptr;
}
}  // namespace
