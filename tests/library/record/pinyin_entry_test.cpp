// The recording pages' pinyin entry: the syllable look-up in a small dictionary, the candidate
// pages with their arrows, the letter, [Enter], paging, pick and [Delete] keys, and the
// initial-letter table.
#include <cstdio>

#include "core/settings/side_settings.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_rig.h"
#include "library/record/roman_word.h"
#include "platform/host/plat_fs.h"
#include "support/pinyin_dictionary.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/multitap.h"
#include "tv_ui/tv_menu.h"

namespace {
using pinyin_dictionary::Entry;

// n characters B0A1, B0A2, ...
std::string characters(int n, unsigned char lead = 0xB0) {
    std::string s;
    for (int k = 0; k < n; k++) s += std::string{(char)lead, (char)(0xA1 + k)};
    return s;
}

class PinyinEntry : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        dictionary({{"zuo", characters(3, 0xD7)},
                    {"ng", characters(1)},
                    {"m", characters(2)},
                    {"q", characters(1)},
                    {"a", characters(9)},
                    {"ba", characters(16)},
                    {"o", characters(20), 1100},    // more than a list holds
                    {"e", characters(3), 2000}});  // a count past the file's end
        roman_flag = 1;
        sel_word = 0;
        OrgInput = 0;
        NStep = 0;
        InputTimer = 0;
        MTRoman_Initial();
        copy_usb_flags(1);
    }
    void TearDown() override {
        close_dictionary();
        roman_flag = 0;
        copy_usb_flags(0);
        InputTimer = 0;
        RecordRig::TearDown();
    }
    static void copy_usb_flags(int on) { copy_disc_flag = on; }
    void dictionary(const std::vector<Entry>& entries) {
        close_dictionary();
        root.write("/mnt/vod_tolm/font/dic.txt", pinyin_dictionary::dictionary(entries));
        g_ROMAN_FILE = plat_fopen("/mnt/vod_tolm/font/dic.txt", "rb");
        ASSERT_NE(g_ROMAN_FILE, nullptr);
    }
    static void close_dictionary() {
        if (g_ROMAN_FILE != nullptr) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
    }
    static std::string candidates() {
        std::string s;
        for (int k = 0; k < roman_word_total; k++) s += std::string{(char)roman_word_temp[k].wd[1], (char)roman_word_temp[k].wd[0]};
        return s;
    }
    // The syllable looked up and its page 0 open, as [Enter] leaves it.
    static void open(const char* letters) {
        strcpy(eng_input, letters);
        eng_input_count = (uint8_t)strlen(letters);
        ASSERT_EQ(roman_entry_enter(), 0);
        ASSERT_EQ(sel_word, 1);
    }
    // Pixels of yellow text (its edges blend) in the 32-pixel cell at (x, y).
    static int yellow(int x, int y) {
        int n = 0;
        for (uint32_t p : area(x, y, 32, 32)) n += (p & 0xF0F0C0) == 0xF0F000;
        return n;
    }
};

TEST_F(PinyinEntry, SyllablesAreLookedUp) {
    const struct {
        const char* letters;
        int result;
        std::string found;
    } cases[] = {
        {"zuo", 0, characters(3, 0xD7)}, {"ng", 0, characters(1)}, {"m", 0, characters(2)},
        {"q", 0, characters(1)},          {"v", -1, ""},             {"zuoa", -1, ""},
        {"e", 0, characters(3)},          // cut to what the file holds
        {"ai", 0, ""},                    // in the table, no characters
    };
    for (const auto& c : cases) {
        roman_word_total = 77;
        EXPECT_EQ(MTRoman_find_word(c.letters), c.result) << c.letters;
        EXPECT_EQ(candidates(), c.found) << c.letters;
    }
    EXPECT_EQ(MTRoman_find_word("o"), 0);
    EXPECT_EQ(roman_word_total, 23);  // from its first character to the file's end
    dictionary({{"o", characters(94) + characters(94, 0xB1) + std::string(2 * 1000, '\xB2')}});
    EXPECT_EQ(MTRoman_find_word("o"), 0);
    EXPECT_EQ(roman_word_total, ROMAN_WORD_MAX);
}

TEST_F(PinyinEntry, NoDictionaryNoCandidates) {
    for (int missing : {0, 1}) {
        SCOPED_TRACE(missing ? "dictionary not open" : "dictionary flag clear");
        if (missing)
            close_dictionary();
        else
            roman_flag = 0;
        EXPECT_EQ(MTRoman_find_word("zuo"), -1);
        EXPECT_EQ(roman_word_total, 0);
        // A page asked for all the same draws nothing.
        roman_word_total = 9;
        roman_word_page = 2;
        clear_osd(0xFF102030);
        Chinese_Roman_Page(0);
        EXPECT_EQ(count(0xFF102030, 0, 0, 720, 480), 720 * 480);
        EXPECT_EQ(roman_entry_letter('2'), 1);  // the pinyin keys do nothing
        EXPECT_EQ(eng_input[0], '\0');
    }
}

TEST_F(PinyinEntry, CandidatePagesAndTheirArrows) {
    fonts_and_pages();
    Record_Review_Org_Save_OSD(115, 110, 470, 315);
    struct Case {
        const char* letters;
        int page;
        int shown;  // select_word
        bool right, left;
    };
    const Case cases[] = {
        {"a", 0, 8, true, false}, {"a", 1, 1, false, true}, {"ba", 0, 8, true, false}, {"ba", 1, 8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letters) + " page " + std::to_string(c.page));
        MTCopy_Init_Input_Val();
        open(c.letters);
        if (c.page == 1) {
            EXPECT_EQ(roman_entry_page_key(20), 0);
        }
        EXPECT_EQ(roman_word_nowpage, c.page);
        EXPECT_EQ(select_word, c.shown);
        for (int k = 0; k < 8; k++) {
            EXPECT_EQ(yellow(155 + 40 * k, 315) > 0, k < c.shown) << k;  // ① ... ⑧
            EXPECT_EQ(yellow(155 + 40 * k, 350) > 0, k < c.shown || (c.right && k == c.shown)) << k;
        }
        EXPECT_EQ(yellow(475, 350) > 0, c.right && c.shown == 8);
        EXPECT_EQ(yellow(115, 350) > 0, c.left);
    }
    // Paging stays within the pages; up and down do nothing while a page is open.
    EXPECT_EQ(roman_entry_page_key(72), 0);
    EXPECT_EQ(roman_word_nowpage, 1);
    EXPECT_EQ(roman_entry_page_key(29), 0);
    EXPECT_EQ(roman_entry_page_key(28), 0);
    EXPECT_EQ(roman_word_nowpage, 0);
    EXPECT_EQ(roman_entry_page_key(23), 0);
    EXPECT_EQ(roman_word_nowpage, 0);
    EXPECT_EQ(roman_entry_page_key(81), 1);
}

TEST_F(PinyinEntry, LettersAreTappedAndDeleted) {
    fonts_and_pages();
    // Keys 2..7 give their first letters a, d, g, j, m, p; the seventh letter replaces the sixth.
    for (char k : std::string("234567")) {
        EXPECT_EQ(roman_entry_letter(k), 0);
        EXPECT_EQ(roman_sec, 1);
    }
    EXPECT_STREQ(eng_input, "adgjmp");
    EXPECT_EQ(eng_input_count, 5);  // the sixth is still being tapped
    EXPECT_EQ(roman_entry_letter('9'), 0);
    EXPECT_STREQ(eng_input, "adgjmw");
    EXPECT_EQ(eng_input_count, 6);
    EXPECT_EQ(roman_entry_letter('9'), 0);  // the same key again: the next letter of the key
    EXPECT_STREQ(eng_input, "adgjmx");
    // [Delete] with six: five left.
    EXPECT_EQ(roman_entry_delete(), 0);
    EXPECT_STREQ(eng_input, "adgjm");
    EXPECT_EQ(eng_input_count, 5);
    for (int n = 4; n >= 0; n--) {
        EXPECT_EQ(roman_entry_delete(), 0);
        EXPECT_EQ((int)eng_input_count, n);
    }
    EXPECT_EQ(roman_entry_delete(), 1);  // none left: the field's own delete
    // The multi-tap pause commits a letter; the next key then types the next one.
    EXPECT_EQ(roman_entry_letter('9'), 0);
    multitap_commit_recording();  // what the pause does
    EXPECT_EQ(eng_input_count, 1);
    EXPECT_EQ(roman_entry_letter('9'), 0);
    EXPECT_STREQ(eng_input, "ww");
}

TEST_F(PinyinEntry, EnterLooksTheLettersUp) {
    fonts_and_pages();
    EXPECT_EQ(roman_entry_enter(), 1);  // no letters: the page's own [Enter]
    // "v": no such syllable, "No Spell" for a second, the letters stay.
    EXPECT_EQ(roman_entry_letter('8'), 0);
    EXPECT_EQ(roman_entry_letter('8'), 0);
    EXPECT_EQ(roman_entry_letter('8'), 0);
    EXPECT_STREQ(eng_input, "v");
    probe(338, 383);
    EXPECT_EQ(roman_entry_enter(), 0);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    EXPECT_EQ(sel_word, 0);
    EXPECT_STREQ(eng_input, "v");
    // "zuo" opens its page; [Enter] again does nothing.
    MTCopy_Init_Input_Val();
    for (char k : std::string("9999" "88" "666")) roman_entry_letter(k);
    EXPECT_STREQ(eng_input, "zuo");
    EXPECT_EQ(roman_entry_enter(), 0);
    EXPECT_EQ(sel_word, 1);
    EXPECT_EQ(eng_input_count, 3);
    EXPECT_EQ(candidates(), characters(3, 0xD7));
    EXPECT_EQ(roman_word_page, 1);
    EXPECT_EQ(select_word, 3);
    EXPECT_EQ(roman_entry_enter(), 0);
    EXPECT_EQ(roman_entry_letter('2'), 1);  // digits pick while a page is open
    // [Delete] closes the page and takes the last letter.
    EXPECT_EQ(roman_entry_delete(), 0);
    EXPECT_EQ(sel_word, 0);
    EXPECT_STREQ(eng_input, "zu");
}

TEST_F(PinyinEntry, APickedCharacterGoesIntoTheField) {
    fonts_and_pages();
    Record_Review_Org_Save_OSD(115, 110, 470, 315);
    struct Case {
        int field;
        std::string before;
        char key;
        std::string after;
        int full_notices;
    };
    const Case cases[] = {
        {2, "ab", '2', "ab\xB0\xA2", 0},
        {2, std::string(18, 'a'), '1', std::string(18, 'a') + "\xB0\xA1", 0},
        {2, std::string(19, 'a'), '1', std::string(19, 'a'), 1},  // "Input full", unchanged
        {3, std::string(8, 'b'), '8', std::string(8, 'b') + "\xB0\xA8", 0},
        {3, std::string(9, 'b'), '1', std::string(9, 'b'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before + " " + c.key);
        memset(&COPYDATA[0], 0, sizeof(SONGDATA));
        memcpy(c.field == 2 ? COPYDATA[0].SongName : COPYDATA[0].Singer, c.before.data(), c.before.size());
        songinfo_page = 0;
        USER_INPUT_STATUS = c.field;
        Enter_Count = (uint32_t)c.before.size();
        MTCopy_Init_Input_Val();
        open("a");
        probe(318, 383);
        EXPECT_EQ(roman_entry_pick(c.key), 0);
        const char* field = c.field == 2 ? COPYDATA[0].SongName : COPYDATA[0].Singer;
        EXPECT_EQ(std::string(field, strnlen(field, c.field == 2 ? 20 : 10)), c.after);
        EXPECT_EQ(Enter_Count, c.after.size());
        EXPECT_EQ((int)notices.size(), c.full_notices);
        // The entry is emptied either way.
        EXPECT_EQ(sel_word, 0);
        EXPECT_EQ(eng_input[0], '\0');
        EXPECT_EQ(yellow(155, 350), 0);
    }
    // Key 2 on a page of one candidate does nothing.
    memset(&COPYDATA[0], 0, sizeof(SONGDATA));
    USER_INPUT_STATUS = 2;
    Enter_Count = 0;
    open("a");
    roman_entry_page_key(20);
    EXPECT_EQ(roman_entry_pick('2'), 0);
    EXPECT_EQ(Enter_Count, 0u);
    EXPECT_EQ(sel_word, 1);
    EXPECT_EQ(roman_entry_pick('1'), 0);
    EXPECT_EQ(std::string(COPYDATA[0].SongName), "\xB0\xA9");
}

TEST_F(PinyinEntry, InitialLetterTable) {
    std::string table(9000, '\0');
    table[2] = 'A';
    table[0xD5 * 94 + 0xC5 - 16703] = 'Z';
    root.write("/mnt/vod_tolm/font/new_tab.txt", table);
    const struct {
        unsigned offset;
        int letter;
    } cases[] = {{2, 'A'}, {0xD5 * 94 + 0xC5 - 16703, 'Z'}, {3, 0}, {100000, 0}};
    for (const auto& c : cases) EXPECT_EQ(Analysis_Find_Index(c.offset), c.letter) << c.offset;
    ASSERT_EQ(plat_remove("/mnt/vod_tolm/font/new_tab.txt"), 0);
    EXPECT_EQ(Analysis_Find_Index(2), -1);
}

TEST_F(PinyinEntry, TheGeneratedInitialLetterTable) {
    const std::string make = std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-dictionary '" + root.dir() + "'";
    ASSERT_EQ(system(make.c_str()), 0);
    const struct {
        const char* gbk;
        int letter;
    } cases[] = {{"\xB0\xA1", 'A'}, {"\xD5\xC5", 'Z'}, {"\xC8\xFD", 'S'}, {"\xD6\xD0", 'Z'}};  // 啊 张 三 中
    for (const auto& c : cases) {
        const unsigned char b0 = (unsigned char)c.gbk[0], b1 = (unsigned char)c.gbk[1];
        EXPECT_EQ(Analysis_Find_Index(b0 * 94u + b1 - 16703u), c.letter) << c.gbk;
    }
}
}  // namespace
