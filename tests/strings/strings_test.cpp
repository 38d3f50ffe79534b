// The UI string tables: their sizes, a few texts byte for byte, and the language switch.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/setup.h"
#include "strings/list_copy_strings.h"
#include "strings/record_failure_strings.h"
#include "strings/restart_ahead_strings.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/song_missing_strings.h"
#include "strings/vexo_all_strings.h"

namespace {

// One switched table with its two sources, and the row count it must have.
struct Table {
    const char* name;
    // Points at the array that Change_Message() fills with row pointers, so reading through it
    // shows the language selected last.
    const char** active;
    std::size_t active_rows;
    const char* const* chinese;
    const char* const* english;
    // Counted on the Chinese table alone. The English one is read over the same range, so it must
    // have at least as many rows.
    std::size_t source_rows;
    std::size_t expected_rows;
};

// Builds an entry from the bare table name: TABLE(msg, 51) gives the name "msg", the array msg and
// its size, the sources cmsg and emsg, the size of cmsg, and 51. std::size() accepts only the real
// array, so a table declared as a pointer would not compile here.
#define TABLE(t, rows)                                                                        \
    Table {                                                                                   \
        #t, t, std::size(t), c##t, e##t, std::size(c##t), rows                                \
    }

// The row counts are written out by hand and not derived, so that a row added to or lost from a
// table fails the test. A new table needs an entry here and a higher total in the first test.
const std::vector<Table> kTables = {
    TABLE(msg, 51),
    TABLE(MainMenu1, 19),
    TABLE(SingerMenu, 10),
    TABLE(LangMenu, 12),
    TABLE(ChineseMenu, 9),
    TABLE(SpareMenu, 3),
    TABLE(SongTypeMenu, 9),
    TABLE(DanceMenu, 8),
    TABLE(MyLoveMenu, 3),
    TABLE(CollectMenu, 2),
    TABLE(MyLove_Msg, 1),
    TABLE(MyLove_Log, 1),
    TABLE(INPUT, 5),
    TABLE(Tvset_effect, 2),
    TABLE(Tvset_film, 6),
    TABLE(Tvset_service, 1),
    TABLE(call_msg, 5),
    TABLE(ExternalCommandMsg, 11),
    TABLE(SceneMsg, 6),
    TABLE(BBE_Msg, 6),
    TABLE(Surround_SoundEffect, 2),
    TABLE(BBE_DefaultMsg, 2),
    TABLE(DVDMode_Msg, 10),
    TABLE(Track_Msg, 1),
    TABLE(Lack_Disk, 1),
    TABLE(G_Stings_Booting, 1),
    TABLE(LoadAllSingerMsg, 1),
    TABLE(No_SongFindMsg, 1),
    TABLE(Input_SongNOMsg, 1),
    TABLE(Add_Song_Viedo_Message, 3),
    TABLE(UsbDiskName, 1),
    TABLE(preview_str, 1),
    TABLE(USBMODE_MSG, 10),
    TABLE(Main_Setup_Menu, 4),
    TABLE(System_BasicSetingMenu, 21),
    TABLE(RTC_MSG, 20),
    TABLE(setup_umsg, 50),
    TABLE(SMARTDELETESONG_MSG, 70),
    TABLE(PassWord_Setup_Menu, 7),
    TABLE(InputNewPassWordMsg, 1),
    TABLE(save_failmsg, 1),
    TABLE(save_sucessmsg, 1),
    TABLE(setting_unsaved_msg, 5),
    TABLE(delete_unsaved_msg, 6),
    TABLE(delete_recovered_msg, 3),
    TABLE(cloud_update_msg, 2),
    TABLE(restart_ahead_msg, 2),
    TABLE(password_reset_msg, 1),
    TABLE(list_copy_why_msg, 6),
    TABLE(ErrorPwd, 1),
    TABLE(Add_Del_SongMenu, 5),
    TABLE(SongInformationMenu, 5),
    TABLE(Singer_ListHelpList, 2),
    TABLE(SetupSingerMenuItem, 7),
    TABLE(SaveSingerTxt, 2),
    TABLE(SINGER_INPUT_MSG, 1),
    TABLE(SongVolumeControlItem, 5),
    TABLE(Song_AllInformation, 14),
    TABLE(TVSetup_PublicPlayMenu, 6),
    TABLE(SetupValue3, 2),
    TABLE(ON_OFF_MSG, 2),
    TABLE(set_manvoice, 4),
    TABLE(Audio_Effect, 3),
    TABLE(PS2_INPUT_Txt, 2),
    TABLE(SysPeripheral_Device, 4),
    TABLE(VGA_DemandMode, 2),
    TABLE(Coin_InputerString, 2),
    TABLE(TV_video_format, 5),
    TABLE(OutputModeMsg, 1),
    TABLE(TouchScreen_Adjust, 1),
    TABLE(BoxT26Learn, 8),
    TABLE(BoxT26LearnMsg, 4),
    TABLE(WifiMsg, 21),
    TABLE(PROCESSING, 1),
    TABLE(SaveAllSettingInfoMsg, 1),
    TABLE(BackUpOkMsg, 1),
    TABLE(ResumeOk, 1),
    TABLE(modify_string, 2),
    TABLE(Program_update, 34),
    TABLE(Add_Song, 80),
    TABLE(record_failure_msg, 5),
    TABLE(disc_unlisted_msg, 1),
    TABLE(song_missing_msg, 2),
    TABLE(ADDSONG_MSG, 31),
    TABLE(DELSONG_MSG, 8),
    TABLE(DELSONGString, 3),
    TABLE(DelAllSongMsg, 2),
    TABLE(DelSongSureMsg, 6),
    TABLE(Process_Msg, 6),
    TABLE(RECORD_INPUT, 5),
    TABLE(Record_TONE, 4),
    TABLE(TOP_3th, 12),
};
#undef TABLE

// The language is a character, '0' to '3' in these tests, not a number. The choice stays in the
// global tables after a test ends, so each test that reads switched rows calls this first.
void switch_to(char language) {
    g_SetupData.Language = language;
    Change_Message();
}

// Collects the row pointers, not the texts, so comparing two results tells whether a row points
// somewhere else, even at an equal text. TypeMessage is added by its own loop because its rows are
// records and do not fit Table.
std::vector<const char*> active_rows() {
    std::vector<const char*> rows;
    for (const Table& t : kTables) rows.insert(rows.end(), t.active, t.active + t.active_rows);
    for (const SONGTYPE_MESSAGE& m : TypeMessage) rows.push_back(m.message);
    return rows;
}

TEST(StringTables, EveryTableHasItsRowCountAndBothSourcesHaveTextInEveryRow) {
    // Guards the list itself: an entry dropped from kTables would otherwise leave its table
    // unchecked without any failure.
    EXPECT_EQ(kTables.size(), 92u);  // TypeMessage, a table of records, is checked on its own
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.active_rows, t.expected_rows);
        // Only the TV formats keep a source row that is never active.
        EXPECT_EQ(t.source_rows, t.expected_rows + (std::string_view(t.name) == "TV_video_format"));
        // Runs to the source count, not the active one, so for TV_video_format it also covers the
        // sixth row, index 5, in both languages.
        for (std::size_t i = 0; i < t.source_rows; ++i) {
            EXPECT_NE(t.chinese[i], nullptr) << "row " << i;
            EXPECT_NE(t.english[i], nullptr) << "row " << i;
        }
    }
    EXPECT_EQ(std::size(TypeMessage), 19u);
    EXPECT_EQ(std::size(cTypeMessage), 19u);
    EXPECT_EQ(std::size(eTypeMessage), 19u);

    // These tables have no entry in kTables, so only their size is checked here. The 15 rows of
    // korea_word are what lets the byte test index it with its own list of 15.
    struct Single {
        const char* name;
        std::size_t rows, expected;
    };
    for (const Single& s : {Single{"SetupValue2", std::size(SetupValue2), 4},
                            Single{"TV_NUMBER", std::size(TV_NUMBER), 10},
                            Single{"KEY_TABLE", std::size(KEY_TABLE), 10},
                            Single{"QKeyTable", std::size(QKeyTable), 9},
                            Single{"StrokeTable", std::size(StrokeTable), 5},
                            Single{"korea_word", std::size(korea_word), 15},
                            Single{"top_string_8", std::size(top_string_8), 9}})
        EXPECT_EQ(s.rows, s.expected) << s.name;
}

// Bytes of texts that show the usual ways a table goes wrong: full-width characters, padding
// spaces, typos kept as written, format directives, characters outside the common set, and the
// Korean syllables that are EUC-KR bytes rather than GBK text.
TEST(StringTables, TextsAreTheirExactGbkBytes) {
    // The expected side is a string_view, so the comparison is by length and bytes and not by
    // address; a lost trailing space fails.
    struct Bytes {
        const char* what;
        const char* text;
        std::string_view expected;
    };
    // Some literals are split in two because a hex escape swallows every hex digit after it: in
    // "\xBA" "at site" the letter a would otherwise join the escape, and so would the 5 of 500000
    // or the A of Arrow. Directives such as %d are compared as plain characters, nothing is
    // formatted. In the stroke row the ^ is not punctuation but the second byte of a GBK
    // character, which may lie in the ASCII range.
    const Bytes cases[] = {
        {"full-width colon", cMyLove_Log[0], "\xC7\xEB\xD7\xA2\xB2\xE1\xA3\xBA"},
        {"full-width colon in English", eMyLove_Log[0], "Logging\xA3\xBA"},
        {"padded to a width", eSceneMsg[4], "Playing\xA3\xBA" "at site    "},
        {"padded Chinese", cSceneMsg[5], "\xCE\xDE\xB7\xA8\xCA\xB9\xD3\xC3            "},
        {"spaces around", cTvset_service[0], " \xB7\xFE\xCE\xF1 "},
        {"leading space", emsg[15], " Public"},
        {"a letter and Chinese with a directive", cUsbDiskName[0], "U\xC5\xCC%d"},
        {"two spaces before now", emsg[19], "Tarvenu Karaoke Machine  now playing: "},
        {"leading spaces", cMainMenu1[16], "  \xD7\xDC\xC5\xC5\xD0\xD0"},
        {"inner spaces", cDanceMenu[0], "1.\xB4\xAE  \xC9\xD5"},
        {"typo kept", ecall_msg[3], "*:Socre  ->"},
        {"typo kept", eRTC_MSG[11], "Need restart power before refresh Sys. time."},
        {"%d kept", cSMARTDELETESONG_MSG[8],
         "\xD2\xD1\xC9\xBE\xB3\xFD\xD4\xBC %d \xD5\xD7\xC8\xDD\xC1\xBF"},
        {"%.3d kept", cSMARTDELETESONG_MSG[5],
         "\xD1\xA1\xC8\xA1%.3d\xB1\xCA,\xB4\xD3\xD1\xA1\xC8\xA1\xC1\xD0\xB1\xED\xD6\xD0\xD2\xC6\xB3\xFD"},
        {"%s kept", eProgram_update[9], "Rename %s fail!"},
        {"simplified directory mode", cUSBMODE_MSG[5], "4.\xC4\xBF\xC2\xBC\xC4\xA3\xCA\xBD"},
        {"favourites in English", eMainMenu1[6], "7.Favorites"},
        {"the TV's ordered list as the touch skins name it", eMainMenu1[10], "Ordered"},
        {"the tone as a word", emsg[4], "Female"},
        {"the fans' page in English", facier_string[3][2], "Fan Picks"},
        {"minutes in English", VGA_3th_other_string[7][2], "min"},
        {"what the summary needs", VGA_3th_other_string[28][2], "Summary needs 9 songs"},
        {"box-drawing dash", eAdd_Song[54], "NO. Scope\xA3\xBA" "500000 \xA9\xA4 533333"},
        {"lenticular brackets", esetup_umsg[29], "VUV Remote\xA1\xBE" "Arrow\xA1\xBF\xA3\xBASelect "},
        {"circled digit", TV_NUMBER[0], "\xA2\xD9 "},
        {"stroke outside GB2312", StrokeTable[4], "\x81^"},
        {"unused row", csetup_umsg[49], ""},
        {"never-active row", cTV_video_format[5], "720p+480i"},
    };
    // The label is printed on failure because the GBK bytes themselves may be unreadable in a
    // UTF-8 log.
    for (const Bytes& c : cases) EXPECT_EQ(std::string_view(c.text), c.expected) << c.what;

    // Each syllable is two EUC-KR bytes. The same pairs are also valid GBK but name unrelated
    // Chinese characters, so converting this table along with the others would damage it.
    const char* const hangul[] = {"\xB0\xA1", "\xB3\xAA", "\xB4\xD9", "\xB6\xF3", "\xB8\xB6",
                                  "\xB9\xD9", "\xBB\xE7", "\xBE\xC6", "\xC0\xDA", "\xC2\xF7",
                                  "\xC4\xAB", "\xC5\xB8", "\xC6\xC4", "\xC7\xCF", "\xC8\xFF"};
    for (std::size_t i = 0; i < std::size(hangul); ++i)
        EXPECT_EQ(std::string_view(korea_word[i]), hangul[i]) << "korea_word row " << i;
}

TEST(ChangeMessage, OnlyEnglishSelectsTheEnglishTexts) {
    // The order enters and leaves English twice: '1' to '2' and '3' to '2' must bring the English
    // rows in, '2' to '3' and '2' to '0' must bring the Chinese ones back. '0' to '1' must change
    // nothing.
    for (char language : {'0', '1', '2', '3', '2', '0'}) {
        SCOPED_TRACE(testing::Message() << "Language " << language);
        switch_to(language);
        const bool english = language == '2';
        // Compares addresses: an active row must be the source's own pointer, not a copy of its
        // text. Stopping at the first mismatch avoids hundreds of failures when a whole switch
        // goes wrong. The loop ends at the active count, so the extra TV format is left out.
        for (const Table& t : kTables)
            for (std::size_t i = 0; i < t.active_rows; ++i)
                ASSERT_EQ(t.active[i], english ? t.english[i] : t.chinese[i]) << t.name << " row " << i;
        // The records are compared field by field, since the type letter has to move together with
        // its text.
        const SONGTYPE_MESSAGE* types = english ? eTypeMessage : cTypeMessage;
        for (std::size_t i = 0; i < std::size(TypeMessage); ++i) {
            EXPECT_EQ(TypeMessage[i].type, types[i].type) << "TypeMessage row " << i;
            EXPECT_EQ(TypeMessage[i].message, types[i].message) << "TypeMessage row " << i;
        }
    }
}

TEST(ChangeMessage, LatinScriptUiDrawsTheChineseTexts) {
    switch_to('3');
    EXPECT_STREQ(G_Stings_Booting[0], "\xC6\xF4\xB6\xAF\xD6\xD0...");  // 启动中...
    EXPECT_STREQ(msg[1], "\xD4\xDD\xCD\xA3");                         // 暂停
    // Index 18 is the last of the 19 records, so this also shows that the fill reaches the end of
    // the table.
    EXPECT_EQ(TypeMessage[18].type, 'j');
    EXPECT_STREQ(TOP_3th[7], "8.\xD7\xDC\xC5\xC5\xD0\xD0");  // 8.总排行
    // The same rows are read again in English, so the checks above cannot pass merely because both
    // languages share a text.
    switch_to('2');
    EXPECT_STREQ(G_Stings_Booting[0], "Running...");
    EXPECT_STREQ(msg[1], "Pause");
    EXPECT_STREQ(TOP_3th[7], "8.All Top");
}

TEST(ChangeMessage, SwitchingTwiceToOneLanguageLeavesEveryRowAlone) {
    for (char language : {'2', '0'}) {
        switch_to(language);
        // A copy of the pointers is needed because the second switch writes into the same arrays.
        // A switch that exchanged the two sources instead of assigning from one would show up as a
        // difference here.
        const std::vector<const char*> before = active_rows();
        switch_to(language);
        EXPECT_EQ(active_rows(), before) << "Language " << language;
        for (const char* row : before) EXPECT_NE(row, nullptr);
    }
}

TEST(ChangeMessage, TheSixthTvFormatIsNeverActive) {
    for (char language : {'2', '0'}) {
        switch_to(language);
        ASSERT_EQ(std::size(TV_video_format), 5u);
        // Compared by text over the whole table, so the sixth format would be noticed in whichever
        // row it landed.
        for (const char* row : TV_video_format) EXPECT_STRNE(row, "720p+480i");
    }
    EXPECT_STREQ(eTV_video_format[5], "720p+480i");
    // Index 4 is the last active row. The loop has ended on '0', so this is read with the Chinese
    // tables selected.
    EXPECT_STREQ(TV_video_format[4], "AV(480i)");
}

}  // namespace
