// The singer-name entry on the remote: the five input methods, the candidates, Delete, the
// full name and the symbols.
#include <algorithm>

#include "library/add_song.h"
#include "library/record/roman_word.h"
#include "tv_ui/setup/singer_rig.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char METHOD_KEY = 92, RIGHT = 72;
const std::string ZHANG = "\xD5\xC5";  // a Chinese character (GBK)

class SingerNameInput : public SingerRig {
protected:
    // A new singer's entry in category 1 (three singers), in method m.
    void open_add(int m) {
        open_category(1, category_one(3));
        Proc_AddSinger();
        ASSERT_EQ(Modified_SingerNameFlag, 1);
        for (int i = 0; i < m; i++) Proc_ChangeInputMethod();
        ASSERT_EQ(TVSeup_SpareInputChange_Flag, m);
    }
    // A rename entry on a singer named name, in method m.
    void open_rename(const std::string& name, int m) {
        open_category(1, singer_record("1001", name));
        SetupIChoiceCount = 1;
        Proc_ModifiedSingerName();
        for (int i = 0; i < m; i++) Proc_ChangeInputMethod();
    }
    // Candidates: the characters of text (GBK pairs), as the look-up hands them over.
    static void candidates(const std::string& text) {
        roman_word_total = (int)text.size() / 2;
        for (int i = 0; i < roman_word_total; i++) {
            roman_word_temp[i].wd[1] = (unsigned char)text[2 * i];
            roman_word_temp[i].wd[0] = (unsigned char)text[2 * i + 1];
        }
        singer_name_show_candidates();
    }
    static std::vector<uint32_t> area(int x0, int y0, int x1, int y1) {
        std::vector<uint32_t> out;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) out.push_back(px(x, y));
        return out;
    }
};

TEST_F(SingerNameInput, DigitKeysTypeByMethod) {
    struct Case {
        int method;
        std::string keys;  // RIGHT and METHOD_KEY act as those keys
        std::string name;
        int point;
    } cases[] = {
        {1, "2223", "CD", 3},
        {2, "22" "\x48" "2", "ba", 3},
        {1, "7777" "7", "P", 2},   // the fifth press comes round again
        {2, "9999", "z", 2},
        {3, "123", "123", 5},
        {3, "0", "0", 3},
        {1, "01", "", 2},  // keys 0 and 1 type no letter
        {4, "23", "", 2},
        {1, "2" "\x5C" "\x5C" "5", "A5", 4},  // the method key fixes the pending A; then digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << " keys " << c.keys);
        open_add(c.method);
        for (char k : c.keys) {
            if (k == METHOD_KEY) Proc_ChangeInputMethod();
            else Proc_SingerNameInput(k);
        }
        EXPECT_EQ(entry_name(), c.name);
        EXPECT_EQ(TVSetup_NInputPoint, c.point);
    }
}

TEST_F(SingerNameInput, AFullNameTakesNothingMore) {
    struct Case {
        const char* what;
        std::string name;
        int method;
        std::string keys;
    } cases[] = {
        {"ten letters, another letter key", "ABCDEFGHIJ", 1, "3"},
        {"ten letters, a digit", "ABCDEFGHIJ", 3, "4"},
        {"nine letters and one pending, another key", "ABCDEFGHI", 1, "2" "3"},
        {"a Chinese character at bytes 9 and 10, a digit", "ABCDEFGH" + ZHANG, 3, "5"},
        {"a Chinese character at bytes 9 and 10, a letter", "ABCDEFGH" + ZHANG, 2, "5"},
        {"a Chinese character at bytes 9 and 10, Right", "ABCDEFGH" + ZHANG, 1, "\x48" "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_rename(c.name, c.method);
        const std::string before = entry_name();
        for (char k : c.keys) Proc_SingerNameInput(k);
        const std::string after = entry_name();
        EXPECT_LE(after.size(), 10u);
        EXPECT_EQ(after.substr(0, before.size()), before);
        EXPECT_LE(TVSetup_NInputPoint, 12);
        if (before.size() == 10) {
            EXPECT_EQ(after, before);
        }
    }
    // A symbol and a candidate on a full name.
    open_rename("ABCDEFGH" + ZHANG, 4);
    Proc_SymbolInput();
    EXPECT_EQ(entry_name(), "ABCDEFGH" + ZHANG);
    open_rename("ABCDEFGHI", 0);
    candidates(ZHANG + ZHANG);
    Proc_SingerNameInput('1');
    EXPECT_EQ(entry_name(), "ABCDEFGHI");
    EXPECT_EQ(Choice_Font, 1);
}

TEST_F(SingerNameInput, PinyinLettersAndCandidates) {
    open_add(0);
    keys("9999" "44" "2" "66" "4");  // z h a n g
    EXPECT_STREQ(WInput, "zhang");
    EXPECT_EQ(ShowInputBox, 1);
    EXPECT_EQ(Save_File, 0);
    snapshot("singer_pinyin_entry.png");

    // OK found three characters: the list opens over the pinyin box.
    candidates("\xD5\xC5\xD5\xC2\xD5\xC4");
    EXPECT_EQ(Choice_Font, 1);
    EXPECT_EQ(select_word, 3);
    EXPECT_GT(inked(230, 382, 230 + 40 * 3, 414), 100);
    snapshot("singer_pinyin_candidates.png");
    Proc_SingerNameInput('4');  // above the three on the page
    EXPECT_EQ(Choice_Font, 1);
    Proc_SingerNameInput('2');
    EXPECT_EQ(entry_name(), "\xD5\xC2");
    EXPECT_EQ(TVSetup_NInputPoint, 4);
    EXPECT_EQ(Choice_Font, 0);
    EXPECT_EQ(ShowInputBox, 0);
    EXPECT_STREQ(WInput, "");
    EXPECT_EQ(Save_File, 1);

    // The second page of candidates.
    keys("22");
    candidates(std::string(10, 'x') + ZHANG);
    roman_word_nowpage = 1;
    select_word = 1;
    Proc_SingerNameInput('1');
    EXPECT_EQ(entry_name(), "\xD5\xC2" + ZHANG);

    // Seven different letter keys: six letters kept, the last replaced.
    open_add(0);
    keys("2345678");
    EXPECT_EQ(strlen(WInput), 6u);
    EXPECT_STREQ(WInput, "adgjmt");
    // Keys 0 and 1 type no pinyin.
    open_add(0);
    keys("01");
    EXPECT_STREQ(WInput, "");
}

TEST_F(SingerNameInput, PinyinWithNoCandidateIsCleared) {
    open_add(0);
    keys("22");
    shots_clear();
    singer_name_pinyin_ok();
    ASSERT_FALSE(shots().empty());
    EXPECT_EQ(shots().back().ms, 1000u);
    EXPECT_GT(shots().back().count(230, 355, 400, 390, reddish), 50);  // "No Spell"
    EXPECT_STREQ(WInput, "");
    EXPECT_EQ(ShowInputBox, 0);
    EXPECT_EQ(Choice_Font, 0);
}

TEST_F(SingerNameInput, DeleteRemovesTheLastCharacterWhole) {
    struct Case {
        std::string name;
        int method;
        std::string keys;
        std::string left;
    } cases[] = {
        {"AB" + ZHANG, 1, "", "AB"},
        {"AB", 1, "", "A"},
        {"", 1, "", ""},
        {"AB", 1, "33", "AB"},  // the pending E goes first
        {ZHANG, 3, "7", ZHANG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " keys " + c.keys);
        if (c.name.empty()) open_add(c.method);
        else open_rename(c.name, c.method);
        keys(c.keys);
        Proc_SingerNameDel();
        EXPECT_EQ(entry_name(), c.left);
        EXPECT_EQ(TVSetup_NInputPoint, 2 + c.left.size());
        if (!c.name.empty()) {
            EXPECT_EQ(Save_File, 1);
        }
    }
    // Pinyin letters go one at a time; the box closes with the last.
    open_add(0);
    keys("99" "44");
    Proc_SingerNameDel();
    EXPECT_STREQ(WInput, "x");
    Proc_SingerNameDel();
    EXPECT_STREQ(WInput, "");
    EXPECT_EQ(ShowInputBox, 0);
}

TEST_F(SingerNameInput, SymbolsOnlyInTheSymbolMethod) {
    open_add(2);
    Proc_SymbolInput();
    EXPECT_EQ(entry_name(), "");
    EXPECT_EQ(symbol_count, 16);

    open_add(4);
    for (int i = 0; i < 6; i++) Proc_SymbolInput();
    EXPECT_EQ(entry_name(), "(");
    EXPECT_EQ(TVSetup_NInputPoint, 2);
    EXPECT_EQ(InputTimer, 1u);
    // The method key fixes it and moves on.
    Proc_ChangeInputMethod();
    EXPECT_EQ(TVSeup_SpareInputChange_Flag, 0);
    EXPECT_EQ(symbol_count, 16);
    EXPECT_EQ(TVSetup_NInputPoint, 3);
    EXPECT_EQ(entry_name(), "(");
}

TEST_F(SingerNameInput, TheMethodKeyCyclesWithItsCaptions) {
    ui_language('0');
    open_add(0);
    const struct {
        int method;
        const char* caption;  // GBK
    } order[] = {{1, "[ABC]"}, {2, "[abc]"}, {3, "[123]"}, {4, "[\xB7\xFB\xBA\xC5]"}, {0, "[\xC6\xB4\xD2\xF4]"}};
    for (const auto& o : order) {
        SCOPED_TRACE(o.caption);
        Proc_ChangeInputMethod();
        EXPECT_EQ(TVSeup_SpareInputChange_Flag, o.method);
        std::vector<uint32_t> shown = area(85, 355, 181, 390);
        // The same caption drawn afresh where it stands.
        MTBox(85, 355, 181, 390, kPanel);
        show_str32(85, 355, 0xFFFFFFFF, 0xFF000000, o.caption);
        EXPECT_EQ(shown, area(85, 355, 181, 390));
        EXPECT_GT(inked(85, 355, 181, 390), 100);
        // The symbol hint beside it only with the symbols.
        EXPECT_EQ(inked(200, 355, 560, 390) > 0, o.method == 4);
    }
    // With the candidate list open the key does nothing.
    Choice_Font = 1;
    Proc_ChangeInputMethod();
    EXPECT_EQ(TVSeup_SpareInputChange_Flag, 0);
}

TEST_F(SingerNameInput, BackRestoresARenamedRow) {
    open_rename("ABC", 1);
    keys("33");
    EXPECT_EQ(entry_name(), "ABCE");
    Cancel_SpareInput();
    EXPECT_EQ(Modified_SingerNameFlag, 0);
    EXPECT_EQ(TVSeup_SpareInputChange_Flag, 0);
    EXPECT_EQ(entry_name(), "ABC");
    EXPECT_EQ(TVSetup_NInputPoint, 5);
    EXPECT_EQ(names(1), std::vector<std::string>{"ABC"});
    // No entry open: the digit keys type nothing.
    Proc_SingerNameInput('2');
    EXPECT_EQ(entry_name(), "ABC");
}
}  // namespace
