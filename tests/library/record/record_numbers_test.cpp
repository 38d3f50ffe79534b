// The recording list's numbers and the detail page's small routines: automatic numbers, the
// checks of typed numbers and their notices, word counts, the width of the last character, the
// full-field notice and the summary of a run.
#include <sys/statfs.h>

#include "library/record/record_list.h"
#include "library/record/record_rig.h"
#include "platform/host/plat_mount.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"

namespace {
// Space figures are given in bytes but compared in MiB: the summary test sets 1300 * MB and
// expects copy_disc_now_hd_size to read 1300.
constexpr unsigned long long MB = 1ull << 20;

class RecordNumbers : public RecordRig {
protected:
    // The space figures set for a mount point are global, so they are dropped before the rig goes
    // down; otherwise a later test would measure this one's drive.
    void TearDown() override {
        plat_mount_clear_space();
        RecordRig::TearDown();
    }
};

// Entries 0, 2 and 3 are chosen and get the lowest free numbers in turn: 500000 and 500001 are in
// the catalogue, so they receive 500002, 500003 and 500004. Entries 1 and 4 are not chosen and
// must keep the numbers they already carry.
TEST_F(RecordNumbers, AutomaticNumbersSkipTheCatalogueInListOrder) {
    install({500000, 500001, 12345});
    entries(5, {0, 2, 3});
    set_number(1, "00511111");
    set_number(4, "00522222");
    MTCopy_Get_SongNo();
    const char* want[] = {"00500002", "00511111", "00500003", "00500004", "00522222"};
    for (int i = 0; i < 5; i++) EXPECT_EQ(number(i), want[i]) << i;
    EXPECT_TRUE(notices.empty());
}

// With every number of the range in the catalogue, a chosen entry ends as a reset one: mark 'B'
// and eight zero bytes for its number. Entry 0 starts with "0053" to prove that a half-typed
// number is wiped too, not left behind as if it were usable.
TEST_F(RecordNumbers, AFullRangeGivesNoNumberPastItsEnd) {
    std::vector<int> all;
    for (int no = RECORD_NO_FIRST; no <= RECORD_NO_LAST; no++) all.push_back(no);
    install(all);
    entries(3, {0, 2});
    set_number(0, "0053");
    probe(314, 278);
    MTCopy_Get_SongNo();
    for (int i : {0, 2}) {
        EXPECT_EQ(COPYDATA[i].LF[0], 'B') << i;
        EXPECT_EQ(number(i), std::string(8, '\0')) << i;
        EXPECT_FALSE(record_entry_numbered(COPYDATA[i])) << i;
    }
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});  // one "Avalid Scope" for the run
}

// The result is 0 for a usable number, 1 for one in the catalogue, 2 for one outside 00500000 to
// 00533333 and 3 for one that another chosen entry holds. Short input is judged by its leading
// digits: "0050" matches the start of 00500999 and gives 3, while no number in the range begins
// with "0049" or "0054", so both give 2.
TEST_F(RecordNumbers, TypedNumbersAreChecked) {
    install({500007});
    const struct {
        const char* typed;
        const char* other;  // the number of chosen entry 1
        int result;
    } cases[] = {
        {"00499999", "", 2}, {"00533334", "", 2}, {"00533333", "", 0}, {"00500000", "", 0},
        {"00500007", "", 1}, {"00500008", "00500008", 3}, {"0050", "00500999", 3}, {"0049", "", 2},
        {"0054", "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        memset(COPYDATA, 0, sizeof COPYDATA);
        entries(2, {0, 1});
        set_number(0, c.typed);
        set_number(1, c.other);
        songinfo_page = 0;
        // The typed length is kept apart from the text, so both are set together to give the state
        // of a field in which exactly these digits were entered.
        Enter_Count = (uint32_t)strlen(c.typed);
        EXPECT_EQ(MTCopy_Check_SongNo(), c.result);
    }
}

// A return of 1 lets the user leave the entry, but it covers two outcomes: a good number keeps
// mark 'A', while an empty or three-digit one resets the entry to 'B'. The cases with six digits
// or more that fail the check return 0 and keep what was typed, so that it can be corrected.
TEST_F(RecordNumbers, LeavingAnEntryChecksItsNumber) {
    install({500007});
    struct Case {
        const char* typed;
        const char* other;
        int left;          // MTCopy_Check_SongNo_Data
        int notices;       // one-second notices
        char mark;         // the entry's mark after
        const char* kept;  // its number after
    };
    const Case cases[] = {
        {"005", "", 1, 0, 'B', ""},                       // reset: the copy skips it
        {"", "", 1, 0, 'B', ""},                          //
        {"005000", "", 0, 1, 'A', "005000"},              // "Avalid Scope", the entry stays
        {"0050001", "", 0, 1, 'A', "0050001"},            //
        {"00500007", "", 0, 1, 'A', "00500007"},          // "NO. Repeat"
        {"00500008", "00500008", 0, 1, 'A', "00500008"},  // "NO. Repeat"
        {"00500008", "", 1, 0, 'A', "00500008"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        memset(COPYDATA, 0, sizeof COPYDATA);
        entries(2, {0, 1});
        set_number(0, c.typed);
        set_number(1, c.other);
        strcpy(COPYDATA[0].SongName, "kept");
        songinfo_page = 0;
        USER_INPUT_STATUS = 0;
        Enter_Count = (uint32_t)strlen(c.typed);
        clear_osd(0xFF102030);
        probe(314, 278);
        EXPECT_EQ(MTCopy_Check_SongNo_Data(), c.left);
        EXPECT_EQ((int)notices.size(), c.notices);
        for (uint32_t seen : notices) EXPECT_EQ(seen, RED);
        EXPECT_EQ(osd(314, 278), 0xFF102030u);  // put back
        EXPECT_EQ(COPYDATA[0].LF[0], c.mark);
        // A full number takes all eight bytes of SongNo, so the length is capped at 8 instead of
        // relying on a terminator.
        EXPECT_EQ(std::string(COPYDATA[0].SongNo, strnlen(COPYDATA[0].SongNo, 8)), c.kept);
        // The song name shows whether the whole entry was reset or only its number: it survives a
        // refusal and is emptied together with the mark change to 'B'.
        EXPECT_EQ(std::string(COPYDATA[0].SongName), c.mark == 'B' ? "" : "kept");
        EXPECT_EQ(record_entry_numbered(COPYDATA[0]), strlen(c.kept) == 8);
    }
}

TEST_F(RecordNumbers, TheResetGivesTheDefaults) {
    for (int cd : {1, 2}) {
        // Filling the record with 'x' first makes each default visible as a write by the reset;
        // zeroed memory would hide a field that it forgot.
        memset(COPYDATA, 'x', sizeof(SONGDATA));
        set_number(0, "005");
        CD_Flag = cd;
        songinfo_page = 0;
        MTCopy_Reset_Record_Data(0);
        const SONGDATA& e = COPYDATA[0];
        EXPECT_EQ(e.SongType, cd == 2 ? '6' : '1');
        EXPECT_EQ(e.Language, 1);
        EXPECT_EQ(e.SongCnt, 1);
        EXPECT_EQ(e.SongTone, 0);
        EXPECT_EQ(e.Singer[9], 0);
        EXPECT_EQ(std::string(e.SongWord, 6), std::string(5, '\0') + "x");  // five bytes only
        EXPECT_EQ(e.LF[0], 'B');
        EXPECT_STREQ(CMD, "005");
    }
    // With argument 0 the reset depends on the typed length: three digits were reset above, but
    // four leave the entry and its 'A' alone. Argument 1 resets the same four-digit entry
    // regardless.
    set_number(0, "0050");
    COPYDATA[0].LF[0] = 'A';
    MTCopy_Reset_Record_Data(0);
    EXPECT_EQ(COPYDATA[0].LF[0], 'A');
    MTCopy_Reset_Record_Data(1);
    EXPECT_EQ(COPYDATA[0].LF[0], 'B');
}

// A run of single-byte letters is one word and each two-byte character is a word of its own, so
// "ab", one such character and "cd" make 3. Repeated spaces add nothing, and an empty or blank
// name still counts as 1. The name of eleven letters is 21 bytes long; the cut to 20 drops the
// "k", which is why it gives 10.
TEST_F(RecordNumbers, WordsOfTheSongName) {
    const struct {
        std::string name;
        int words;
    } cases[] = {
        {"ab  cd", 2},
        {"\xC4\xE3\xBA\xC3\xC2\xF0 word", 4},
        {"", 1},
        {"a b c d e f g h i j", 10},
        {"a b c d e f g h i j k", 10},
        {"ab\xC4\xE3" "cd", 3},
        {"   ", 1},
    };
    for (const auto& c : cases) {
        memset(COPYDATA[0].SongName, 0, 20);
        memcpy(COPYDATA[0].SongName, c.name.data(), std::min<size_t>(20, c.name.size()));
        songinfo_page = 0;
        Enter_Count = (uint32_t)std::min<size_t>(20, c.name.size());
        EXPECT_EQ(MTCopy_Calculate_Cnt(), c.words) << c.name;
    }
}

// The width is the number of bytes to remove for the last character: 2 for a two-byte one, else 1.
// Enter_Count may stand one past a full field, 11 for the ten-byte singer or 21 for the
// twenty-byte name, and the last byte of the field must then be examined. Field 4 gives 1 even
// though the name ends in a two-byte character.
TEST_F(RecordNumbers, WidthOfTheLastCharacter) {
    const struct {
        int field;  // USER_INPUT_STATUS
        std::string text;
        unsigned count;  // Enter_Count
        int width;
    } cases[] = {
        {2, "ab\xC4\xE3", 4, 2},
        {2, "\xC4\xE3" "a", 3, 1},
        {2, "", 0, 1},
        {3, "abcdefgh\xC4\xE3", 11, 2},  // one past the full singer: position 9
        {3, "abcdefghi" "a", 11, 1},
        {2, std::string(18, 'a') + "\xC4\xE3", 21, 2},
        {4, "\xC4\xE3", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        memset(&COPYDATA[0], 0, sizeof(SONGDATA));
        memcpy(c.field == 3 ? COPYDATA[0].Singer : COPYDATA[0].SongName, c.text.data(), c.text.size());
        songinfo_page = 0;
        USER_INPUT_STATUS = c.field;
        Enter_Count = c.count;
        EXPECT_EQ(MTCopy_Check_Clean_Word(), c.width);
    }
}

TEST_F(RecordNumbers, TheInputFullNoticeIsShownAndTakenAway) {
    fonts_and_pages();
    clear_osd(0xFF102030);
    probe(318, 383);
    MTCopy_Show_Input_Full_Msg();
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    // The box is 465 - 317 = 148 pixels wide and 420 - 382 = 38 high, so this count demands that
    // every pixel under the notice is restored.
    EXPECT_EQ(count(0xFF102030, 317, 382, 465, 420), 148 * 38);
}

TEST_F(RecordNumbers, TheInputFullNoticeText) {
    fonts_and_pages();
    clear_osd(0);
    std::vector<uint32_t> during;
    // The pointer is static so that the hook's lambda can reach the vector without capturing
    // anything.
    static std::vector<uint32_t>* seen;
    seen = &during;
    plat_clock_set_sleep_hook([](uint64_t us) {
        // The notice is on screen only during its one-second pause, so the frame is copied from
        // inside that sleep; shorter sleeps are ignored.
        if (us >= 1000000) {
            const uint32_t* p = static_cast<uint32_t*>(g_TV_surface_addr);
            seen->assign(p, p + 720 * 480);
        }
    });
    MTCopy_Show_Input_Full_Msg();
    ASSERT_FALSE(during.empty());
    // The same row drawn alone on the same box.
    clear_osd(0);
    MTBox(317, 382, 465, 420, RED);
    tv_menu_text(327, 385, WHITE, BLACK, Add_Song[71]);
    const uint32_t* p = static_cast<uint32_t*>(g_TV_surface_addr);
    // The whole 720 by 480 frame is compared, so anything drawn outside the box fails as well.
    EXPECT_TRUE(std::equal(during.begin(), during.end(), p));
    // Two boxes without text would also be equal; this makes sure that the row really has lit
    // pixels.
    EXPECT_GT(bright(327, 385, 465, 417), 50);
}

// Songs marked 'A' as the summary lists them; n entries with numbers 00500000 on.
void recorded(int n, char tone = 'M') {
    memset(COPYDATA, 0, sizeof COPYDATA);
    // copy_icount is the index of the last entry, not a count, so an empty list has -1.
    copy_icount = n - 1;
    for (int i = 0; i < n; i++) {
        char no[16];
        snprintf(no, sizeof no, "%08d", RECORD_NO_FIRST + i);
        memcpy(COPYDATA[i].SongNo, no, 8);
        snprintf(COPYDATA[i].SongName, 20, "song %d", i);
        COPYDATA[i].SongTone = tone;
        COPYDATA[i].LF[0] = 'A';
    }
    songinfo_copysong = n;
}

TEST_F(RecordNumbers, SummaryPagesAndRows) {
    fonts_and_pages();
    const struct {
        int songs, page, pages, rows;
    } cases[] = {{7, 0, 1, 7}, {8, 0, 2, 7}, {8, 1, 2, 1}, {0, 0, 1, 0}, {14, 1, 2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.songs) + " songs, page " + std::to_string(c.page));
        recorded(c.songs);
        // Page 0 is drawn first and the screen is not cleared in between, so with eight songs page
        // 1 must itself wipe the six rows it does not use.
        if (c.page > 0) MTCopy_Show_SongInfo(0);
        MTCopy_Show_SongInfo(c.page);
        EXPECT_EQ(songinfo_tpage, c.pages);
        for (int r = 0; r < 7; r++) EXPECT_EQ(bright(75, 176 + 37 * r, 330, 176 + 37 * r + 32) > 0, r < c.rows) << r;
    }
}

// A run that entered no song leaves its summary saying why on the first row, not empty.
TEST_F(RecordNumbers, AnEmptySummarySaysWhyTheRunStopped) {
    fonts_and_pages();
    recorded(0);
    for (const char* note : {(const char*)nullptr, Add_Song[40]}) {
        record_run_note = note;
        clear_osd(0);
        MTCopy_Show_SongInfo(0);
        EXPECT_EQ(bright(75, 176, 330, 208) > 0, note != nullptr);
    }
    // The note is a global pointer and would otherwise appear in the summary of a later test.
    record_run_note = nullptr;
}

TEST_F(RecordNumbers, SummaryHeadShowsSourceAndSongsThatFit) {
    fonts_and_pages();
    root.write("/mnt/net1/x", "");
    plat_mount_set_space("/mnt/net1", 1300 * MB, 9000 * MB);
    CD_Flag = 2;
    recorded(1);
    clear_osd(0);
    // No picture: the page's texts alone.
    root.write("/mnt/net1/vod_tolm/record/record_list_e.pd", "");
    MTCopy_Show_SongInfo(0);
    EXPECT_EQ(copy_disc_now_hd_size, 1300);
    // All four areas are copied before the first comparison, because drawn_alone clears the page.
    const auto dvd = area(312, 80, 60, 32), fit = area(524, 80, 64, 32), page = area(460, 113, 16, 32),
               pages = area(583, 113, 16, 32);
    EXPECT_EQ(dvd, drawn_alone(312, 80, "DVD", 60, 32));
    EXPECT_EQ(fit, drawn_alone(524, 80, "   4", 64, 32));  // (1300 - 300) / 250
    EXPECT_EQ(page, drawn_alone(460, 113, "1", 16, 32));
    EXPECT_EQ(pages, drawn_alone(583, 113, "1", 16, 32));
    // A drive that cannot be measured keeps the last figure; a VCD fits (MiB - 100) / 50.
    CD_Flag = 1;
    now_copy_to_up_hdd = 1;
    now_get_up_hdd_no = 4;
    clear_osd(0);
    MTCopy_Show_SongInfo(0);
    EXPECT_EQ(copy_disc_now_hd_size, 1300);
    EXPECT_EQ(area(524, 80, 64, 32), drawn_alone(524, 80, "  24", 64, 32));
}

// A tone other than 'M', 'F' or 'G' is shown as "Comp." and also written back to the entry as 'O',
// so drawing the summary changes the data.
TEST_F(RecordNumbers, SummaryRowsShowNumberToneAndName) {
    fonts_and_pages();
    root.write("/mnt/net1/vod_tolm/record/record_list_e.pd", "");
    const struct {
        char tone;
        const char* row;
        char after;
    } cases[] = {{'M', "00500000 Man", 'M'}, {'F', "00500000 Female", 'F'}, {'G', "00500000Group", 'G'},
                 {'X', "00500000 Comp.", 'O'}, {0, "00500000 Comp.", 'O'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        recorded(1, c.tone);
        strcpy(COPYDATA[0].SongName, "0123456789012345678\xC4");  // 20 bytes, a lead byte last
        clear_osd(0);
        MTCopy_Show_SongInfo(0);
        EXPECT_EQ(COPYDATA[0].SongTone, c.after);
        const auto row = area(75, 176, 260, 32), name = area(339, 176, 340, 32);
        EXPECT_EQ(row, drawn_alone(75, 176, c.row, 260, 32));
        // The lone lead byte at the end of the name has no second half and must not be drawn,
        // leaving 19 digits.
        EXPECT_EQ(name, drawn_alone(339, 176, "0123456789012345678", 340, 32));
    }
}

// The songs a run did not record follow those it entered, in yellow: the number with "Cut"
// and the reason; they count for the pages, and the run's note stays away while there are any.
TEST_F(RecordNumbers, SummaryListsTheSongsNotRecordedAfterThoseEntered) {
    fonts_and_pages();
    root.write("/mnt/net1/vod_tolm/record/record_list_e.pd", "");
    recorded(9);
    record_run_note = Add_Song[40];
    // Clearing two of nine marks leaves seven entered songs, which fill page 0 exactly. The two
    // failures therefore open page 1, and two pages result only if they are counted.
    COPYDATA[2].LF[0] = COPYDATA[5].LF[0] = 0;
    record_failure[2] = RECORD_DISC_GONE;
    record_failure[5] = RECORD_WRITE_FAILED;
    songinfo_copysong = 7;
    clear_osd(0);
    MTCopy_Show_SongInfo(0);
    EXPECT_EQ(songinfo_tpage, 2);
    clear_osd(0);
    MTCopy_Show_SongInfo(1);
    const struct {
        int row;
        const char* number;
        const char* reason;
    } rows[] = {{0, "00500002 Cut", "Disc taken out"}, {1, "00500005 Cut", "Write error"}};
    std::vector<std::vector<uint32_t>> shown;  // taken before drawn_alone clears the page
    for (const auto& r : rows) {
        shown.push_back(area(75, 176 + 37 * r.row, 260, 32));
        shown.push_back(area(339, 176 + 37 * r.row, 300, 32));
    }
    EXPECT_EQ(bright(75, 176 + 37 * 2, 650, 176 + 37 * 2 + 32), 0) << "no third row";
    for (size_t k = 0; k < std::size(rows); k++) {
        SCOPED_TRACE(rows[k].number);
        const int y = 176 + 37 * rows[k].row;
        EXPECT_EQ(shown[2 * k], drawn_alone(75, y, rows[k].number, 260, 32, YELLOW));
        EXPECT_EQ(shown[2 * k + 1], drawn_alone(339, y, rows[k].reason, 300, 32, YELLOW));
    }
    record_run_note = nullptr;
}

TEST(RecordDigits, DecimalValue) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"0", 0}, {"00533333", 533333}, {"1234", 1234}, {"", 0}};
    // The leading zeros of "00533333" must not turn the value into octal. The cast only satisfies
    // the parameter type: the texts are literals, so the routine may read but not write them.
    for (const auto& c : cases) EXPECT_EQ(MTstrtod(const_cast<char*>(c.text)), c.value) << c.text;
}
}  // namespace
