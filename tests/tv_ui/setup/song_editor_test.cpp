// The song information editor on the remote: page 51 finds the song, page 816 shows it on three
// sub-pages; the text rows take letters, digits and pinyin candidates; Left and Right step the
// choice fields; Back leaves without saving.
#include <cstring>
#include <string>

#include "core/catalogue/song_data.h"
#include "library/add_song.h"
#include "library/record/roman_word.h"
#include "support/pinyin_dictionary.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/song_fields.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/tv_menu.h"

namespace {
constexpr uint8_t NEXT = 20, PREV = 23, LEFT = 28, DOWN = 29, BACK = 64, UP = 68, RIGHT = 72, OK = 81, DEL = 85,
                  METHOD = 92;
const std::string ZHANG = "\xD5\xC5", WANG = "\xCD\xF5";  // two Chinese characters (GBK)

template <size_t N>
void put(char (&field)[N], const std::string& text) {
    memset(field, ' ', N);
    memcpy(field, text.data(), std::min(text.size(), N));
}

class SongEditor : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        ui_language('0');
        SONGDATA s = test_song_record(12345678);
        put(s.Singer, "AB CD");
        put(s.SongName, "LOVE");
        s.SongType = 'f';
        s.Country = '8';
        s.Language = '6';
        s.SongTone = 'M';
        s.SongCnt = ':';
        s.Dance = ' ';
        s.SongMode = '1';
        table = {s};
        g_SongData = table.data();
        g_local_song_cnt = 1;
        g_SetupFlag = 2;
        // "zhang": two characters.
        links.root.write("/mnt/vod_tolm/font/dic.txt", pinyin_dictionary::dictionary({{"zhang", ZHANG + WANG}}));
        Roman_ReadDic();
        tv_setup_pinyin_reset();
        TimeOut = 0;
    }
    void TearDown() override {
        if (g_ROMAN_FILE != nullptr) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        tv_setup_pinyin_reset();
        FindSong_Flag = 0;
        SetupRig::TearDown();
    }
    // Page 51, the number typed: the editor opens on sub-page 1.
    void open() {
        Show_SongInfo_Menu();
        for (char c : std::string("12345678")) press((uint8_t)c);
        ASSERT_EQ(SetupPageFlag, 816);
    }
    // The editor open on the singer's row with the singer given, the method m chosen.
    void singer_row(const std::string& singer, int m = 0) {
        put(table[0].Singer, singer);
        open();
        press(DOWN);
        press(DOWN);
        for (int i = 0; i < m; i++) press(METHOD);
        ASSERT_EQ(TVSeup_SpareInputChange_Flag, m);
    }
    static void keys(const std::string& k) {
        for (char c : k) press((uint8_t)c);
    }
    // The pause timer's Right: the pending letter ends.
    static void pause() {
        TimeOut = 1;
        press(RIGHT);
    }
    std::vector<SONGDATA> table;
};

TEST_F(SongEditor, TextRowsOpenWithTheirCursorBehindTheText) {
    const struct {
        std::string singer, name;
        int row;  // on sub-page 1
        std::string text;
        int cursor;
    } cases[] = {
        {"AB CD", "LOVE", 4, "AB CD", 5},
        {"AB", "12345678901234567890", 5, "12345678901234567890", 19},
        {"ABCDEFGH" + ZHANG, "X", 4, "ABCDEFGH" + ZHANG, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        put(table[0].Singer, c.singer);
        put(table[0].SongName, c.name);
        open();
        EXPECT_EQ(SetupIChoiceCount, 2);
        for (int r = 2; r < c.row; r++) press(DOWN);
        ASSERT_EQ(SetupIChoiceCount, c.row);
        EXPECT_EQ(std::string(c.row == 4 ? Song_Info_Singer : Song_Info_SongName), c.text);
        EXPECT_EQ(TVSetup_NInputPoint, c.cursor);
    }
}

TEST_F(SongEditor, LettersAndDigitsKeepToTheRow) {
    const struct {
        std::string singer;
        int method;       // 1 upper case, 2 lower case, 3 digits
        std::string keys; // 'p' is the pause that ends a letter
        std::string want;
    } cases[] = {
        {"", 1, "222", "C"},
        {"", 1, "23", "AD"},
        {"", 2, "22p2", "ba"},
        {"", 3, "12", "12"},
        {"ABCDEFGHIJ", 1, "2", "ABCDEFGHIA"},        // a full row: the last byte is overwritten
        {"ABCDEFGH" + ZHANG, 1, "2", "ABCDEFGH" + ZHANG},  // ... but never half a character
        {"ABCDEFGH" + ZHANG, 3, "1", "ABCDEFGH" + ZHANG},
        {"ABCDEFGHI", 3, "12", "ABCDEFGHI1"},         // digits stop at the tenth byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.singer + " " + c.keys);
        singer_row(c.singer, c.method);
        for (char k : c.keys) k == 'p' ? pause() : press((uint8_t)k);
        EXPECT_EQ(std::string(Song_Info_Singer), c.want);
    }
}

TEST_F(SongEditor, PinyinCandidatesGoIntoTheText) {
    const struct {
        std::string singer;
        std::string want;
        int cursor;
    } cases[] = {
        {"AB", "AB" + WANG, 4},
        {"ABCDEFGHI", "ABCDEFGHI", 9},  // two bytes do not fit behind position 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.singer);
        singer_row(c.singer);
        keys("9999" "44" "2" "66" "4");  // z h a n g
        EXPECT_STREQ(WInput, "zhang");
        press(OK);
        ASSERT_EQ(Choice_Font, 1);
        EXPECT_EQ(select_word, 2);
        press('3');  // above the two offered
        EXPECT_EQ(Choice_Font, 1);
        press('2');
        EXPECT_EQ(std::string(Song_Info_Singer), c.want);
        EXPECT_EQ(TVSetup_NInputPoint, c.cursor);
        if (c.want != c.singer) {
            EXPECT_EQ(Choice_Font, 0);
            EXPECT_STREQ(WInput, "");
        }
    }
    // Back with candidates offered closes them, the text kept.
    singer_row("AB");
    keys("9999" "44" "2" "66" "4");
    press(OK);
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 816);
    EXPECT_EQ(Choice_Font, 0);
    EXPECT_EQ(std::string(Song_Info_Singer), "AB");
    snapshot("song_editor_singer.png");
}

TEST_F(SongEditor, DeleteTakesWholeCharacters) {
    const struct {
        std::string singer;
        int method;
        std::string keys;
        int deletes;
        std::string want;
    } cases[] = {
        {"AB" + ZHANG, 1, "", 1, "AB"},
        {"AB" + ZHANG, 1, "", 4, ""},
        {"AB", 0, "946", 1, "AB"},  // a pinyin letter goes first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.singer);
        singer_row(c.singer, c.method);
        keys(c.keys);
        for (int d = 0; d < c.deletes; d++) press(DEL);
        EXPECT_EQ(std::string(Song_Info_Singer), c.want);
        EXPECT_EQ(TVSetup_NInputPoint, (int)c.want.size());
        if (!c.keys.empty()) {
            EXPECT_EQ(std::string(WInput), "wg");
        }
    }
}

TEST_F(SongEditor, ChoiceRowsStepAndShowTheirTexts) {
    open();
    // Sub-page 1: channel "f" right to "1", area "8" shown as all singers, right to "A".
    EXPECT_EQ(table[0].Country, '8');
    EXPECT_STREQ(Song_Info_Country, "\xC8\xAB\xB2\xBF\xB8\xE8\xD0\xC7");  // 全部歌星
    press(RIGHT);
    EXPECT_EQ(g_Setup_SongData.SongType, '1');
    press(LEFT);
    press(LEFT);
    EXPECT_EQ(g_Setup_SongData.SongType, 'd');
    press(DOWN);
    press(RIGHT);
    EXPECT_EQ(g_Setup_SongData.Country, 'A');
    // Sub-page 2: language "6" right to "E"; a stored ":" word count shows "more words".
    press(NEXT);
    EXPECT_EQ(sub_menu_nowpage, 2);
    EXPECT_EQ(SetupIChoiceCount, 1);
    EXPECT_STREQ(Song_Info_SongCnt, "\xB6\xE0\xD7\xD6\xB2\xBF");  // 多字部
    press(RIGHT);
    EXPECT_EQ(g_Setup_SongData.Language, 'E');
    press(DOWN);
    press(DOWN);
    press(RIGHT);
    EXPECT_EQ(g_Setup_SongData.SongCnt, '1');
    // Sub-page 3 below row 5: no volume of its own shows 100, Left takes 5.
    press(DOWN);
    press(DOWN);
    press(DOWN);
    EXPECT_EQ(sub_menu_nowpage, 3);
    EXPECT_EQ(TVSetup_PrivateVolume, 100);
    press(DOWN);
    press(DOWN);
    press(LEFT);
    EXPECT_EQ(TVSetup_PrivateVolume, 95);
    snapshot("song_editor_volume.png");
    // Up from row 1 of sub-page 3 enters sub-page 2 on its last row.
    press(UP);
    press(UP);
    press(UP);
    EXPECT_EQ(sub_menu_nowpage, 2);
    EXPECT_EQ(SetupIChoiceCount, 5);
    EXPECT_EQ(TVSeup_SpareInputChange_Flag, 2);
    // Back without a pinyin entry: page 51, every change gone.
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 51);
    EXPECT_EQ(FindSong_Flag, 0);
    EXPECT_EQ(table[0].SongType, 'f');
    EXPECT_EQ(table[0].Language, '6');
}

TEST_F(SongEditor, EnglishTablesShowTheirTextsWhole) {
    ui_language('2');
    table[0].Country = '8';
    table[0].Language = '1';
    table[0].SongCnt = ':';
    open();
    EXPECT_STREQ(Song_Info_Country, "ALL");
    press(NEXT);
    EXPECT_STREQ(Song_Info_Language, "CHINESE");
    EXPECT_STREQ(Song_Info_SongCnt, "more words");
    snapshot("song_editor_english.png");
}
}  // namespace
