// The recording wizard driven by remote keys through the key dispatcher, on the manual clock: the
// detail input page's fields, the disc and USB source lists, and the frame's pages and keys.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "core/catalogue/song_data.h"
#include "platform/host/plat_mount.h"

#include "core/settings/side_settings.h"
#include "core/vexo_uart.h"
#include "library/record/pinyin_entry.h"
#include "library/record/record_rig.h"
#include "library/record/record_run.h"
#include "library/record/record_wizard.h"
#include "library/record/roman_word.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/pinyin_dictionary.h"
#include "support/sound_rig.h"
#include "support/test_pictures.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr uint8_t PAGE_DOWN = 20, PRIORITY = 21, PAGE_UP = 23, AUDIO = 24, LEFT = 28, DOWN = 29, BACK = 64,
                  UP = 68, RIGHT = 72, ENTER = 81, DEL = 85, START = 89, METHOD = 92;
constexpr uint32_t GREEN = 0xFF00FE00;
const std::string ZHONG = "\xD6\xD0";  // 中

void snapshot(const char* name) {
    EXPECT_EQ(plat_png_write(test_picture_path(name).c_str(), static_cast<uint32_t*>(g_TV_surface_addr), 720, 480), 0);
}

class RecordWizard : public RecordRig {
protected:
    void SetUp() override {
        RecordRig::SetUp();
        install({});
        // A disc in the drive: the wizard goes on only while its source is there.
        plat_mknod("/dev/sr0", 'b', PLAT_CDROM_MAJOR, 0);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        root.write("/disc.img", "a disc");
        PlatCdromState drive;
        drive.disc = root.host("/disc.img");
        ASSERT_EQ(plat_cdrom_set_state(drive), 0);
        copy_disc_flag = 1;
        usb_copy_flag = 0;
        record_disc_first_mode = 0;
        COPY_DISC_STATUS = 0;
        g_paused_flag = true;
        g_song_play_status = 1;
        roman_flag = 0;
        sel_word = 0;
        select_word = 0;
        OrgInput = 0;
        NStep = 0;
        InputTimer = 0;
        MTRoman_Initial();
    }
    void TearDown() override {
        if (g_ROMAN_FILE != nullptr) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        roman_flag = 0;
        copy_disc_flag = usb_copy_flag = 0;
        record_disc_first_mode = 0;
        COPY_DISC_STATUS = 0;
        InputTimer = 0;
        g_paused_flag = false;
        RecordRig::TearDown();
    }
    static void press(uint8_t key) {
        Box_IR = key;
        vexo_proc_ir();
    }
    static void press(const std::string& keys) {
        for (char k : keys) press((uint8_t)k);
    }
    // The main loop's timer check (twice: a drive check due takes a pass of its own).
    static void timer() {
        MTCheck_Timer();
        MTCheck_Timer();
    }
    // The timer checks of a pause of ms.
    static void pause_ms(uint64_t ms) {
        timer();
        plat_clock_advance_us(ms * 1000);
        timer();
    }
    // Letters typed on the multi-tap keys, each committed by the pause.
    static void tap_letters(const std::string& letters) {
        static const char* const KEYS[] = {"", "", "abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};
        for (char l : letters)
            for (int k = 2; k <= 9; k++)
                if (const char* at = strchr(KEYS[k], l)) {
                    for (int n = 0; n <= at - KEYS[k]; n++) press((uint8_t)('0' + k));
                    pause_ms(1500);
                }
    }
    void dictionary() {
        root.write("/mnt/vod_tolm/font/dic.txt",
                   pinyin_dictionary::dictionary({{"zhong", ZHONG + "\xD6\xD6\xD6\xDA"}}));
        g_ROMAN_FILE = plat_fopen("/mnt/vod_tolm/font/dic.txt", "rb");
        ASSERT_NE(g_ROMAN_FILE, nullptr);
        roman_flag = 1;
    }
    // The detail input of a five-entry disc list with entries 1, 3 and 4 chosen.
    static void detail_input() {
        entries(5, {1, 3, 4});
        press('2');
        ASSERT_EQ(COPY_DISC_STATUS, 2);
        ASSERT_EQ(songinfo_page, 1);
    }
    // From the number (as numbered) through the tone to the name.
    static void to_name() {
        press(DOWN);
        press('1');
        press(DOWN);
        ASSERT_EQ(USER_INPUT_STATUS, 2);
    }
    static std::string name() { return std::string(COPYDATA[songinfo_page].SongName, strnlen(COPYDATA[songinfo_page].SongName, 20)); }
    static void set_name(const std::string& bytes) {
        memset(COPYDATA[songinfo_page].SongName, 0, 20);
        memcpy(COPYDATA[songinfo_page].SongName, bytes.data(), bytes.size());
        Enter_Count = (uint32_t)bytes.size();
        OrgInput = 0;
        NStep = 0;
        InputTimer = 0;
    }
    // Pixels within a small distance of colour (text edges blend) inside [x0, x1) x [y0, y1).
    static int near(uint32_t colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) {
                const uint32_t p = osd(x, y);
                bool close = true;
                for (int shift : {0, 8, 16}) {
                    const int d = (int)((p >> shift) & 0xFF) - (int)((colour >> shift) & 0xFF);
                    close = close && d > -48 && d < 48;
                }
                n += close;
            }
        return n;
    }
    // The red text cursor stands at character position n of the name line.
    static bool cursor_at(int n) { return osd(195 + 16 * n + 8, 145 + 33) == RED; }
};

// ---- The detail input page ----

TEST_F(RecordWizard, TheNumberMovesOnOnlyWithEightDigitsThatAreFree) {
    detail_input();
    ASSERT_EQ(number(1), "00500000");
    for (int k = 0; k < 8; k++) press(DEL);
    EXPECT_EQ(Enter_Count, 0u);
    press(DEL);  // nothing left to delete
    press("0050");
    press(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 0) << "four digits";
    press("0017");
    press("9");  // a digit over a whole number begins a new one
    EXPECT_EQ(Enter_Count, 1u);
    for (int k = 0; k < 8; k++) press(DEL);
    press("500017");  // six digits are filled out to eight, as the order entry does
    press(DOWN);
    EXPECT_EQ(number(1), "00500017");
    EXPECT_EQ(USER_INPUT_STATUS, 1);
    EXPECT_EQ(COPYDATA[1].LF[0], 'A');

    // Another chosen song's number is refused with a notice; the field stays.
    songinfo_page = 3;
    USER_INPUT_STATUS = 0;
    set_number(3, "00500017");
    Enter_Count = 8;
    probe(320, 300);
    press(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 0);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
}

TEST_F(RecordWizard, TheToneMustBeChosenBeforeTheName) {
    detail_input();
    press(DOWN);
    ASSERT_EQ(USER_INPUT_STATUS, 1);
    probe(320, 300);
    press(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 1);
    EXPECT_EQ(notices.size(), 1u);
    press('2');
    EXPECT_EQ(COPYDATA[1].SongTone, 'F');
    press(UP);
    EXPECT_EQ(USER_INPUT_STATUS, 0);
    EXPECT_EQ(Enter_Count, 8u);
}

TEST_F(RecordWizard, TextFieldsStayWithinTheirBytesAndNeverSplitACharacter) {
    detail_input();
    to_name();
    ASSERT_EQ(INPUTMODE_SELECT_STATUS, 1) << "the English UI starts with capitals";
    struct Case {
        const char* what;
        std::string before;
        std::string keys;
        std::string after;
        size_t full_notices;
    };
    const std::string nineteen(19, 'A');
    const Case cases[] = {
        {"delete after a Chinese character", "ab" + ZHONG, std::string(1, (char)DEL), "ab", 0},
        {"delete after a letter", "ab", std::string(1, (char)DEL), "a", 0},
        {"a letter on a full field replaces its last", nineteen + "B", "3", nineteen + "D", 0},
        {"a full field ending in a Chinese character", std::string(18, 'A') + ZHONG, "3", std::string(18, 'A') + ZHONG, 1},
        {"a letter after 19 bytes", nineteen, "4", nineteen + "G", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_name(c.before);
        probe(320, 390);
        press(c.keys);
        EXPECT_EQ(name(), c.after);
        EXPECT_LE(Enter_Count, 20u);
        EXPECT_EQ(notices.size(), c.full_notices);
    }
    // Twenty letters typed key by key, then one more: it takes the 20th place.
    set_name("");
    for (int k = 0; k < 20; k++) press(k % 2 ? '2' : '3');
    press('4');
    EXPECT_EQ(name(), "DADADADADADADADADADG");
    pause_ms(1500);
    EXPECT_EQ(Enter_Count, 20u);
}

TEST_F(RecordWizard, MultiTapLettersSymbolsAndDigits) {
    detail_input();
    to_name();
    struct Case {
        int method;
        std::string keys;
        char pending;
    };
    const Case cases[] = {
        {1, "222", 'C'}, {2, "77777", 'p'}, {2, "9999", 'z'},
        {4, std::string(1, (char)AUDIO), '_'}, {4, std::string(2, (char)AUDIO), '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        set_name("");
        INPUTMODE_SELECT_STATUS = c.method;
        symbol_count = 16;
        press(c.keys);
        EXPECT_EQ(COPYDATA[1].SongName[0], c.pending);
        EXPECT_EQ(Enter_Count, 0u) << "pending, not counted";
        pause_ms(1499);
        EXPECT_EQ(Enter_Count, 0u);
        plat_clock_advance_us(1000);
        timer();
        EXPECT_EQ(Enter_Count, 1u);
        EXPECT_TRUE(cursor_at(1)) << "the cursor moved one step on";
    }
    // Digits count at once.
    set_name("");
    INPUTMODE_SELECT_STATUS = 3;
    press("42");
    EXPECT_EQ(name(), "42");
    EXPECT_EQ(Enter_Count, 2u);
}

// [Delete] on a pending symbol takes it back: the next [Audio] shows the first symbol again,
// as after the time-out, whichever symbol was pending.
TEST_F(RecordWizard, DeleteOnAPendingSymbolStartsTheSymbolsAgain) {
    detail_input();
    to_name();
    INPUTMODE_SELECT_STATUS = 4;
    for (int presses : {1, 2, 5}) {
        SCOPED_TRACE(presses);
        set_name("ab");
        symbol_count = 16;
        press(std::string((size_t)presses, (char)AUDIO));
        ASSERT_EQ(COPYDATA[1].SongName[2], "_.,/?"[presses - 1]);
        press(DEL);
        EXPECT_EQ(name(), "ab");
        EXPECT_EQ(symbol_count, 16) << "nothing pending";
        press(AUDIO);
        EXPECT_EQ(name(), "ab_");
        pause_ms(1500);
        timer();
        EXPECT_EQ(Enter_Count, 3u);
    }
}

TEST_F(RecordWizard, TheInputMethodKeyCyclesOnlyInTextFields) {
    fonts_and_pages();
    detail_input();
    const int before = INPUTMODE_SELECT_STATUS;
    for (int field : {0, 1}) {
        ASSERT_EQ(USER_INPUT_STATUS, field);
        press(METHOD);
        EXPECT_EQ(INPUTMODE_SELECT_STATUS, before);
        press(field == 0 ? DOWN : '1');
        if (field == 1) press(DOWN);
    }
    ASSERT_EQ(USER_INPUT_STATUS, 2);
    INPUTMODE_SELECT_STATUS = 0;
    for (int expected : {1, 2, 3, 4}) {
        press(METHOD);
        EXPECT_EQ(INPUTMODE_SELECT_STATUS, expected);
    }
    // Symbols: "Change Sign :[Audio]" red on white.
    snapshot("record_detail_symbols.png");
    EXPECT_GT(near(RED, 221, 385, 541, 417), 40);
    EXPECT_GT(near(WHITE, 221, 385, 541, 417), 40);
    EXPECT_EQ(symbol_count, 16);
    press(METHOD);
    EXPECT_EQ(INPUTMODE_SELECT_STATUS, 0);
    // Pinyin without a dictionary: its notice in yellow, the letter keys do nothing.
    EXPECT_GT(near(YELLOW, 221, 385, 541, 417), 40);
    press("99");
    EXPECT_EQ(eng_input_count, 0);
    EXPECT_EQ(COPYDATA[1].SongName[0], 0);
    // The selectors: nothing.
    press(DOWN);
    press(DOWN);
    ASSERT_EQ(USER_INPUT_STATUS, 4);
    press(METHOD);
    EXPECT_EQ(INPUTMODE_SELECT_STATUS, 0);
}

TEST_F(RecordWizard, PinyinCandidatesGoIntoTheName) {
    dictionary();
    detail_input();
    to_name();
    INPUTMODE_SELECT_STATUS = 0;
    tap_letters("zhong");
    EXPECT_STREQ(eng_input, "zhong");
    press(ENTER);
    ASSERT_EQ(sel_word, 1);
    EXPECT_EQ(select_word, 3);
    press('4');  // above the page's count
    EXPECT_EQ(sel_word, 1);
    EXPECT_EQ(name(), "");
    press(DOWN);  // the list is open: down does nothing
    EXPECT_EQ(USER_INPUT_STATUS, 2);
    press('1');
    EXPECT_EQ(name(), ZHONG);
    EXPECT_EQ(Enter_Count, 2u);
    EXPECT_EQ(sel_word, 0);
    // With 19 bytes in the name a candidate does not fit.
    set_name(std::string(19, 'a'));
    tap_letters("zhong");
    press(ENTER);
    probe(320, 390);
    press('1');
    EXPECT_EQ(name(), std::string(19, 'a'));
    EXPECT_EQ(notices.size(), 1u);
    // Letters that spell nothing.
    set_name("");
    tap_letters("qq");
    probe(340, 390);
    press(ENTER);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    EXPECT_EQ(sel_word, 0);
    // [Delete] takes the letters back one by one, then the name's characters.
    set_name("ab" + ZHONG);
    press(DEL);
    EXPECT_STREQ(eng_input, "q");
    press(DEL);
    EXPECT_EQ(eng_input_count, 0);
    EXPECT_EQ(name(), "ab" + ZHONG);
    press(DEL);
    EXPECT_EQ(name(), "ab");
}

TEST_F(RecordWizard, SelectorsStepAndWrap) {
    detail_input();
    struct Case {
        int field;
        int from;
        uint8_t key;
        int to;
    };
    const Case cases[] = {
        {4, 1, LEFT, 12}, {4, 12, RIGHT, 1}, {4, 5, LEFT, 4},  {5, 4, RIGHT, 7}, {5, 7, LEFT, 6},
        {5, 0, LEFT, 9},  {5, 9, RIGHT, 0},  {6, 0, LEFT, 8},  {6, 8, RIGHT, 0}, {7, 0, LEFT, 9}, {7, 9, RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " from " << c.from);
        USER_INPUT_STATUS = c.field;
        SONGDATA& e = COPYDATA[1];
        char* v = c.field == 4 ? &e.Language : c.field == 5 ? &e.Country : c.field == 6 ? &e.Dance : &e.SongMode;
        *v = (char)c.from;
        press(c.key);
        EXPECT_EQ(*v, c.to);
    }
    char label[16];
    record_language_label(12, label);
    EXPECT_STREQ(label, "OTHE");
    record_language_label(8, label);
    EXPECT_STREQ(label, "CAMBOD");
    record_area_label(7, false, label);
    EXPECT_STREQ(label, "Grou");
    record_area_label(7, true, label);
    EXPECT_STREQ(label, "More M");
    record_dance_label(8, label);
    EXPECT_STREQ(label, "Slow D");
    record_category_label(0, label);
    EXPECT_STREQ(label, "Null");
}

TEST_F(RecordWizard, SongsFollowOneAnotherAndTheLastEndsTheInput) {
    fonts_and_pages();
    detail_input();
    EXPECT_EQ(record_all_page, 3);
    press(PAGE_UP);
    EXPECT_EQ(songinfo_page, 1) << "the first chosen song";
    press(PAGE_DOWN);
    EXPECT_EQ(songinfo_page, 3);
    EXPECT_EQ(record_active_page, 1);
    press(PAGE_DOWN);
    EXPECT_EQ(songinfo_page, 4);
    press(PAGE_DOWN);
    EXPECT_EQ(songinfo_page, 4) << "the last chosen song";
    // Through every field of the last song: its category and down end the input.
    press(DOWN);
    press('3');
    for (int k = 0; k < 6; k++) press(DOWN);
    ASSERT_EQ(USER_INPUT_STATUS, 7);
    press(DOWN);
    EXPECT_EQ(USER_INPUT_STATUS, 8);
    EXPECT_GT(near(GREEN, 115, 280, 545, 312), 40) << "Input finish";
    EXPECT_GT(near(GREEN, 115, 315, 545, 347), 40) << "Start Record press [Start]";
    press(UP);
    EXPECT_EQ(USER_INPUT_STATUS, 7);
    // The category of a song before the last goes on to the next chosen one.
    press(PAGE_UP);
    ASSERT_EQ(songinfo_page, 3);
    USER_INPUT_STATUS = 7;
    press(DOWN);
    EXPECT_EQ(songinfo_page, 4);
    EXPECT_EQ(USER_INPUT_STATUS, 0);
    EXPECT_EQ(record_active_page, 2);
}

// ---- The frame ----

TEST_F(RecordWizard, TheDiscListHasPagesOfEighteen) {
    struct Case {
        int entries, pages;
    };
    for (const Case& c : {Case{19, 2}, Case{37, 3}, Case{18, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.entries);
        copy_icount = c.entries - 1;
        MTCopy_Check_Message();
        EXPECT_EQ(preview_tpage, c.pages);
        EXPECT_EQ(COPY_DISC_STATUS, 5);
        EXPECT_EQ(OSDSongCursorIndex, 0);
    }
}

TEST_F(RecordWizard, FastRecordingGivesDefaultsAndDetailBackForgetsNumbers) {
    entries(4, {0, 2});
    CD_Flag = 2;
    press('1');
    ASSERT_EQ(COPY_DISC_STATUS, 1);
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(number(i), i == 0 ? "00500000" : "00500001");
        EXPECT_EQ(std::string(COPYDATA[i].SongName, 20), number(i) + std::string(12, '\0'));
        EXPECT_EQ(COPYDATA[i].SongTone, 'O');
        EXPECT_EQ(COPYDATA[i].Language, 1);
        EXPECT_EQ(COPYDATA[i].SongType, '6');
    }
    press(BACK);
    EXPECT_EQ(COPY_DISC_STATUS, 0);
    EXPECT_EQ(number(0), std::string(8, '\0'));
    press('2');
    ASSERT_EQ(COPY_DISC_STATUS, 2);
    EXPECT_EQ(INPUTMODE_SELECT_STATUS, 1);
    EXPECT_EQ(COPYDATA[0].SongTone, 0);
    press(BACK);
    EXPECT_EQ(COPY_DISC_STATUS, 0);
    press(BACK);
    EXPECT_EQ(COPY_DISC_STATUS, 5);
    EXPECT_EQ(COPYDATA[0].LF[0], 0) << "the review page again with every choice cleared";
}

TEST_F(RecordWizard, TheChoicePageShowsTheFreeSpaceWhereItsLanguageWantsIt) {
    fonts_and_pages();
    std::filesystem::remove_all(root.host("/mnt/net1/vod_tolm/record"));  // the texts alone
    copy_disc_now_hd_size = 12345;
    struct Case {
        char language;
        bool usb, from_detail;
        int x;
    };
    const Case cases[] = {{'2', false, false, 274}, {'2', false, true, 282}, {'2', true, false, 282},
                          {'0', false, false, 282}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << c.usb << c.from_detail);
        g_SetupData.Language = c.language;
        Change_Message();
        usb_copy_flag = c.usb;
        char text[16];
        snprintf(text, sizeof text, "%8d", 12345);
        const auto expected = drawn_alone(c.x, 363, text, 128, 32);
        clear_osd(0);
        record_choice_page(c.from_detail);
        EXPECT_EQ(area(c.x, 363, 128, 32), expected);
    }
}

// The choice page's free space, its caption and "MB" stand on the page's panel in every UI
// language: none of it is left over the video behind.
TEST_F(RecordWizard, TheChoicePagesFreeSpaceStandsOnItsPanel) {
    fonts_and_pages();
    copy_disc_now_hd_size = 81234;
    for (const auto& [language, picture] : {std::pair{'0', "record_wizard_choice_chinese.png"},
                                            std::pair{'1', "record_wizard_choice_traditional.png"},
                                            std::pair{'2', "record_wizard_choice.png"}}) {
        SCOPED_TRACE(language);
        g_SetupData.Language = language;
        Change_Message();
        clear_osd(0);
        record_choice_page(false);
        snapshot(picture);
        int clear = 0;
        for (int y = 360; y < 400; y++)
            for (int x = 130; x < 450; x++) clear += (osd(x, y) >> 24) == 0;
        EXPECT_EQ(clear, 0);
    }
    g_SetupData.Language = '2';
    Change_Message();
}

// The wizard's pages as an operator sees them.
TEST_F(RecordWizard, PagesForAPersonToLookAt) {
    fonts_and_pages();
    dictionary();
    copy_disc_now_hd_size = 81234;
    copy_icount = 20;
    MTCopy_Check_Message();
    for (uint8_t k : {ENTER, DOWN, DOWN, ENTER, RIGHT, ENTER}) press(k);
    snapshot("record_wizard_disc_review.png");
    EXPECT_EQ(osd(440, 130), 0u) << "the preview shows through";
    press(START);
    press('1');
    snapshot("record_wizard_fast.png");
    press(BACK);
    press('2');
    ASSERT_EQ(COPY_DISC_STATUS, 2);
    press(DOWN);
    press('2');
    press(DOWN);
    INPUTMODE_SELECT_STATUS = 4;
    press(METHOD);  // to pinyin
    tap_letters("zhong");
    press(ENTER);
    ASSERT_EQ(sel_word, 1);
    snapshot("record_wizard_detail_candidates.png");
    press('1');
    press(DOWN);
    snapshot("record_wizard_detail_singer.png");
    // The source list's two keys sit inside the light panel under the preview (x 400 to 648,
    // down to y 381), in dark letters, in each UI language.
    for (const char language : {'0', '1', '2'}) {
        g_SetupData.Language = language;
        Change_Message();
        MTCopy_Check_Message();
        snapshot((std::string("record_wizard_disc_review_") + language + ".png").c_str());
        int inside = 0, outside = 0;
        for (int y = 286; y < 400; y++)
            for (int x = 370; x < 700; x++) {
                const uint32_t c = osd(x, y);
                if ((c & 0xFF) <= 0xC0 || ((c >> 16) & 0xFF) >= 0x40) continue;  // blue letters only
                (x >= 400 && x < 648 && y < 381 ? inside : outside)++;
            }
        EXPECT_GT(inside, 200) << language;
        EXPECT_EQ(outside, 0) << language;
    }
    g_SetupData.Language = '2';
    Change_Message();
}

// ---- The disc source list ----

TEST_F(RecordWizard, DiscCursorMovesAndPages) {
    struct Case {
        const char* what;
        int entries, page;
        int cursor;  // -1: the page as drawn
        std::vector<uint8_t> keys;
        int page_after, cursor_after;
    };
    const Case cases[] = {
        {"right inside the last page", 43, 2, 36, {RIGHT}, 2, 42},
        {"right past the end", 43, 2, 37, {RIGHT}, 0, 0},
        {"page up from page 0", 37, 0, 0, {PAGE_UP}, 2, 36},
        {"page down from the last page", 37, 2, 36, {PAGE_DOWN}, 0, 0},
        {"down from the last entry", 37, 2, 36, {DOWN}, 0, 0},
        {"up from entry 0 of a single page", 10, 0, 0, {UP}, 0, 0},
        {"up from the top of page 1", 37, 1, 18, {UP}, 0, 17},
        {"left from the first column", 37, 1, 20, {LEFT}, 0, 17},
        {"right from the third column", 37, 0, 14, {RIGHT}, 1, 18},
        {"right past the end of a single page", 10, 0, 5, {RIGHT}, 0, 5},
        {"down inside a page", 37, 0, 5, {DOWN}, 0, 6},
        {"[Priority] on one page", 18, 0, 0, {PRIORITY}, 0, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        copy_icount = c.entries - 1;
        MTCopy_Check_Message();
        preview_npage = c.page;
        MTCopy_Preview_Page(1);
        OSDSongCursorIndex = c.cursor;
        for (uint8_t k : c.keys) press(k);
        EXPECT_EQ(preview_npage, c.page_after);
        EXPECT_EQ(OSDSongCursorIndex, c.cursor_after);
    }
    for (int i = 0; i < 18; i++) EXPECT_EQ(COPYDATA[i].LF[0], 'A') << i;
    press(ENTER);
    EXPECT_EQ(COPYDATA[17].LF[0], 0);
    press(PRIORITY + 6);  // [Repeat]
    for (int i = 0; i < 18; i++) EXPECT_EQ(COPYDATA[i].LF[0], 0) << i;
}

TEST_F(RecordWizard, AFreshDiscLeavesOnlyBack) {
    copy_icount = 9;
    MTCopy_Check_Message();
    record_disc_first_mode = 1;
    for (uint8_t k : {RIGHT, DOWN, ENTER, PRIORITY, START, PAGE_DOWN}) press(k);
    EXPECT_EQ(OSDSongCursorIndex, 0);
    EXPECT_EQ(COPYDATA[0].LF[0], 0);
    EXPECT_EQ(COPY_DISC_STATUS, 5);
    press(BACK);
    EXPECT_EQ(copy_disc_flag, 0) << "the wizard was left";
}

TEST_F(RecordWizard, StartWantsAChosenSong) {
    copy_icount = 9;
    MTCopy_Check_Message();
    probe(190, 216);
    press(START);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "Select Song";
    EXPECT_EQ(COPY_DISC_STATUS, 5);
    press(ENTER);
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 0);
    EXPECT_EQ(notices.size(), 1u);
}

// Every key that leads on toward the copy, with the disc taken out: the page says so for a second
// and stays; the same key with the disc in leads on.
TEST_F(RecordWizard, NoKeyLeadsOnOnceTheDiscIsOut) {
    const struct {
        const char* page;
        int state;
        uint8_t key;
        int next;  // with the disc in; -1: the copy would run (not tried here)
    } cases[] = {
        {"the source list's [Start]", 5, START, 0},
        {"fast recording", 0, '1', 1},
        {"detail recording", 0, '2', 2},
        {"the fast page's [Start]", 1, START, -1},
        {"the detail page's [Start]", 2, START, -1},
    };
    for (const bool out : {true, false}) {
        for (const auto& c : cases) {
            if (!out && c.next < 0) continue;
            SCOPED_TRACE(std::string(c.page) + (out ? ", disc out" : ", disc in"));
            PlatCdromState drive = plat_cdrom_state();
            drive.tray_open = out;
            ASSERT_EQ(plat_cdrom_set_state(drive), 0);
            copy_icount = 2;
            MTCopy_Check_Message();
            press(ENTER);  // entry 1 chosen
            COPY_DISC_STATUS = c.state;
            notices.clear();
            probe(360, 215);
            press(c.key);
            EXPECT_EQ(COPY_DISC_STATUS, out ? c.state : c.next);
            EXPECT_EQ(notices, out ? std::vector<uint32_t>{RED} : std::vector<uint32_t>{});
        }
    }
}

// ---- The USB source list ----

class UsbWizard : public RecordWizard {
protected:
    void SetUp() override {
        RecordWizard::SetUp();
        copy_disc_flag = 0;
        usb_copy_flag = 1;
        CD_Flag = 0;
        memset(USB_LIST, 0, sizeof USB_LIST);
        usb_list_total_count = 0;
        COPY_DISC_STATUS = 5;
        pre_path[0] = '\0';
        root.write("/tmp/mount_count", "2");  // the stick is drive 2
    }
    void TearDown() override {
        memset(USB_LIST, 0, sizeof USB_LIST);
        usb_list_total_count = 0;
        RecordWizard::TearDown();
    }
    static void list(int n, int dirs = 0) {
        for (int i = 0; i < n; i++) {
            snprintf(USB_LIST[i].file_name, sizeof USB_LIST[i].file_name, "clip%d", i);
            snprintf(USB_LIST[i].file_path, sizeof USB_LIST[i].file_path, "/mnt/net2/clip%d.mpg", i);
            USB_LIST[i].dir_flag = i < dirs;
        }
        usb_list_total_count = n;
        copy_icount = n - 1;
        preview_tpage = (n + 5) / 6 > 0 ? (n + 5) / 6 : 1;
        preview_npage = OSDSongCursorIndex = 0;
    }
};

TEST_F(UsbWizard, TheColumnMovesAndPages) {
    struct Case {
        const char* what;
        int entries, page, row;
        uint8_t key;
        int page_after, row_after;
    };
    const Case cases[] = {
        {"down from row 5", 7, 0, 5, DOWN, 1, 0},
        {"down from the last entry", 7, 1, 0, DOWN, 0, 0},
        {"right moves down too", 7, 0, 2, RIGHT, 0, 3},
        {"up from the first row of page 0", 7, 0, 0, UP, 1, 0},
        {"up from the first row of page 1", 13, 1, 0, UP, 0, 5},
        {"page up to the last page", 13, 0, 3, PAGE_UP, 2, 0},
        {"page up to a full page", 12, 0, 3, PAGE_UP, 1, 5},
        {"page down", 13, 2, 0, PAGE_DOWN, 0, 0},
        {"page keys on one page", 4, 0, 2, PAGE_DOWN, 0, 2},
        {"[Priority]", 8, 0, 0, PRIORITY, 1, 1},
        {"an empty list", 0, 0, 0, DOWN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list(c.entries);
        preview_npage = c.page;
        OSDSongCursorIndex = c.row;
        press(c.key);
        EXPECT_EQ(preview_npage, c.page_after);
        EXPECT_EQ(OSDSongCursorIndex, c.row_after);
    }
}

TEST_F(UsbWizard, DirectoriesOpenAndBackReturnsToTheirEntry) {
    root.write("/mnt/net2/a/x.mpg", "x");
    root.write("/mnt/net2/b/y.mpg", "y");
    root.write("/mnt/net2/b/z.mpg", "z");
    root.write("/mnt/net2/b/c/w.mpg", "w");
    strcpy(pre_path, "/mnt/net2");
    MTUSB_Get_List(0, pre_path);
    list(0);
    usb_list_total_count = 2;
    preview_tpage = 1;
    int b = strcmp(USB_LIST[0].file_name, "b") == 0 ? 0 : 1;
    ASSERT_STREQ(USB_LIST[b].file_name, "b");
    OSDSongCursorIndex = b;
    press(ENTER);
    EXPECT_STREQ(pre_path, "/mnt/net2/b");
    EXPECT_EQ(usb_list_total_count, 3);
    EXPECT_EQ(USB_LIST[0].dir_flag, 1) << "directories first";
    EXPECT_EQ(OSDSongCursorIndex, 0);
    EXPECT_EQ(copy_icount, 2);
    press(DOWN);
    press(ENTER);  // a file is chosen
    EXPECT_EQ(USB_LIST[1].record_select, 1);
    press(BACK);
    EXPECT_STREQ(pre_path, "/mnt/net2");
    EXPECT_EQ(preview_npage * 6 + OSDSongCursorIndex, b);
    EXPECT_STREQ(USB_LIST[b].file_path, "/mnt/net2/b");

    // A path that would not fit is not opened.
    memset(USB_LIST[b].file_path, 'a', sizeof USB_LIST[b].file_path);
    press(ENTER);
    EXPECT_STREQ(pre_path, "/mnt/net2");
    EXPECT_EQ(usb_list_total_count, 2);
}

TEST_F(UsbWizard, StartAndBackAtTheTop) {
    list(3, 3);
    press(PRIORITY);
    probe(190, 216);
    press(START);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "only directories: Select Song";
    EXPECT_EQ(COPY_DISC_STATUS, 5);
    list(3, 1);
    press(PRIORITY);
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 0);
    EXPECT_EQ(COPYDATA[0].LF[0], 0);
    EXPECT_EQ(COPYDATA[1].LF[0], 'A');
    EXPECT_EQ(COPYDATA[2].LF[0], 'A');
    // [Back] at the top level (a path without a parent) leaves the wizard.
    COPY_DISC_STATUS = 5;
    strcpy(pre_path, "abc");
    press(BACK);
    EXPECT_EQ(usb_copy_flag, 0);
}

// The stick pulled after its files were chosen: [Start] says so and the list stays; plugged again
// (the drive counted again), [Start] leads on.
TEST_F(UsbWizard, StartWithTheStickPulledStays) {
    list(3);
    press(PRIORITY);
    root.write("/tmp/mount_count", "1");
    probe(360, 215);
    press(START);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED});
    EXPECT_EQ(COPY_DISC_STATUS, 5);
    root.write("/tmp/mount_count", "2");
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 0);
}

// ---- Runs from the wizard's pages (a USB stick as the source) ----

class WizardRun : public UsbWizard {
protected:
    static constexpr unsigned long long MB = 1ull << 20;
    void SetUp() override {
        UsbWizard::SetUp();
        song_drives("/dev/sda1 /mnt/net1 ext3 rw 0 0\n/dev/sdb1 /mnt/net2 vfat rw 0 0\n", "2");
        plat_mount_set_space("/mnt/net1", 8000 * MB, 10000 * MB);
        now_get_up_hdd_no = 1;
        now_copy_to_up_hdd = 0;
    }
    void TearDown() override {
        plat_mount_clear_space();
        UsbWizard::TearDown();
    }
    // n clips of bytes each on the stick, listed, all chosen on the review page and [Start].
    void clips(int n, size_t bytes) {
        for (int i = 0; i < n; i++) root.write("/mnt/net2/c" + std::to_string(i) + ".mpg", std::string(bytes, 'a' + i));
        strcpy(pre_path, "/mnt/net2");
        MTUSB_Get_List(0, pre_path);
        ASSERT_EQ(usb_list_total_count, n);
        copy_icount = n - 1;
        preview_tpage = (n + 5) / 6;
        press(PRIORITY);
        press(START);
        ASSERT_EQ(COPY_DISC_STATUS, 0);
    }
    std::string stored(int i) const {
        char base[SONG_PATH_MAX];
        EXPECT_EQ(get_song_path_by_no(1, std::string(COPYDATA[i].SongNo, 8).c_str(), base), 0);
        return root.host(std::string(base) + ".mpg");
    }
};

TEST_F(WizardRun, FastRecordingNumbersNamesAndCopiesEveryChosenClip) {
    clips(3, 1000);
    press('1');
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 3);
    EXPECT_EQ(symbol_count, 2) << "chosen less one";
    EXPECT_EQ(songinfo_copysong, 3);
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(number(i), "0050000" + std::to_string(i));
        EXPECT_EQ(std::string(COPYDATA[i].SongName, 8), number(i));
        EXPECT_EQ(COPYDATA[i].SongTone, 'O');
        EXPECT_EQ(COPYDATA[i].Language, 1);
        EXPECT_TRUE(std::filesystem::exists(stored(i)));
    }
}

TEST_F(WizardRun, ANameNeverTypedIsTheNumber) {
    clips(2, 1000);
    press('2');
    ASSERT_EQ(COPY_DISC_STATUS, 2);
    // The first song gets a typed name; the second keeps none.
    press(DOWN);
    press('1');
    press(DOWN);
    press(std::string("22") + "3");
    press(PAGE_DOWN);
    ASSERT_EQ(songinfo_page, 1);
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 3);
    EXPECT_EQ(std::string(COPYDATA[0].SongName), "BD");
    EXPECT_EQ(std::string(COPYDATA[1].SongName, 8), "00500001");
    EXPECT_EQ(songinfo_copysong, 2);
}

// [Start] right after a number is typed (no [Enter]) takes it as [Enter] would: six digits are
// filled out to eight and the song is recorded under them, as the page's bar says. With every
// chosen song left without a number the page says one is wanted, and nothing runs.
TEST_F(WizardRun, StartTakesTheNumberBeingTyped) {
    clips(1, 1000);
    press('2');
    ASSERT_EQ(COPY_DISC_STATUS, 2);
    press("500017");
    ASSERT_EQ(USER_INPUT_STATUS, 0);
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 3);
    EXPECT_EQ(number(0), "00500017");
    EXPECT_EQ(songinfo_copysong, 1);
    EXPECT_TRUE(std::filesystem::exists(stored(0)));
}

TEST_F(WizardRun, StartWithoutANumberSaysOneIsWanted) {
    clips(1, 1000);
    press('2');
    ASSERT_EQ(COPY_DISC_STATUS, 2);
    for (int k = 0; k < 8; k++) press(DEL);
    press("50");
    probe(320, 300);
    press(START);
    EXPECT_EQ(COPY_DISC_STATUS, 2) << "the page stays";
    EXPECT_EQ(songinfo_copysong, 0);
    EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "the notice that a number is wanted";
}

// The guest's Delete arrives while the third clip is being copied, as the key box would send it
// once the clip's first block is on the target (one typed before the clip begins is dropped).
TEST_F(WizardRun, ACancelledRunShowsItsNoticeAndTheSongsCopied) {
    clips(5, 64 * 131072);
    root.write("/mnt/net2/c2.mpg", std::string(256 * 131072, 'c'));  // long enough to be seen copying
    press('1');
    const std::string second = stored(1), third = stored(2);
    // The third clip is copied once the second has its name, into a temporary of the drive's
    // song folder until it is whole.
    const auto third_copying = [&] {
        std::error_code ec;
        if (!std::filesystem::exists(second, ec)) return false;
        for (const auto& e : std::filesystem::directory_iterator(root.host("/mnt/net1/song"), ec))
            if (e.path().filename().string().rfind("s-", 0) == 0 && std::filesystem::file_size(e.path(), ec) >= 131072 && !ec)
                return true;
        return false;
    };
    std::atomic<bool> stop{false};
    std::thread presser([&] {
        while (!stop) {
            if (third_copying()) {
                proc_key1(0x97);
                proc_key1(DEL);
                return;
            }
            std::this_thread::yield();
        }
    });
    probe(230, 250);
    press(START);
    stop = true;
    presser.join();
    EXPECT_EQ(notices, std::vector<uint32_t>{RED}) << "Cancel Record";
    EXPECT_EQ(COPY_DISC_STATUS, 3);
    EXPECT_EQ(songinfo_copysong, 2);
    EXPECT_EQ(songinfo_page, 0);
    EXPECT_FALSE(std::filesystem::exists(third)) << "the cancelled clip's part is removed";
}

// ---- The amplifier around a disc preview jump ----

struct DiscPreviewPanel : SoundRig {
    std::vector<uint32_t> saved = std::vector<uint32_t>(RECORD_SAVE_PIXELS, 0);
    void SetUp() override {
        SoundRig::SetUp();
        Preview_original_OSD = saved.data();
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_disc_flag = 1;
        usb_copy_flag = 0;
        record_disc_first_mode = 0;
        COPY_DISC_STATUS = 5;
        copy_icount = 9;
        preview_npage = 0;
        preview_tpage = 1;
        OSDSongCursorIndex = 0;
        g_ir_key_received = 0;
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        Preview_original_OSD = nullptr;
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        SoundRig::TearDown();
    }
};

// The front panel hears the volume go to its lowest step, then the preview key is posted (a
// marker byte stands for it), then the volume comes back to the guest's level.
TEST_F(DiscPreviewPanel, TheVolumeDipsAroundThePreviewKey) {
    constexpr uint8_t POSTED = 0x5A, END = 0xA5;
    g_BBEVolume = 50;
    static bool marked;
    marked = false;
    plat_clock_set_sleep_hook([](uint64_t) {
        if (!marked && g_ir_key_received == 122) {
            marked = true;
            UART_to_PIC(POSTED);
        }
    });
    for (uint8_t key : {DOWN, RIGHT, UP}) {
        SCOPED_TRACE((int)key);
        links.peer.clear_received();
        marked = false;
        g_ir_key_received = 0;  // no player here: the key before stays posted until taken
        Box_IR = key;
        vexo_proc_ir();
        UART_to_PIC(END);
        const Bytes expected = {0x81, (uint8_t)BBEVolumeTable[0], POSTED, 0x81, (uint8_t)BBEVolumeTable[10], END};
        EXPECT_EQ(panel_for(expected), expected);
    }
    EXPECT_EQ(OSDSongCursorIndex, 6) << "down, right, up";
}
}  // namespace
