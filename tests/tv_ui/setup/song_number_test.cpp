// Song numbers typed on the setup pages with the remote: the per-song volume page (49), the
// delete-by-number page (565) and its confirmation (560), the smart-delete menu's digits (35)
// and the public-play entries (67).
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/settings/side_settings.h"
#include "library/delete_tool.h"
#include "support/full_data_disk.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/singer_rig.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"

namespace {
// These are raw key codes; digit keys are sent as their characters, '0' to '9', which are 48 to 57
// and so meet none of these.
constexpr uint8_t LEFT = 28, DOWN = 29, BACK = 64, UP = 68, RIGHT = 72, OK = 81, DEL = 85;
// Alpha, red, green, blue from the top byte down. The tests compare it exactly, so blended edge
// pixels of a yellow text do not count.
constexpr uint32_t kYellow = 0xFFFFFF00u;

// The number must have at least eight characters, as exactly eight bytes are copied and no
// terminator follows them. The volume is a raw byte: 37 means the number 37, and ' ' is the blank
// of a song without one.
SONGDATA song(const char* no, char own_volume) {
    SONGDATA s = test_song_record(0);
    memcpy(s.SongNo, no, 8);
    s.Reserved[0] = own_volume;
    return s;
}

// All three colours must exceed 224, which takes slightly blended white but not yellow, whose blue
// is 0.
bool white(uint32_t p) { return (p >> 16 & 0xFF) > 0xE0 && (p >> 8 & 0xFF) > 0xE0 && (p & 0xFF) > 0xE0; }
bool blue(uint32_t p) { return (p & 0xFF) > 0xC0 && (p >> 8 & 0xFF) < 0x40 && (p >> 16 & 0xFF) < 0x40; }

// Fixture with a small song table in which the local songs come first and the cloud song follows
// them. The tests type numbers through the key handler, then check the entry globals, the table
// and the pixels of the TV.
class SongNumber : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('0');
        // Four local songs (no own volume, 37, the old mark "e", 60) and a cloud song.
        table = {song("12345678", ' '), song("12345679", 37), song("12345680", 'e'), song("00012345", 60),
                 song("22222222", ' ')};
        // The pointer leads into the vector's own storage, so it has to be taken after the table
        // is filled, and again whenever the table is assigned anew.
        g_SongData = table.data();
        // Only the first four rows count as local. The fifth, "22222222", is reached through the
        // cloud count, which is what lets the tests tell the two kinds apart.
        g_local_song_cnt = 4;
        g_CloudCount = 1;
        g_SetupFlag = 2;
        // Starts at 0 so that a 1 after a deletion can only come from that deletion.
        ReadSongTxtFlag = 0;
        new_delete_flag = 0;
        memset(MultiPlayList, 0, sizeof MultiPlayList);
        memset(Multi_PublicPlay_FindSong_Flag, 0, sizeof Multi_PublicPlay_FindSong_Flag);
        number_entry_clear();
    }
    // These are globals that outlive the fixture, so they are put back before the base class tears
    // down the rest.
    void TearDown() override {
        g_CloudCount = 0;
        Multi_PublicPlayFlag = 0;
        new_delete_flag = 0;
        SetupRig::TearDown();
    }
    static void digits(const char* keys) {
        for (const char* k = keys; *k != '\0'; k++) press((uint8_t)*k);
    }
    // A copy of the whole 720 by 480 picture. Comparing one taken before some keys with one taken
    // after shows that the keys drew nothing lasting.
    static std::vector<uint32_t> tv() {
        const uint32_t* p = static_cast<const uint32_t*>(g_TV_surface_addr);
        return {p, p + 720 * 480};
    }
    // Counts the pixels that the predicate takes. The right and bottom edges are exclusive, and a
    // lambda passed here must capture nothing, since the parameter is a plain function pointer.
    static int count(int x0, int y0, int x1, int y1, bool (*take)(uint32_t)) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += take(px(x, y));
        return n;
    }
    // The pixels of a rectangle of the TV, row by row.
    static std::vector<uint32_t> area(int x0, int y0, int x1, int y1) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) out.push_back(px(x, y));
        return out;
    }
    // The length comes from the live counters, not from the vector's size, so a deleted song drops
    // out of the result. The explicit 8 is needed because the numbers have no terminator.
    std::vector<std::string> numbers() const {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < g_local_song_cnt + g_CloudCount; i++) out.emplace_back(table[i].SongNo, 8);
        return out;
    }
    std::vector<SONGDATA> table;
};

// ---- Page 49 ----
TEST_F(SongNumber, TheVolumePageShowsTheFoundSongsOwnVolume) {
    // The blank means no volume of its own and shows 100. A stored 37 shows as 35, on the grid of
    // 5, and the old mark 'e' shows as 30 although its byte value is 101.
    const struct {
        const char* no;
        int shown;
    } cases[] = {{"12345678", 100}, {"12345679", 35}, {"12345680", 30}, {"00012345", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        Show_SongVolumeAdj_Menu();
        // Blue marks the chosen label. It is the number's label now and must have passed to the
        // volume's label once the song is found.
        EXPECT_GT(count(140, 135, 300, 183, blue), 0);
        digits(c.no);
        EXPECT_EQ(FindSong_Flag, 1);
        EXPECT_EQ(SetupIChoiceCount, 2);
        EXPECT_EQ(TVSetup_PrivateVolume, c.shown);
        // The count returns to 0 while the typed number stays readable in Enter_NO, so the two
        // must not be taken as one state on this page.
        EXPECT_EQ(Enter_Count, 0u);
        EXPECT_STREQ(Enter_NO, c.no);
        EXPECT_GT(inked(310, 195, 480, 245), 0);
        // The volume label is chosen now, the number label is not.
        EXPECT_EQ(count(140, 135, 300, 183, blue), 0);
        EXPECT_GT(count(140, 195, 300, 243, blue), 0);
        if (c.shown == 100) snapshot("song_volume_page.png");
    }
}

// A number that is not a local song (the cloud song included): the notice for a second, then
// an empty number on row 1.
TEST_F(SongNumber, AnUnknownNumberIsRefusedOnTheVolumePage) {
    // The first number is in no row; the second is in the table, but behind the local rows.
    for (const char* no : {"99999999", "22222222"}) {
        SCOPED_TRACE(no);
        Show_SongVolumeAdj_Menu();
        // Nothing typed: the number row shows the eight places it wants, white on the page.
        const std::vector<uint32_t> empty = area(310, 135, 640, 245);
        const std::vector<uint32_t> form = area(80, 250, 640, 315);
        EXPECT_GT(count(420, 170, 500, 185, white), 0);
        // The notice is gone again when the last key returns. It is therefore looked for in the
        // picture recorded during the pause, while area() reads the final screen. Clearing first
        // makes the count of one belong to these keys.
        shots_clear();
        digits(no);
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_EQ(shots()[0].ms, 1000u);
        EXPECT_GT(shots()[0].count(160, 265, 560, 313, reddish), 0);
        EXPECT_EQ(FindSong_Flag, 0);
        EXPECT_EQ(SetupIChoiceCount, 1);
        EXPECT_EQ(Enter_Count, 0u);
        EXPECT_STREQ(Enter_NO, "");
        EXPECT_EQ(area(310, 135, 640, 245), empty) << "the number row is empty again";
        EXPECT_EQ(area(80, 250, 640, 315), form) << "the message gone, the number's form stands there again";
    }
}

// The page says what number it takes (eight digits, or five to seven and OK, as the remote's
// order entry takes them), in each UI language, and a short number with OK finds its song.
TEST_F(SongNumber, TheVolumePageSaysTheNumberItTakes) {
    // A fatal failure inside a helper ends only the helper; this wrapper ends the test as well, so
    // no picture is taken without the fonts.
    ASSERT_NO_FATAL_FAILURE(traditional_fonts());
    for (const auto& [language, picture] : {std::pair{'0', "song_volume_page_empty.png"},
                                            std::pair{'1', "song_volume_page_traditional.png"},
                                            std::pair{'2', "song_volume_page_english.png"}}) {
        SCOPED_TRACE(language);
        ui_language(language);
        Show_SongVolumeAdj_Menu();
        EXPECT_GT(count(96, 273, 624, 305, white), 100);
        snapshot(picture);
    }
    // Five digits do not complete the entry by themselves. OK fills them up with zeros in front,
    // so "12345" becomes "00012345", the fourth local song.
    ui_language('0');
    Show_SongVolumeAdj_Menu();
    digits("12345");
    press(OK);
    EXPECT_EQ(FindSong_Flag, 1);
    EXPECT_STREQ(Enter_NO, "00012345");
}

TEST_F(SongNumber, KeysTheVolumePageIgnores) {
    Show_SongVolumeAdj_Menu();
    // Taken on the fresh page, where each of the next four keys has nothing to act on.
    auto before = tv();
    press(DEL);  // nothing typed
    press(UP);
    press(LEFT);
    press(OK);  // no song found
    EXPECT_TRUE(tv() == before);
    EXPECT_EQ(SetupPageFlag, 49);

    // Delete takes the "3", so six more digits are needed: "12" and "345678" make eight, and the
    // eighth opens row 2 without OK.
    digits("123");
    press(DEL);
    EXPECT_STREQ(Enter_NO, "12");
    EXPECT_EQ(Enter_Count, 2u);
    digits("345678");
    ASSERT_EQ(SetupIChoiceCount, 2);
    // The picture is taken again because finding the song has changed the page.
    before = tv();
    digits("19");  // row 2: no digits
    press(DEL);
    press(UP);
    EXPECT_TRUE(tv() == before);
    EXPECT_STREQ(Enter_NO, "12345678");
    EXPECT_EQ(SetupIChoiceCount, 2);
}

TEST_F(SongNumber, LeftAndRightStepTheVolumeWithin10To100) {
    // The steps start from the shown volume, not from the stored byte: 37 shows 35 and goes to 40
    // and 45, and a blank shows 100 and goes to 95 and 90.
    const struct {
        char stored;
        std::vector<uint8_t> keys;
        int shown;
    } cases[] = {
        {10, {LEFT}, 10}, {100, {RIGHT}, 100}, {95, {RIGHT}, 100}, {45, {LEFT}, 40}, {' ', {LEFT, LEFT}, 90},
        {37, {RIGHT, RIGHT}, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.stored);
        // The byte has to be in place before the number is typed, since finding the song is what
        // brings its volume onto the page.
        table[0].Reserved[0] = c.stored;
        Show_SongVolumeAdj_Menu();
        digits("12345678");
        for (uint8_t k : c.keys) press(k);
        EXPECT_EQ(TVSetup_PrivateVolume, c.shown);
    }
}

// OK stores the shown volume in the song's row and its list record, then starts again.
TEST_F(SongNumber, OkStoresTheVolumeAndStartsAgain) {
    // The list file gets one record, made while the row still holds the blank. The row is set to
    // 50 only afterwards, so a 45 in the file shows that OK wrote there too and not just to the
    // table.
    SONGDATA_8 wide;
    song_txt_to_8(&table[0], &wide);
    links.root.write("/mnt/vod_tolm/song_vexo_8.txt", std::string((const char*)&wide, sizeof wide));
    table[0].Reserved[0] = 50;
    Show_SongVolumeAdj_Menu();
    digits("12345678");
    // One step down from 50, so the value to be saved is 45 and differs from what row and file
    // held before.
    press(LEFT);
    shots_clear();
    press(OK);
    EXPECT_EQ((unsigned char)table[0].Reserved[0], 45);
    // Byte 165 of the first record holds the volume. The song is row 0 and the file has one
    // record, so no record offset is added.
    EXPECT_EQ(links.root.read("/mnt/vod_tolm/song_vexo_8.txt")[165], 45);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_GT(shots()[0].count(234, 265, 426, 313, reddish), 0);  // "保存成功" centred
    EXPECT_EQ(SetupPageFlag, 49);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(FindSong_Flag, 0);
    EXPECT_EQ(Enter_Count, 0u);
    EXPECT_STREQ(Enter_NO, "");
}

TEST_F(SongNumber, BackLetsTheSongGoThenLeavesThePage) {
    Show_SongVolumeAdj_Menu();
    // Kept before typing, to check that the first Back removes both the number and the volume from
    // the screen.
    const std::vector<uint32_t> empty = area(310, 135, 590, 245);
    digits("12345679");
    // The first Back only gives up the found song and stays on page 49. With no song found, Back
    // leaves for page 3, even with four digits typed.
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 49);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_EQ(FindSong_Flag, 0);
    EXPECT_STREQ(Enter_NO, "");
    EXPECT_EQ(area(310, 135, 590, 245), empty) << "no number, no volume: the empty row";
    digits("1234");  // row 1 takes digits again
    EXPECT_EQ(Enter_Count, 4u);
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 3);
    EXPECT_EQ(SetupIChoiceCount, 1);
}

// ---- Page 35 ----
TEST_F(SongNumber, TheSmartDeleteMenuTakesDigits1To5) {
    // Each row gives the key, then the page, flag and method expected after it. Only '1' and '2'
    // raise the flag; '5' goes to the number page and leaves flag and method alone.
    const struct {
        char key;
        int page;
        int flag;
        int method;
    } cases[] = {
        {'0', 35, 0, 0}, {'6', 35, 0, 0}, {'9', 35, 0, 0}, {'1', 35, 1, 1},
        // '3' and '4' with no history: "Null list" until [Back], then the menu (listing 1) again.
        {'2', 35, 1, 2}, {'3', 35, 0, 1}, {'4', 35, 0, 1}, {'5', 565, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The state is set by hand for each case, so a method of 1 after '3' or '4' comes from
        // that key and not from the case before.
        SetupPageFlag = 35;
        new_delete_flag = 0;
        new_delete_method = 0;
        press((uint8_t)c.key);
        EXPECT_EQ(SetupPageFlag, c.page);
        EXPECT_EQ(new_delete_flag, c.flag);
        EXPECT_EQ(new_delete_method, c.method);
        // Only the listing of '1' is checked for yellow in the strip near the bottom of the
        // screen.
        if (c.key == '1') { EXPECT_GT(count(80, 375, 640, 415, [](uint32_t p) { return p == kYellow; }), 0); }
    }
}

// ---- Pages 565 and 560 ----
TEST_F(SongNumber, TheNumberPageOpensTheConfirmationOfALocalSongOnly) {
    Show_NumDelSong();
    digits("123");
    press(DEL);
    EXPECT_STREQ(Enter_NO, "12");
    EXPECT_GT(count(315, 170, 515, 225, [](uint32_t p) { return p == kYellow; }), 0);
    // Subtracting the yellow pixels leaves those of other colours, so the left part of the box
    // must show something besides the yellow digits.
    EXPECT_GT(inked(315, 175, 370, 223) - count(315, 175, 370, 223, [](uint32_t p) { return p == kYellow; }), 0);
    snapshot("delete_by_number.png");

    // The cloud song is in the table but not on the drives: refused as unknown.
    number_entry_clear();
    // The page is opened again on an empty entry; without the clearing above, the "12" typed
    // earlier could still be part of it.
    Show_NumDelSong();
    // Nothing typed: the box shows the eight places it wants.
    const std::vector<uint32_t> empty = area(315, 170, 515, 225);
    EXPECT_GT(count(440, 205, 510, 224, blue), 0);
    shots_clear();
    digits("22222222");
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_GT(shots()[0].count(160, 255, 640, 303, reddish), 0);
    EXPECT_EQ(SetupPageFlag, 565);
    EXPECT_EQ(Enter_Count, 0u);
    EXPECT_EQ(area(315, 170, 515, 225), empty) << "the box is empty again";
    // The message began left of the box, so this strip shows whether it was wiped there too.
    EXPECT_EQ(inked(160, 255, 315, 303), 0);

    // The eighth digit alone opens the confirmation; no OK is needed for a full number.
    digits("12345679");
    EXPECT_EQ(SetupPageFlag, 560);
    snapshot("delete_confirm.png");
}

TEST_F(SongNumber, OkOnTheConfirmationDeletesTheLocalSong) {
    using V = std::vector<std::string>;
    // Each row gives the number, the songs left in table order, and the local count. Deleting a
    // local song moves the later rows up, the cloud song included, and lowers only the local
    // count.
    const struct {
        const char* no;
        V left;
        uint32_t local;
    } cases[] = {
        {"12345679", V{"12345678", "12345680", "00012345", "22222222"}, 3},
        {"00012345", V{"12345678", "12345679", "12345680", "22222222"}, 3},
        // Gone meanwhile: the table stays; the drives are still cleaned.
        {"55555555", V{"12345678", "12345679", "12345680", "00012345", "22222222"}, 4},
    };
    ui_language('2');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        // The case before may have removed a row, so the table, its pointer and the count are all
        // set up afresh.
        table = {song("12345678", ' '), song("12345679", 37), song("12345680", 'e'), song("00012345", 60),
                 song("22222222", ' ')};
        g_SongData = table.data();
        g_local_song_cnt = 4;
        ReadSongTxtFlag = 0;
        Show_NumDelSong();
        // Nine bytes are the eight digits and the terminator. The entry and the page are set
        // directly because "55555555" is not in the table and could not reach page 560 by typing.
        memcpy(Enter_NO, c.no, 9);
        SetupPageFlag = 560;
        shots_clear();
        // Collects what is written to descriptor 2, standard error. The flush after the key pushes
        // out buffered text before the capture is closed and read.
        CaptureFd err(2);
        press(OK);
        fflush(stderr);
        const std::string log = err.finish();
        EXPECT_EQ(numbers(), c.left);
        EXPECT_EQ(g_local_song_cnt, c.local);
        // Each removal must be logged exactly once for the number: the line is found, then
        // searched for again from one character further on. If it is missing, the first check
        // reports it.
        for (const char* removal : {"delete no = [", "delete media of ["}) {
            const std::string line = std::string(removal) + c.no + "]";
            const size_t at = log.find(line);
            EXPECT_NE(at, std::string::npos) << line;
            EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
        }
        // "Del Success" centred in the red bar for a second.
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_EQ(shots()[0].ms, 1000u);
        EXPECT_EQ(shots()[0].at(82, 200), kRed);
        // "Del Success" has 11 characters of 24 pixels, 264 in all, so it spans 198 to 462. No
        // white may stand further left, which tells centred words from words that start at the
        // bar's edge.
        EXPECT_GT(shots()[0].count(198, 175, 198 + 24 * 11, 225, white), 0);
        EXPECT_EQ(shots()[0].count(82, 175, 190, 225, white), 0);
        EXPECT_EQ(SetupPageFlag, 565);
        // Raised in all three cases, also when the song had already left the table.
        EXPECT_EQ(ReadSongTxtFlag, 1u);
        EXPECT_EQ(Enter_Count, 0u);
    }
}

// A deletion the data disk has no room for: the song keeps its row, its records and its file, and
// the red bar says why instead of "Del Success".
TEST_F(SongNumber, OkOnTheConfirmationWithAFullDiskKeepsTheSongAndSaysSo) {
    links.root.write("/tmp/mount_count", "1");
    // The folders are the first six digits in pairs, 12/34/56, and the file name is the whole
    // number.
    const std::string media = "/mnt/net1/song/12/34/56/12345679.mpg";
    links.root.write(media, "m");
    // The table is not rebuilt between the languages: a refused deletion leaves the song in place,
    // so the second pass works on the same row.
    for (const char language : {'2', '0'}) {
        SCOPED_TRACE(language);
        ui_language(language);
        Show_NumDelSong();
        memcpy(Enter_NO, "12345679", 9);
        SetupPageFlag = 560;
        shots_clear();
        {
            // The full disk lasts only for this block, so it is there for the OK key and gone
            // before the checks below.
            FullDataDisk full;
            press(OK);
        }
        EXPECT_EQ(numbers(), (std::vector<std::string>{"12345678", "12345679", "12345680", "00012345", "22222222"}));
        EXPECT_EQ(g_local_song_cnt, 4u);
        // Stays 0, unlike after a deletion that went through.
        EXPECT_EQ(ReadSongTxtFlag, 0u);
        EXPECT_TRUE(links.root.exists(media));
        // The words of a disk full from the bar's left, where "Del Success" has nothing.
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_EQ(shots()[0].at(632, 200), kRed);
        EXPECT_GT(shots()[0].count(82, 175, 190, 225, white), 0);
        // The picture comes from the recorded shot, since the red bar has already left the screen
        // by now.
        snapshot(language == '2' ? "delete_by_number_disk_full_english.png" : "delete_by_number_disk_full.png",
                 shots()[0].px.data());
        EXPECT_EQ(SetupPageFlag, 565);
    }
}

TEST_F(SongNumber, TheConfirmationIgnoresOtherKeys) {
    Show_NumDelSong();
    digits("12345679");
    ASSERT_EQ(SetupPageFlag, 560);
    const auto before = tv();
    // The casts give the list a single element type; characters mixed with key constants would not
    // compile here.
    for (uint8_t k : {(uint8_t)'1', (uint8_t)'5', DOWN, UP, LEFT, RIGHT, DEL}) press(k);
    EXPECT_TRUE(tv() == before);
    EXPECT_EQ(SetupPageFlag, 560);
    EXPECT_EQ(g_local_song_cnt, 4u);
    // Back is the way out without deleting: the number page returns with an empty entry.
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 565);
    EXPECT_EQ(Enter_Count, 0u);
}

// ---- Page 67 ----
class PublicPlayNumber : public SongNumber {
protected:
    // Runs after the base fixture, which clears the play list and the found flags. Sub-page and
    // row together pick the entry, so kEntry and kRowY have to change along with them.
    void SetUp() override {
        SongNumber::SetUp();
        SetupPageFlag = 67;
        sub_menu_nowpage = 2;
        SetupIChoiceCount = 3;  // entry 8, its row at y 310
        Multi_PublicPlayFlag = 1;
    }
    static constexpr int kEntry = 8, kRowY = 310;
};

// Unlike on the volume page, the count stays at 8 after the song is found. That is why Delete can
// reopen the entry with seven digits, and a single digit completes it again.
TEST_F(PublicPlayNumber, AFoundNumberIsStoredAndStaysHeld) {
    digits("12345678");
    EXPECT_STREQ(MultiPlayList[kEntry].Multi_SongNo, "12345678");
    EXPECT_EQ(Multi_PublicPlay_FindSong_Flag[kEntry], 1);
    EXPECT_EQ(MultiPlayList[kEntry].Song_Chanel, 0);
    EXPECT_EQ(Enter_Count, 8u);
    EXPECT_GT(inked(400, kRowY, 460, kRowY + 32), 0);  // "原唱"
    press('5');  // a found entry takes no digit
    EXPECT_EQ(Enter_Count, 8u);

    // Delete reopens it with seven digits.
    press(DEL);
    EXPECT_STREQ(Enter_NO, "1234567");
    EXPECT_EQ(Multi_PublicPlay_FindSong_Flag[kEntry], 0);
    // Reopening also wipes the text to the right of the number, as it belongs to a found song
    // only.
    EXPECT_EQ(inked(400, kRowY, 640, kRowY + 32), 0);
    press('8');
    EXPECT_EQ(Multi_PublicPlay_FindSong_Flag[kEntry], 1);
}

TEST_F(PublicPlayNumber, ADuplicateOrUnknownNumberIsRefused) {
    // Entry 3 holds the number and is marked as found, which makes typing it again in entry 8 a
    // duplicate.
    memcpy(MultiPlayList[3].Multi_SongNo, "12345679", 9);
    Multi_PublicPlay_FindSong_Flag[3] = 1;
    memcpy(MultiPlayList[kEntry].Multi_SongNo, "87654321", 9);  // typed before, never found
    const struct {
        const char* no;
        // The order of the cases matters. A duplicate leaves the entry's old "87654321" as it was,
        // while an unknown number empties it; the other way round, the duplicate would meet an
        // empty entry.
        const char* stored;  // what the entry holds afterwards
    } cases[] = {{"12345679", "87654321"}, {"99999999", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        shots_clear();
        digits(c.no);
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_GT(shots()[0].count(80, 380, 640, 412, reddish), 0);
        EXPECT_EQ(Enter_Count, 0u);
        EXPECT_STREQ(MultiPlayList[kEntry].Multi_SongNo, c.stored);
        EXPECT_EQ(Multi_PublicPlay_FindSong_Flag[kEntry], 0);
        // Neither the refused number nor the message may remain on the screen.
        EXPECT_EQ(inked(240, kRowY, 368, kRowY + 32), 0);
        EXPECT_EQ(inked(80, 380, 640, 412), 0);
    }
    EXPECT_STREQ(MultiPlayList[3].Multi_SongNo, "12345679");
}

TEST_F(PublicPlayNumber, DigitsAreIgnoredWhilePublicPlayIsOffAndOffTheSongRows) {
    // Row 3 takes digits when public play is on, so the first case isolates the switch; rows 5 and
    // 6 are tried with it on, which isolates the row.
    const struct {
        unsigned char on;
        int row;
    } cases[] = {{0, 3}, {1, 5}, {1, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Multi_PublicPlayFlag = c.on;
        SetupIChoiceCount = c.row;
        const auto before = tv();
        digits("1234");
        EXPECT_EQ(Enter_Count, 0u);
        EXPECT_TRUE(tv() == before);
    }
}
// ---- Pages 800-809 ----
class SingerListDigits : public SingerRig {};

TEST_F(SingerListDigits, DigitsAreTheListsCommandsUntilAnEntryIsOpen) {
    using Names = std::vector<std::string>;
    const Names all = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    // Row 2, "B", is highlighted. '2' deletes it, '4' swaps it with "A" above and '7' with "C"
    // below. '1' opens a rename, and '3' an added entry, which sets both flags.
    const struct {
        char key;
        Names first_three;
        unsigned char renaming;
        unsigned short adding;
    } cases[] = {
        {'1', {"A", "B", "C"}, 1, 0}, {'2', {"A", "C", "D"}, 0, 0}, {'3', {"A", "B", "C"}, 1, 1},
        {'4', {"B", "A", "C"}, 0, 0}, {'7', {"A", "C", "B"}, 0, 0}, {'0', {"A", "B", "C"}, 0, 0},
        {'9', {"A", "B", "C"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Modified_SingerNameFlag = 0;
        ADD_SINGERFLAG = 0;
        // The table is loaded again for each key, because '2', '4' and '7' change it. The two
        // flags are cleared first, or an entry left open by '1' or '3' would swallow the next
        // digit.
        open_category(1, category_one(12));
        show_page(0, 2);
        press((uint8_t)c.key);
        // At most one of the twelve singers is gone, so taking the first three is within bounds.
        const Names left = names(1);
        EXPECT_EQ(Names(left.begin(), left.begin() + 3), c.first_three);
        EXPECT_EQ(Modified_SingerNameFlag, c.renaming);
        EXPECT_EQ(ADD_SINGERFLAG, c.adding);
    }
    // With a rename open, "2" is typed into the name: nothing is deleted.
    Modified_SingerNameFlag = 0;
    // A fresh load brings "B" back to row 2. The same key '2' that deleted it in the loop must now
    // leave all twelve names in the table.
    open_category(1, category_one(12));
    show_page(0, 2);
    press('1');
    press('2');
    EXPECT_EQ(names(1), all);
    EXPECT_EQ(Modified_SingerNameFlag, 1);
}
}  // namespace
