// The personalized message page (68) as the remote drives it: typing into the five lines in each
// input method, Delete, the switch, and Back writing the message file.
#include <cstring>
#include <string>

#include "core/settings/side_settings.h"
#include "support/text_count.h"
#include "library/record/roman_word.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/pinyin_lookup.h"
#include "tv_ui/setup/setup_rig.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/tv_menu.h"

namespace {
// These codes lie outside 48 to 57, the ASCII digits that the tests press as '2' or '5', so a
// typed digit can't be taken for one of them.
constexpr uint8_t DOWN = 29, BACK = 64, UP = 68, LEFT = 28, RIGHT = 72, DEL = 85, METHOD = 92;
const std::string kMessageFile = "/mnt/vod_tolm/personalized123456789.txt";
// Two bytes, lead byte first, so it takes two of a line's twenty.
const std::string kZhang = "\xD5\xC5";  // 张

// The page loads its text from Message and edits it in Personalized_Msg; saving copies it back.
// Tests therefore set the starting text in Message through open() and read the result with line().
// This state is global, so SetUp and TearDown clear what one test could leave to the next.
class MessagePage : public SetupRig {
protected:
    void SetUp() override {
        SetupRig::SetUp();
        g_SetupFlag = 2;
        for (auto& line : Message) line[0] = '\0';
        tv_setup_pinyin_reset();
    }
    void TearDown() override {
        tv_setup_pinyin_reset();
        TVSeup_SpareInputChange_Flag = 0;
        SetupRig::TearDown();
    }
    // The page open on line 1 holding `first`, in input method `method`.
    static void open(const std::string& first, int method) {
        // The text must be in Message before the menu is shown, because that is where the page
        // picks it up.
        snprintf(Message[0], sizeof Message[0], "%s", first.c_str());
        Show_PersonalizedMsg_Menu();
        // The page opens in method 0 and each press steps on by one: 0 pinyin, 1 capitals, 2 small
        // letters, 3 digits, 4 symbols. If the assertion below fails it ends open() alone; the
        // calling test runs on.
        for (int i = 0; i < method; i++) press(METHOD);
        ASSERT_EQ(TVSeup_SpareInputChange_Flag, method);
    }
    static std::string line(int n) { return Personalized_Msg[n - 1]; }
    // One candidate offered on the page, as a pinyin look-up leaves it.
    static void offer(const std::string& ch) {
        // The bytes go in swapped: for kZhang 0xD5 lands in wd[1] and 0xC5 in wd[0]. The casts
        // keep bytes above 0x7F from turning negative.
        roman_word_temp[0].wd[1] = (unsigned char)ch[0];
        roman_word_temp[0].wd[0] = (unsigned char)ch[1];
        roman_word_total = 1;
        roman_word_nowpage = 0;
        select_word = 1;
        Choice_Font = 1;
    }
};

// Each case reopens the page with its own text. In capitals key 2 gives A and key 3 gives D;
// pressing 2 twice turns the A into B in the same place. Eighteen letters and one Chinese
// character already fill twenty bytes, so a further key must leave the character's two bytes
// whole.
TEST_F(MessagePage, TypingKeepsEachLineWithinTwentyBytes) {
    struct Case {
        const char* what;
        std::string first;
        int method;
        std::string keys;
        std::string after;
    } const cases[] = {
        {"capital letters on another key move on", "", 1, "23", "AD"},
        {"the same key cycles in place", "", 1, "22", "B"},
        {"small letters", "X", 2, "2", "Xa"},
        {"twenty letters refuse a further one", std::string(20, 'L'), 1, "3", std::string(20, 'L')},
        {"a character at bytes 18-19 refuses letters", std::string(18, 'L') + kZhang, 1, "3", std::string(18, 'L') + kZhang},
        {"a character at bytes 18-19 refuses digits", std::string(18, 'L') + kZhang, 3, "7", std::string(18, 'L') + kZhang},
        {"digits append", "A", 3, "90", "A90"},
        {"twenty digits refuse a further one", std::string(20, '1'), 3, "7", std::string(20, '1')},
        {"symbols mode ignores digits", "A", 4, "123", "A"},
        {"pinyin ignores keys 0 and 1", "A", 0, "01", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.first, c.method);
        for (char k : c.keys) press((uint8_t)k);
        EXPECT_EQ(line(1), c.after);
        // The input point stays on a byte of the line, 0 to 19, even when all twenty are used.
        EXPECT_LE(TVSetup_NInputPoint, 19);
    }
}

TEST_F(MessagePage, OnlyThePauseMovesOnInLetterMethods) {
    open("", 1);
    // The first 2 writes A and the second, after an ignored Right, still cycles it to B. Had Right
    // moved on, the line would read AA.
    press('2');
    press(RIGHT);  // the operator's Right moves nothing
    press('2');
    EXPECT_EQ(line(1), "B");
    // The timer sends the same key code as the operator; TimeOut is what tells them apart. The
    // point then goes to 1, so the next 2 starts a new letter.
    TimeOut = 1;  // the pause timer's Right
    press(RIGHT);
    EXPECT_EQ(TVSetup_NInputPoint, 1);
    press('2');
    EXPECT_EQ(line(1), "BA");
}

// At 18 bytes the candidate ends exactly at 20. At 19 it would need 21, and half a character must
// not go in, so the line stays as it was.
TEST_F(MessagePage, ACandidateGoesInOnlyWhereTwoBytesFit) {
    const struct {
        int length;
        bool taken;
    } cases[] = {{18, true}, {19, false}, {20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        open(std::string((size_t)c.length, 'L'), 0);
        offer(kZhang);
        // Key 1 picks the first candidate, the one offer() put there. With no box open the pinyin
        // method ignores this key.
        press('1');
        EXPECT_EQ(line(1), std::string((size_t)c.length, 'L') + (c.taken ? kZhang : ""));
        EXPECT_EQ(Choice_Font, 0);  // the candidate box closes either way
    }
}

// Seven candidates make two pages: the page keys turn them; Left and Right leave them alone here.
TEST_F(MessagePage, OnlyThePageKeysTurnTheCandidatePages) {
    constexpr uint8_t NEXT_PAGE = 20, PREVIOUS_PAGE = 23;
    // The steps run in order on one open page, each starting from the page the last one left.
    // Right is tried on page 0 and Left on page 1, where there is a page to turn to, so staying
    // put is not just the end of the list.
    const struct {
        uint8_t key;
        int page;  // shown after the key
    } steps[] = {{RIGHT, 0}, {NEXT_PAGE, 1}, {LEFT, 1}, {RIGHT, 1}, {PREVIOUS_PAGE, 0}, {LEFT, 0}};
    open("A", 0);
    // The look-up's result is written straight into its globals, so the count of seven doesn't
    // depend on a dictionary.
    roman_flag = 1;
    snprintf(eng_input, sizeof eng_input, "%s", "zhang");
    for (int i = 0; i < 7; i++) {
        roman_word_temp[i].wd[1] = (unsigned char)kZhang[0];
        roman_word_temp[i].wd[0] = (unsigned char)kZhang[1];
    }
    roman_word_total = 7;
    // Nothing here sets Choice_Font, so the 1 expected below comes from this call.
    tv_setup_pinyin_offer();
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(roman_word_nowpage, step.page) << (int)step.key;
        EXPECT_EQ(Choice_Font, 1) << (int)step.key;
    }
    EXPECT_EQ(line(1), "A");
    roman_flag = 0;
}

TEST_F(MessagePage, DeleteRemovesTheLastCharacterWhole) {
    const struct {
        const char* what;
        std::string first;
        int method;
        std::string after;
    } cases[] = {
        {"a Chinese character", "A" + kZhang, 1, "A"},
        {"a letter", "AB", 3, "A"},
        {"pinyin method, no letters typed", "A" + kZhang, 0, "A"},
        {"an empty line", "", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.first, c.method);
        press(DEL);
        EXPECT_EQ(line(1), c.after);
        // The point follows the end of the text: three bytes of letter and character shrink to
        // one, and the point goes to 1. On an empty line it stays at 0.
        EXPECT_EQ(TVSetup_NInputPoint, c.after.size());
    }
    // Pinyin letters in the box go first; the line stays.
    open("A", 0);
    // In the pinyin method a letter key fills WInput and leaves the line alone until a candidate
    // is picked.
    press('2');
    ASSERT_NE(WInput[0], '\0');
    press(DEL);
    EXPECT_EQ(WInput[0], '\0');
    EXPECT_EQ(line(1), "A");
    // With candidates shown Delete does nothing.
    offer(kZhang);
    press(DEL);
    EXPECT_EQ(line(1), "A");
    EXPECT_EQ(Choice_Font, 1);
}

TEST_F(MessagePage, TheSwitchTogglesTheMessageAtOnce) {
    ui_language('0');
    g_basic_setting.MessageOnTV = 0;
    open("HELLO", 0);
    snapshot("message_page.png");
    for (int i = 0; i < 5; i++) press(DOWN);
    ASSERT_EQ(SetupIChoiceCount, 6);
    EXPECT_GT(count(90, 300, 330, 348, blue), 30);  // "Msg for Scroll" highlighted
    // The switch's area is compared with itself before and after Left, which shows that the key
    // press redraws it at once.
    const int before = inked(498, 300, 560, 348);
    press(LEFT);
    EXPECT_EQ(g_basic_setting.MessageOnTV, 1);
    EXPECT_NE(inked(498, 300, 560, 348), before);
    // Digits, Delete and the method key do nothing on the switch.
    press('5');
    press(DEL);
    press(METHOD);
    // One step of the method key would have made this 1.
    EXPECT_EQ(TVSeup_SpareInputChange_Flag, 0);
    press(RIGHT);
    EXPECT_EQ(g_basic_setting.MessageOnTV, 0);
    press(UP);
    EXPECT_EQ(SetupIChoiceCount, 5);
}

TEST_F(MessagePage, BackClosesPinyinFirstThenWritesTheFile) {
    open("A", 0);
    // The size 21 is twenty bytes and the closing zero.
    for (int i = 0; i < 4; i++) snprintf(Personalized_Msg[i + 1], 21, "%s", "");
    press('2');
    // The first Back drops the typed letters and nothing else: the page stays and no file appears.
    press(BACK);
    EXPECT_EQ(SetupPageFlag, 68);
    EXPECT_EQ(WInput[0], '\0');
    EXPECT_FALSE(links.root.exists(kMessageFile));

    // Cleared so that the 1 found below must come from the second Back.
    Show_Message = 0;
    press(BACK);
    // Empty lines are written too, so the file has the A and five line feeds.
    EXPECT_EQ(links.root.read(kMessageFile), std::string("A\n\n\n\n\n"));
    EXPECT_STREQ(Message[0], "A");
    EXPECT_EQ(Show_Message.load(), 1);
    EXPECT_EQ(SetupPageFlag, 4);
    EXPECT_EQ(sub_menu_nowpage, 1);
    EXPECT_EQ(SetupIChoiceCount, 4);
}

TEST_F(MessagePage, SavedLinesAreTheirBytesEachEndedByOneLineFeed) {
    const struct {
        std::vector<std::string> lines;
        std::string file;
    } cases[] = {
        {{"A", "", "", "", ""}, "A\n\n\n\n\n"},
        {{std::string(20, 'Z'), kZhang, "", "", "1"}, std::string(20, 'Z') + "\n" + kZhang + "\n\n\n1\n"},
    };
    for (const auto& c : cases) {
        // Saving is called without opening the page, so the edited lines are filled directly. Each
        // case must list five strings, as the loops index 0 to 4.
        for (int i = 0; i < 5; i++) snprintf(Personalized_Msg[i], 21, "%s", c.lines[(size_t)i].c_str());
        EXPECT_EQ(Save_PersonalizedFile(), 0);
        EXPECT_EQ(links.root.read(kMessageFile), c.file);
        for (int i = 0; i < 5; i++) EXPECT_EQ(std::string(Message[i]), c.lines[(size_t)i]);
    }
    // A file that cannot be replaced: the message on standard error, the old text kept.
    std::filesystem::remove(links.root.host(kMessageFile));
    // A directory at the file's path makes the replacement fail with the "Is a directory" reason
    // looked for below.
    std::filesystem::create_directory(links.root.host(kMessageFile));
    snprintf(Personalized_Msg[0], 21, "%s", "NEW");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Save_PersonalizedFile(), -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(occurrences(said, "/mnt/vod_tolm/personalized123456789.txt"), 1u) << said;  // once, with why
    EXPECT_NE(said.find("can't replace /mnt/vod_tolm/personalized123456789.txt: Is a directory"), std::string::npos)
        << said;
    // Message still holds the twenty Z of the last good save, so it takes the new text only when
    // the file was written.
    EXPECT_EQ(std::string(Message[0]), std::string(20, 'Z'));
    EXPECT_TRUE(std::filesystem::is_directory(links.root.host(kMessageFile)));
}
}  // namespace
