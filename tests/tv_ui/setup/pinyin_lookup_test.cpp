// The setup's pinyin entry: the dictionary look-up with its bounds, the candidate pages and
// their arrows, OK, the paging keys, choosing and Back.
#include <cstdio>
#include <string>

#include "core/setup.h"
#include "library/add_song.h"
#include "library/record/roman_word.h"
#include "support/pinyin_dictionary.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
const std::string DIC = "/mnt/vod_tolm/font/dic.txt";

// n distinct GBK characters from the first level-1 row on.
std::string gbk_run(int n) {
    std::string out;
    for (int i = 0; i < n; i++) {
        out += (char)(0xB0 + i / 94);
        out += (char)(0xA1 + i % 94);
    }
    return out;
}

bool inked_blue(uint32_t p) { return blue(p); }

class PinyinLookup : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        // "wu" five characters, "ni" six, "da" three, "ba" more than the box holds, and "e",
        // last in the file, a count past its end.
        links.root.write(DIC, pinyin_dictionary::dictionary({{"wu", gbk_run(5)},
                                                             {"ni", gbk_run(6)},
                                                             {"da", gbk_run(3)},
                                                             {"ba", gbk_run(1100)},
                                                             {"e", gbk_run(2), 5000}}));
        Roman_ReadDic();
        ASSERT_NE(g_ROMAN_FILE, nullptr);
        MTBox(80, 75, 640, 415, kPanel);
        tv_setup_pinyin_reset();
    }
    void TearDown() override {
        if (g_ROMAN_FILE != nullptr) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        tv_setup_pinyin_reset();
        SetupRig::TearDown();
    }
    // The letters typed in the box, the cursor on the last one, then OK.
    static bool type_ok(const char* letters) {
        snprintf(WInput, sizeof WInput, "%s", letters);
        NInput_Point = (int)strlen(letters) - 1;
        ShowInputBox = 1;
        return tv_setup_pinyin_ok();
    }
    static int glyph_ink(int k) { return count(230 + 40 * k, 382, 262 + 40 * k, 414, inked_blue); }
    static int digit_ink(int k) { return count(240 + 40 * k, 350, 256 + 40 * k, 382, inked_blue); }
    static int arrow_ink(int x) { return count(x, 355, x + 32, 382, inked_blue); }
    static bool entry_empty() {
        return WInput[0] == '\0' && eng_input[0] == '\0' && eng_input_count == 0 && NInput_Point == 0 &&
               Choice_Font == 0 && ShowInputBox == 0 && roman_word_total == 0;
    }
};

TEST_F(PinyinLookup, FindsTheSyllablesCharactersWithinTheFile) {
    struct Case {
        const char* pinyin;
        int result, total;
    } cases[] = {
        {"ni", 0, 6},    {"wu", 0, 5},
        {"zh", -1, 0},   // no syllable
        {"NI", -1, 0},   // the table is lower case
        {"ba", 0, 1024}, // the first 1024 of a longer list
        {"e", 0, 2},     // the count runs past the file's end: what the file holds
        {"a", 0, 0},     // listed without characters
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TVSetupRoman_find_word(c.pinyin), c.result) << c.pinyin;
        EXPECT_EQ(roman_word_total, c.total) << c.pinyin;
    }
    ASSERT_EQ(TVSetupRoman_find_word("ni"), 0);
    const std::string six = gbk_run(6);
    EXPECT_EQ(roman_word_temp[5].wd[1], (unsigned char)six[10]);  // the lead byte second
    EXPECT_EQ(roman_word_temp[5].wd[0], (unsigned char)six[11]);
}

TEST_F(PinyinLookup, UnknownSyllableShowsNoSpellAndEmptiesTheEntry) {
    for (const char* pinyin : {"zh", "a"}) {
        shots_clear();
        ASSERT_TRUE(type_ok(pinyin));
        ASSERT_EQ(shots().size(), 1u) << pinyin;
        EXPECT_EQ(shots()[0].ms, 1000u);
        EXPECT_GT(shots()[0].count(230, 355, 400, 390, reddish), 30) << pinyin;  // "No Spell"
        EXPECT_TRUE(entry_empty()) << pinyin;
        EXPECT_EQ(inked(185, 347, 480, 415), 0) << pinyin;
    }
    EXPECT_FALSE(tv_setup_pinyin_ok());  // an empty box: the editor's own OK runs
}

TEST_F(PinyinLookup, CandidatePagesAndArrows) {
    struct Case {
        const char* pinyin;
        int pages, first_page;
        bool right_arrow;
    } cases[] = {{"wu", 1, 5, false}, {"ni", 2, 5, true}, {"da", 1, 3, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(type_ok(c.pinyin));
        EXPECT_EQ(Choice_Font, 1);
        EXPECT_EQ(Modified_ContentFlag, 1);
        EXPECT_EQ(roman_word_page, c.pages) << c.pinyin;
        EXPECT_EQ(select_word, c.first_page) << c.pinyin;
        for (int k = 0; k < 5; k++) {
            EXPECT_EQ(glyph_ink(k) > 20, k < c.first_page) << c.pinyin << " candidate " << k;
            EXPECT_EQ(digit_ink(k) > 10, k < c.first_page) << c.pinyin << " digit " << k;
        }
        EXPECT_EQ(arrow_ink(435) > 10, c.right_arrow) << c.pinyin;
        EXPECT_EQ(arrow_ink(190), 0) << c.pinyin;
        if (c.right_arrow) snapshot("setup_pinyin_candidates.png");
        tv_setup_pinyin_close(480);
    }
}

TEST_F(PinyinLookup, PagingKeys) {
    ASSERT_TRUE(type_ok("ni"));
    EXPECT_FALSE(tv_setup_pinyin_page_key(72, false));  // the message page: Right does not page
    EXPECT_EQ(roman_word_nowpage, 0);
    EXPECT_TRUE(tv_setup_pinyin_page_key(72, true));
    EXPECT_EQ(roman_word_nowpage, 1);
    EXPECT_EQ(select_word, 1);
    EXPECT_GT(glyph_ink(0), 20);
    EXPECT_EQ(glyph_ink(1), 0);
    EXPECT_GT(arrow_ink(190), 10);
    EXPECT_EQ(arrow_ink(435), 0);
    snapshot("setup_pinyin_second_page.png");
    EXPECT_TRUE(tv_setup_pinyin_page_key(20, false));  // the last page stays
    EXPECT_EQ(roman_word_nowpage, 1);
    EXPECT_TRUE(tv_setup_pinyin_page_key(23, false));
    EXPECT_EQ(roman_word_nowpage, 0);
    EXPECT_EQ(select_word, 5);
    EXPECT_TRUE(tv_setup_pinyin_page_key(28, true));  // the first page stays
    EXPECT_EQ(roman_word_nowpage, 0);
    EXPECT_FALSE(tv_setup_pinyin_page_key(29, true));
}

TEST_F(PinyinLookup, ChoosingACandidate) {
    const std::string three = gbk_run(3), six = gbk_run(6);
    char out[2];
    ASSERT_TRUE(type_ok("da"));
    EXPECT_FALSE(tv_setup_pinyin_candidate('4', out));  // three on the page
    EXPECT_FALSE(tv_setup_pinyin_candidate('0', out));
    ASSERT_TRUE(tv_setup_pinyin_candidate('2', out));
    EXPECT_EQ(std::string(out, 2), three.substr(2, 2));
    tv_setup_pinyin_taken();
    EXPECT_EQ(WInput[0], '\0');
    EXPECT_EQ(Choice_Font, 0);
    EXPECT_EQ(inked(185, 347, 480, 415), 0);

    ASSERT_TRUE(type_ok("ni"));
    ASSERT_TRUE(tv_setup_pinyin_page_key(20, false));
    EXPECT_FALSE(tv_setup_pinyin_candidate('2', out));
    ASSERT_TRUE(tv_setup_pinyin_candidate('1', out));
    EXPECT_EQ(std::string(out, 2), six.substr(10, 2));
}

TEST_F(PinyinLookup, BackClosesTheBoxOnly) {
    ASSERT_TRUE(type_ok("ni"));
    tv_setup_pinyin_close(480);
    EXPECT_TRUE(entry_empty());
    EXPECT_EQ(inked(185, 347, 480, 415), 0);
    char out[2];
    EXPECT_FALSE(tv_setup_pinyin_candidate('1', out));
    EXPECT_FALSE(tv_setup_pinyin_page_key(20, false));
}

TEST_F(PinyinLookup, NoDictionary) {
    fclose(g_ROMAN_FILE);
    g_ROMAN_FILE = nullptr;
    shots_clear();
    ASSERT_TRUE(type_ok("ni"));
    ASSERT_EQ(shots().size(), 2u);  // "No dictionary", then "No Spell"
    EXPECT_GT(shots()[0].count(230, 355, 400, 390, reddish), 30);
    EXPECT_TRUE(entry_empty());
    char out[2];
    EXPECT_FALSE(tv_setup_pinyin_candidate('1', out));

    // A dictionary cut inside its header: the message waits a moment for a key.
    links.root.write(DIC, std::string(10, '\0'));
    Roman_ReadDic();
    EXPECT_EQ(TVSetupRoman_find_word("ni"), -1);
    EXPECT_GT(count(230, 355, 400, 390, reddish), 30);
}
}  // namespace
