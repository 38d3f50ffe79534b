// The DVD variant of the fast confirmation and detail input pages: where they draw, the
// numbering notice, the page's own save of its picture area, and the field rules that differ
// from the pages of every source.
#include <algorithm>
#include <functional>
#include <string>

#include "core/vexo_uart.h"
#include "library/record/detail_layout.h"
#include "library/record/dvd_record_pages.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_rig.h"
#include "library/record/record_wizard.h"
#include "library/record/roman_word.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_fs.h"
#include "support/pinyin_dictionary.h"
#include "support/test_pictures.h"

namespace {
// Digits reach the page as their ASCII codes, 48 to 57, through the same one-byte argument; none
// of these key codes falls in that range.
constexpr uint8_t PAGE_DOWN = 20, PAGE_UP = 23, LEFT = 28, DOWN = 29, BACK = 64, RIGHT = 72, ENTER = 81, DEL = 85;
// PAGE is on the screen when the detail page opens and so goes into its save; OTHER is painted
// later. A pixel that turns back to PAGE was therefore restored from the save.
constexpr uint32_t PAGE = 0xFF204060, OTHER = 0xFF603020;

// The tests drive the pages through globals: USER_INPUT_STATUS holds the field being edited,
// COPYDATA the entries, and keys go one by one to MTCopy_DVD_Mode2_Input. A probe pixel set before
// a call collects the colours of notices shown during it, since a notice is gone again when the
// call returns. The detail page holds the dvd_detail_save buffer from its opening until BACK.
class DvdRecordPages : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        install({});
        CD_Flag = 2;
        copy_disc_flag = 1;
        copy_disc_now_hd_size = 4321;
        roman_flag = 0;
        sel_word = 0;
        select_word = 0;
        MTCopy_Init_Input_Val();
        record_all_page = 1;
        record_active_page = 0;
    }
    void TearDown() override {
        // BACK frees the detail page's save, so it comes before the rig is taken down. It is sent
        // after each test, including those that never opened the page or have left it already.
        MTCopy_DVD_Mode2_Input((char)BACK);
        if (g_ROMAN_FILE != nullptr) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        roman_flag = 0;
        copy_disc_flag = 0;
        CD_Flag = 1;
        RecordRig::TearDown();
    }
    // The TV fonts only: the page pictures are not there, so the OSD keeps what a test paints.
    void fonts() {
#ifdef KVOD_MAKE_FONTS
        place_build_tree(generated_font_dir("record", "fnt32chs.txt fnt48chs.txt"), root.host("/mnt/vod_tolm/font"));
#endif
        Open_FNT();
    }
    static void key(uint8_t k) { MTCopy_DVD_Mode2_Input((char)k); }
    static void keys(const std::string& ks) {
        for (char k : ks) key((uint8_t)k);
    }
    // The detail page of entry 0 (chosen), opened on its number field over a painted OSD.
    static void detail_page() {
        entries(3, {0});
        // Painted before the list call below, because that call saves the picture area as it then
        // stands.
        clear_osd(PAGE);
        USER_INPUT_STATUS = 0;
        songinfo_page = 0;
        MTCopy_DVD_Mode2_List(1);
    }
    static void type_number(const std::string& digits) {
        // Eight deletes empty the field whatever it held, as a number has at most eight digits.
        for (int k = 0; k < 8; k++) key(DEL);
        keys(digits);
    }
    // Pixels of text drawn in yellow (its edges blend) inside [x0, x1) x [y0, y1).
    static int yellowish(int x0, int y0, int x1, int y1) {
        // Red and green must be at least 0xF0 and blue below 0x40: 0xFFFFFF00 counts, white
        // 0xFFFFFFFF does not.
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += (osd(x, y) & 0xF0F000) == 0xF0F000 && (osd(x, y) & 0xC0) == 0;
        return n;
    }
    static uint64_t ms_of(const std::function<void()>& f) {
        const uint64_t t0 = plat_clock_ms();
        f();
        return plat_clock_ms() - t0;
    }
};

TEST_F(DvdRecordPages, TheFastPageDrawsFurtherLeftAndNumbersUnderItsNotice) {
    fonts();
    // The count sits 30 pixels left of its old place: 12 fills the cells at 314 and 330, 7 only
    // the one at 330. The blank check starts 16 pixels past the old place, at 360 for 12, because
    // the new digits reach to 346 and would touch an old cell starting at 344.
    const struct {
        int chosen;
        int count_x, old_count_x;
    } cases[] = {{12, 314, 344}, {7, 330, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Clears the marks of the case before; entries 7 to 11 of the first case could otherwise
        // still count as chosen in the second.
        memset(COPYDATA, 0, sizeof COPYDATA);
        std::vector<int> chosen;
        for (int i = 0; i < c.chosen; i++) chosen.push_back(i);
        entries(c.chosen, chosen);
        clear_osd(0);
        probe(530, 240);
        MTCopy_DVD_Mode1_Message();
        EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "the numbering notice for a second";
        EXPECT_EQ(count(RED, 140, 213, 539, 250), 0) << "the display is put back";
        EXPECT_EQ(number(0), "00500000");
        char last[16];
        snprintf(last, sizeof last, "%08d", 500000 + c.chosen - 1);
        EXPECT_EQ(number(c.chosen - 1), last) << "numbered in order";
        EXPECT_GT(bright(c.count_x, 164, c.count_x + 16, 196), 0) << "the count";
        EXPECT_EQ(bright(c.old_count_x + 16, 164, c.old_count_x + 32, 196), 0);
        EXPECT_GT(bright(242 + 4 * 16, 363, 242 + 8 * 16, 395), 0) << "the free space";
        EXPECT_GT(bright(164, 55, 164 + 48, 87), 0) << "DVD";
        EXPECT_EQ(COPYDATA[0].SongTone, 'O');
        EXPECT_EQ(COPYDATA[0].SongType, '6');
    }
    EXPECT_EQ(record_layout, &RECORD_LAYOUT) << "the pages of every source are left as they were";
}

TEST_F(DvdRecordPages, TheDetailPageKeepsItsWholePictureAreaInABufferOfItsOwn) {
    fonts();
    std::fill(saved.begin(), saved.end(), 0x12345678u);
    probe(530, 240);
    detail_page();
    EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "the numbering notice";
    EXPECT_EQ(number(0), "00500000");
    ASSERT_NE(dvd_detail_save, nullptr);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 0x12345678u), (long)saved.size()) << "the shared buffer is not written";
    EXPECT_GT(yellowish(150, 115, 150 + 128, 147), 0) << "the number at x 150";
    // Eight digits of 16 pixels from x 150 end at 278. Drawn from x 195 they would reach 323,
    // inside this strip.
    EXPECT_EQ(yellowish(150 + 128, 115, 195 + 150, 147), 0);
    EXPECT_GT(bright(110, 52, 142, 84), 0) << "page 01";
    EXPECT_GT(bright(180, 52, 212, 84), 0) << "of 01";

    // The prompt line and its areas come back from the page's own save, from x 70.
    clear_osd(OTHER);
    MTCopy_DVD_Mode2_Show_Input_Message();
    EXPECT_EQ(osd(72, 420), PAGE);
    EXPECT_EQ(osd(498, 420), PAGE);
    EXPECT_EQ(osd(502, 420), OTHER) << "430 wide";
    clear_osd(OTHER);
    USER_INPUT_STATUS = 7;
    MTCopy_DVD_Mode2_Show_Input(0);
    EXPECT_EQ(osd(420 + 79, 250 + 31), PAGE) << "the category field, 45 further left";
    EXPECT_EQ(osd(465 + 79, 250 + 31), OTHER);

    key(BACK);
    EXPECT_EQ(dvd_detail_save, nullptr) << "freed when the page is left";
    clear_osd(OTHER);
    // BACK left the save null, so this call must leave the pixel as painted instead of copying
    // over it.
    MTCopy_DVD_Mode2_Show_Input(0);
    EXPECT_EQ(osd(420 + 79, 250 + 31), OTHER) << "nothing is read from a freed save";
}

TEST_F(DvdRecordPages, TheNumberTakesFiveOrEightDigitsAndNoticesStayTwoSeconds) {
    detail_page();
    // A wrong length, such as four or six digits, keeps the field without a notice; a number of
    // the right length that the page refuses brings the red notice and also keeps it. Only an
    // accepted number moves on to field 1.
    const struct {
        std::string digits;
        int field_after;
        bool notice;
    } cases[] = {
        {"0050", 0, false}, {"00500", 1, false}, {"005000", 0, false},
        {"00500001", 1, false}, {"00600000", 0, true}, {"00599", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        USER_INPUT_STATUS = 0;
        type_number(c.digits);
        probe(280, 300);
        const uint64_t ms = ms_of([] { key(ENTER); });
        EXPECT_EQ(USER_INPUT_STATUS, c.field_after);
        EXPECT_EQ(!notices.empty(), c.notice);
        if (c.notice) {
            EXPECT_EQ(notices[0], RED);
            EXPECT_EQ(ms, 2000u);
            EXPECT_EQ(count(RED, 268, 277, 416, 314), 0) << "put back";
        }
    }
    // Another chosen entry's number: "NO. Repeat" in the same box; down takes the number too.
    COPYDATA[1].LF[0] = 'A';
    set_number(1, "00500007");
    USER_INPUT_STATUS = 0;
    type_number("00500007");
    probe(270, 310);
    key(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 0);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    // The refused number is still in the field, so DOWN is refused again; x 420 lies just outside
    // the notice's box and must not see red.
    probe(420, 300);
    key(DOWN);
    EXPECT_NE(notices, std::vector<uint32_t>{RED}) << "the box ends at x 416";
}

TEST_F(DvdRecordPages, SelectorsCycleTheirOwnRanges) {
    detail_page();
    struct Case {
        int field, from;
        uint8_t key;
        int to;
    };
    // Language runs 0 to 11, Country 0 to 7, Dance and SongMode 0 to 8, and stepping past either
    // end comes round to the other.
    const Case cases[] = {
        {4, 0, LEFT, 11}, {4, 11, RIGHT, 0}, {4, 0, RIGHT, 1},  {5, 4, RIGHT, 5}, {5, 7, RIGHT, 0},
        {5, 0, LEFT, 7},  {6, 0, LEFT, 8},   {6, 8, RIGHT, 0},  {7, 0, LEFT, 8},  {7, 8, RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " from " << c.from);
        USER_INPUT_STATUS = c.field;
        SONGDATA& e = COPYDATA[0];
        char* v = c.field == 4 ? &e.Language : c.field == 5 ? &e.Country : c.field == 6 ? &e.Dance : &e.SongMode;
        *v = (char)c.from;
        key(c.key);
        EXPECT_EQ(*v, c.to);
    }
}

TEST_F(DvdRecordPages, PinyinPagesOnlyWithPageKeysAndNoSpellStaysTwoSeconds) {
    std::string many;
    for (int k = 0; k < 10; k++) many += std::string{'\xD6', (char)(0xD0 + k)};
    root.write("/mnt/vod_tolm/font/dic.txt", pinyin_dictionary::dictionary({{"zhong", many}}));
    g_ROMAN_FILE = plat_fopen("/mnt/vod_tolm/font/dic.txt", "rb");
    ASSERT_NE(g_ROMAN_FILE, nullptr);
    roman_flag = 1;
    detail_page();
    USER_INPUT_STATUS = 2;
    INPUTMODE_SELECT_STATUS = 0;
    Enter_Count = 0;
    // "v": no such syllable.
    keys("888");
    probe(300, 400);
    const uint64_t ms = ms_of([] { key(ENTER); });
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    EXPECT_EQ(ms, 2000u);
    EXPECT_EQ(sel_word, 0);

    // Drops the "v" typed above before zhong is looked up; the selection state is then set by hand
    // rather than typed.
    MTCopy_Init_Input_Val();
    ASSERT_EQ(MTRoman_find_word("zhong"), 0);
    sel_word = 1;
    roman_word_page = 2;
    roman_word_nowpage = 0;
    Chinese_Roman_Page(0);
    // Each row starts from the page the row before left: RIGHT stays on 0, PAGE_DOWN goes to 1,
    // LEFT stays on 1, PAGE_UP returns to 0.
    const struct {
        uint8_t key;
        int page;
    } cases[] = {{RIGHT, 0}, {PAGE_DOWN, 1}, {LEFT, 1}, {PAGE_UP, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.key);
        EXPECT_EQ(MTCopy_DVD_Mode2_Chinese_Input((char)c.key), 0);
        EXPECT_EQ(roman_word_nowpage, c.page);
    }
}

// Checks only that the pictures are written and that the keys reach field 2; how the pages look is
// left to the viewer.
TEST_F(DvdRecordPages, PagesForAPersonToLookAt) {
    fonts_and_pages();
    std::vector<int> chosen;
    for (int i = 0; i < 12; i++) chosen.push_back(i);
    entries(12, chosen);
    MTCopy_DVD_Mode1_Message();
    EXPECT_EQ(plat_png_write(test_picture_path("record_dvd_fast.png").c_str(), static_cast<uint32_t*>(g_TV_surface_addr),
                             720, 480),
              0);
    USER_INPUT_STATUS = 0;
    songinfo_page = 0;
    record_all_page = 12;
    cdfsize[0] = 123LL << 20;
    MTCopy_DVD_Mode2_List(1);
    key(DOWN);
    key('2');
    key(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 2);
    EXPECT_EQ(plat_png_write(test_picture_path("record_dvd_detail.png").c_str(),
                             static_cast<uint32_t*>(g_TV_surface_addr), 720, 480),
              0);
}
}  // namespace
