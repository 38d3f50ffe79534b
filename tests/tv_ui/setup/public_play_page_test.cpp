// The public-play page (67) as the remote drives it: the switch, the volume, the rows and pages
// of the list, and Back storing the list.
#include <cstring>

#include "core/settings/side_settings.h"
#include "support/full_data_disk.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/setup_rig.h"

namespace {
constexpr uint8_t NEXT = 20, PREV = 23, LEFT = 28, DOWN = 29, BACK = 64, UP = 68, RIGHT = 72;
// On this page SetupIChoiceCount is 0 to 4 for the five list rows, 5 for the switch and 6 for the
// volume, so an item below kSwitch is a row.
constexpr int kSwitch = 5, kVolume = 6;

class PublicPlayPage : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // The value open_menu in the setup menu tests also sets for an accepted password, so no
        // test here has to type one.
        g_SetupFlag = 2;
        // The list and its found flags are globals that outlive a test. They are cleared together,
        // since a number without its flag counts as not found.
        memset(MultiPlayList, 0, sizeof MultiPlayList);
        memset(Multi_PublicPlay_FindSong_Flag, 0, sizeof Multi_PublicPlay_FindSong_Flag);
        // Public play starts switched on, because with it off the page ignores the cursor, digit
        // and page keys.
        Multi_PublicPlayFlag = 1;
        Multi_PublicPlayVolume = 50;
        sub_menu_nowpage = 1;
    }
    void TearDown() override {
        Multi_PublicPlayFlag = 0;
        SetupRig::TearDown();
    }
    // Makes an entry look like a search hit. Nine bytes are copied, eight digits and the
    // terminator, so no must be a string of exactly eight characters.
    static void found(int entry, const char* no, unsigned char channel = 0) {
        memcpy(MultiPlayList[entry].Multi_SongNo, no, 9);
        MultiPlayList[entry].Song_Chanel = channel;
        Multi_PublicPlay_FindSong_Flag[entry] = 1;
    }
    // Opens the page and puts the cursor on an item. Opening leaves the cursor on the switch, so a
    // row needs its page number, its item and a redraw of that page's list.
    static void at(int page, int item) {
        Show_PublicSetting_Menu();
        if (item < kSwitch) {
            sub_menu_nowpage = page;
            SetupIChoiceCount = item;
            Show_PublicSongList(page);
        } else {
            // The page argument is not used for the switch and the volume; cases that start there
            // pass 1, the page the list opens on.
            SetupIChoiceCount = item;
        }
    }
};

// The walk has an end at the top and a loop at the bottom: Up on the switch stays, while Down on
// the last row (page 20, row 4) goes to row 0 of page 1 and not back to the switch. Key 20 lands
// on row 0 of the page it turns to, key 23 on row 4.
TEST_F(PublicPlayPage, CursorAndPageKeysWalkItemsRowsAndPages) {
    struct Case {
        const char* what;
        int page, item;
        uint8_t key;
        int page_after, item_after;
    } const cases[] = {
        {"Down on the switch", 1, kSwitch, DOWN, 1, kVolume},
        {"Up on the switch", 1, kSwitch, UP, 1, kSwitch},
        {"Up on the volume", 1, kVolume, UP, 1, kSwitch},
        {"Down on the volume", 1, kVolume, DOWN, 1, 0},
        {"Up on row 0 of page 1", 1, 0, UP, 1, kVolume},
        {"Up on row 0 of page 3", 3, 0, UP, 2, 4},
        {"Down on row 4 of page 20", 20, 4, DOWN, 1, 0},
        {"Down inside a page", 7, 2, DOWN, 7, 3},
        {"key 20 on page 20", 20, 2, NEXT, 1, 0},
        {"key 23 on page 1", 1, 2, PREV, 20, 4},
        {"key 20 from the volume", 1, kVolume, NEXT, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens the page afresh, so the position an earlier case ended on has no
        // influence.
        at(c.page, c.item);
        press(c.key);
        EXPECT_EQ(sub_menu_nowpage, c.page_after);
        EXPECT_EQ(SetupIChoiceCount, c.item_after);
        EXPECT_EQ(SetupPageFlag, 67);
    }
}

TEST_F(PublicPlayPage, WhilePublicPlayIsOffOnlyTheSwitchReacts) {
    at(1, kSwitch);
    // Cleared after the page is open, so the keys below meet the flag at 0 with the cursor on the
    // switch.
    Multi_PublicPlayFlag = 0;
    // The digits are cast because a braced list in a range for needs one element type, and a char
    // literal is not a uint8_t.
    for (uint8_t k : {(uint8_t)'1', (uint8_t)'2', DOWN, UP, NEXT, PREV}) {
        press(k);
        EXPECT_EQ(SetupIChoiceCount, kSwitch) << (int)k;
        EXPECT_EQ(sub_menu_nowpage, 1) << (int)k;
    }
    EXPECT_EQ(Enter_Count, 0u);
    press(LEFT);
    EXPECT_EQ(Multi_PublicPlayFlag.load(), 1);
    press(RIGHT);
    EXPECT_EQ(Multi_PublicPlayFlag.load(), 0);
}

// The volume is held to 0 to 100: 95 goes up to 100 and 100 stays, 5 goes down to 0 and 0 stays.
TEST_F(PublicPlayPage, VolumeStepsByFiveWithinItsRange) {
    const struct {
        int volume;
        uint8_t key;
        int after;
    } cases[] = {{95, RIGHT, 100}, {100, RIGHT, 100}, {5, LEFT, 0}, {0, LEFT, 0}, {50, LEFT, 45}, {50, RIGHT, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " key " << (int)c.key);
        Multi_PublicPlayVolume = c.volume;
        at(1, kVolume);
        press(c.key);
        EXPECT_EQ(Multi_PublicPlayVolume, c.after);
    }
}

TEST_F(PublicPlayPage, LeftAndRightSwitchTheChannelOfAFoundRowOnly) {
    found(7, "12345678");
    // Entries run on across pages, five to a page: page 2, row 2 is (2 - 1) x 5 + 2 = 7, the entry
    // found above.
    at(2, 2);
    press(RIGHT);
    EXPECT_EQ(MultiPlayList[7].Song_Chanel, 1);
    press(LEFT);
    EXPECT_EQ(MultiPlayList[7].Song_Chanel, 0);
    SetupIChoiceCount = 3;  // entry 8, empty
    press(RIGHT);
    EXPECT_EQ(MultiPlayList[8].Song_Chanel, 0);
}

// Five digits are the least that is kept: "1234" is dropped and "12345" stays.
TEST_F(PublicPlayPage, LeavingARowDropsAShortNumberKeepsALongOne) {
    const struct {
        const char* typed;
        bool kept;
    } cases[] = {{"123", false}, {"1234", false}, {"12345", true}, {"123456", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        at(1, 1);
        for (const char* k = c.typed; *k != '\0'; k++) press((uint8_t)*k);
        ASSERT_EQ(Enter_Count, strlen(c.typed));
        // Moving off the row ends the entry, so the digit count is back at 0 whether the number
        // was kept or dropped.
        press(DOWN);
        EXPECT_EQ(SetupIChoiceCount, 2);
        EXPECT_EQ(Enter_Count, 0u);
        EXPECT_EQ(inked(240, 240, 400, 272) > 0, c.kept);  // row 1's number
    }
}

TEST_F(PublicPlayPage, BackStoresOnlyFoundEntriesAndReturnsToTheBasicSettings) {
    ui_language('0');
    found(0, "12345678", 1);
    found(42, "00000042");
    memcpy(MultiPlayList[3].Multi_SongNo, "87654321", 9);  // typed once, never found
    Show_PublicSetting_Menu();
    snapshot("public_play_page.png");
    EXPECT_EQ(SetupIChoiceCount, kSwitch);
    EXPECT_GT(inked(240, 205, 400, 237), 0);  // entry 1's number
    press(BACK);
    const std::string file = links.root.read("/mnt/vod_tolm/public123456789_8.dat");
    // Two leading bytes, then 100 records of ten bytes: eight digits, a zero byte and the channel,
    // 1002 bytes in all.
    ASSERT_EQ(file.size(), 2u + 100 * 10);
    // The length is given because the expected record holds a zero byte, at which a plain string
    // literal would end.
    EXPECT_EQ(file.substr(2, 10), std::string("12345678\0\1", 10));
    // Entry 3 has a number but no found flag, so its record is stored as ten zero bytes.
    EXPECT_EQ(file.substr(2 + 3 * 10, 10), std::string(10, '\0'));
    EXPECT_EQ(file.substr(2 + 42 * 10, 8), "00000042");
    EXPECT_EQ(SetupPageFlag, 4);
    EXPECT_EQ(sub_menu_nowpage, 1);
    EXPECT_EQ(SetupIChoiceCount, 3);
}

// Back on the public-play page (67) or the personalized message (68) with a full data disk: the
// file keeps its bytes, a red notice says so for a second, and what the notice says holds: the
// public-play list in use is the stored one (no later save stores the refused change).
TEST_F(PublicPlayPage, BackOnAFullDataDiskKeepsTheFileAndSaysSo) {
    ui_language('0');
    const struct {
        int page;
        const char* file;
    } cases[] = {{67, "/mnt/vod_tolm/public123456789_8.dat"}, {68, "/mnt/vod_tolm/personalized123456789.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        found(0, "12345678", 1);
        // Both files are first stored while the disk has room, which gives the bytes that the
        // refused save must leave in place.
        ASSERT_EQ(Save_PublicSetting(1), 0);
        snprintf(Personalized_Msg[0], 21, "%s", "OLD");
        ASSERT_EQ(Save_PersonalizedFile(), 0);
        const std::string before = links.root.read(c.file);
        if (c.page == 67) {
            Show_PublicSetting_Menu();
            // Added after the page is open, so it is a change that the file does not hold yet.
            found(1, "00000042");
        } else {
            Show_PersonalizedMsg_Menu();
            snprintf(Personalized_Msg[0], 21, "%s", "NEW");
        }
        // Drops earlier timed messages, so the single shot expected below can only come from Back.
        shots_clear();
        {
            // The disk is full just for this block; the save further down needs room again.
            FullDataDisk full;
            press(BACK);
        }
        EXPECT_EQ(links.root.read(c.file), before);
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_EQ(shots()[0].ms, 1000u);
        EXPECT_EQ(shots()[0].at(82, 247), kRed);
        EXPECT_GT(shots()[0].count(90, 250, 630, 290, whitish), 100);
        EXPECT_EQ(SetupPageFlag, 4);
        if (c.page == 67) {
            EXPECT_EQ(Multi_PublicPlay_FindSong_Flag[1], 0) << "the refused entry is not in use";
            // A save that succeeds now shows which list is in use: record 1, at byte 2 + 10, must
            // still be zeros and not "00000042".
            ASSERT_EQ(Save_PublicSetting(0), 0);
            EXPECT_EQ(links.root.read(c.file).substr(2 + 10, 8), std::string(8, '\0'));
        }
    }
}
}  // namespace
