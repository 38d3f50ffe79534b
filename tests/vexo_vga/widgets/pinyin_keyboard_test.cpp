// The pinyin keyboard: which letters may follow a syllable, the dictionary lookup, spelling and
// choosing candidates a page at a time, the length bound and the control keys.
#include <cstring>
#include <string>

#include "core/setup.h"
#include "pinyin_keyboard_fixture.h"
#include "vexo_vga/widgets/vexo_pinyin_input.h"

using namespace pinyin_fixture;

namespace {
// Tests the pinyin keyboard in layers: the letter mask alone, the dictionary lookup alone, then
// the whole keyboard driven by clicks. The fixture writes a small dictionary and loads it into the
// global g_ROMAN_FILE, which every lookup shares and TearDown closes. open_keyboard() builds a
// record, initialises the keyboard from it and draws it; after that, clicks move the pointer and
// send a press and a release. Results are read from the returned event, the keyboard's fields and
// the pixels of the back buffer.
constexpr uint32_t PANEL_COLOUR = 0xFF203050u;
}

class PinyinKeyboard : public Widgets {
protected:
    pinyin_input_stru kb{};

    void SetUp() override {
        Widgets::SetUp();
        // The file must exist before Roman_ReadDic() opens it. If the ASSERT below fails, the test
        // body is skipped but TearDown still runs.
        root.write("/mnt/vod_tolm/font/dic.txt", fixture_dictionary());
        Roman_ReadDic();
        ASSERT_NE(g_ROMAN_FILE, nullptr);
    }
    void TearDown() override {
        deinit_pinyin_input(&kb);
        // DictionaryLookup closes the file itself and leaves the pointer null, so this check
        // prevents a second close.
        if (g_ROMAN_FILE) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        Widgets::TearDown();
    }
    int open_keyboard(int max_length, char* mask = nullptr, int per_page = PER_PAGE, int cut = 40) {
        open_bytes(keyboard(ws::solid(PANEL_COLOUR), same_look(GREY), same_look(HILI), per_page, cut));
        const int r = init_pinyin_input_no_src(&kb, fp, max_length, mask);
        // A refused record is not drawn here, so a test that wants to draw after a failure must
        // call draw_pinyin_input() itself.
        if (r == 0) draw_pinyin_input(&kb);
        return r;
    }
    // The press (1) must report nothing; the event comes with the release (2). The offset of 5
    // pixels lands inside every box of the fixture.
    INPUT_EVENT_ENUM click(Box b) {
        point(b.x + 5, b.y + 5);
        EXPECT_EQ(pinyin_input_action(&kb, 1), INPUT_EVENT_NULL);
        return pinyin_input_action(&kb, 2);
    }
    // Takes lower-case letters only, since the key index is the letter minus 'a'. Events before
    // the last one are dropped.
    INPUT_EVENT_ENUM type(const char* letters) {
        INPUT_EVENT_ENUM last = INPUT_EVENT_NULL;
        for (const char* c = letters; *c; ++c) last = click(key_box(*c - 'a'));
        return last;
    }
    bool grey(int k) {
        const Box b = key_box(k);
        const bool drawn_grey = back_at(b.x + 5, b.y + 5) == GREY;
        // Checks the drawn colour against the enable flag, so a key whose state changed without a
        // redraw fails here.
        EXPECT_EQ(drawn_grey, kb.key_button[k].enable == 0) << "key " << k;
        return drawn_grey;
    }
    // The letters whose keys are enabled, in key order.
    std::string enabled_letters() {
        std::string out;
        for (int k = PINYIN_INPUT_KEY_A; k <= PINYIN_INPUT_KEY_Z; ++k)
            if (!grey(k)) out += (char)('a' + k);
        return out;
    }
    // An empty or null candidate becomes "_", so a page of three characters out of six reads as
    // three characters and "___".
    std::string captions() {
        std::string out;
        for (int i = 0; i < kb.choice_per_page; ++i) {
            const char* t = kb.choice_button[i].text;
            out += t && *t ? t : "_";
        }
        return out;
    }
};

TEST(PinyinMask, LettersThatContinueASyllable) {
    const struct {
        const char* pinyin;
        const char* letters;
    } cases[] = {{"", "abcdefghjklmnopqrstwxyz"},  // no syllable starts with i, u or v
                 {"zh", "aeiou"},      {"l", "aeiouv"}, {"lv", "e"},  {"q", "iu"},
                 {"zhuang", ""},       {"v", ""},       {"n", "aegiouv"}};
    for (const auto& c : cases) {
        char mask[26];
        get_pinyin_mask(c.pinyin, mask);
        std::string letters;
        // "zhuang" is complete and "v" starts no syllable, so both leave the mask without a 1.
        for (int i = 0; i < 26; ++i)
            if (mask[i] == 1) letters += (char)('a' + i);
        EXPECT_EQ(letters, c.letters) << c.pinyin;
    }
}

TEST_F(PinyinKeyboard, DictionaryLookup) {
    const struct {
        const char* pinyin;
        int max_words;
        std::string words;
    } cases[] = {
        {"zhong", 1024, "中种重"},
        {"ni", 4, "你尼泥逆"},           // at most max_words
        {"a", 1024, "啊阿"},             // the pair with a NUL is left out
        {"e", 1024, "饿额"},             // a count past the file's end reads what is there
        {"zh", 1024, ""},                // not a syllable
        {"ai", 1024, ""},                // a syllable without characters
    };
    for (const auto& c : cases) {
        char words[1024][2];
        const int n = get_text_of_pinyin(c.pinyin, words, c.max_words);
        // The words come back as bare two-byte pairs with no terminator, so the length is n * 2:
        // three words make 6 bytes. The literals in the table must therefore be in the same
        // two-byte encoding.
        EXPECT_EQ(std::string(&words[0][0], (size_t)n * 2), c.words) << c.pinyin;
    }
    fclose(g_ROMAN_FILE);
    // Null stands for "no dictionary" in the lookup below and also keeps TearDown from closing the
    // file again.
    g_ROMAN_FILE = nullptr;
    char words[4][2];
    EXPECT_EQ(get_text_of_pinyin("zhong", words, 4), 0);  // no dictionary
}

TEST_F(PinyinKeyboard, SpellChooseAndPage) {
    ASSERT_EQ(open_keyboard(20), 0);
    EXPECT_EQ(enabled_letters(), "abcdefghjklmnopqrstwxyz");
    for (int k : {PINYIN_INPUT_KEY_DELETE, PINYIN_INPUT_KEY_DELETE_ALL}) EXPECT_TRUE(grey(k)) << k;
    for (int k : {PINYIN_INPUT_KEY_0, PINYIN_INPUT_KEY_9, PINYIN_INPUT_KEY_CLOSE, PINYIN_INPUT_KEY_CHANGE_INPUT})
        EXPECT_FALSE(grey(k)) << k;
    EXPECT_TRUE(kb.page_up.enable == 0 && kb.page_down.enable == 0);

    // Spelling changes the syllable, not the text; digits wait until the syllable is done.
    EXPECT_EQ(type("n"), INPUT_EVENT_NULL);
    EXPECT_EQ(enabled_letters(), "aegiouv");
    EXPECT_TRUE(grey(PINYIN_INPUT_KEY_0));
    EXPECT_EQ(type("i"), INPUT_EVENT_NULL);
    EXPECT_STREQ(kb.pinyin_label.text, "ni");
    EXPECT_EQ(captions(), "你尼泥逆拟腻");
    EXPECT_EQ(kb.page_up.enable, 0);
    EXPECT_EQ(kb.page_down.enable, 1);

    // "ni" has nine characters at six a page, so the second page holds three, at indexes 6 to 8.
    EXPECT_EQ(click(PAGE_DOWN), INPUT_EVENT_NULL);
    EXPECT_EQ(captions(), "妮倪匿___");
    EXPECT_EQ(kb.page_up.enable, 1);
    EXPECT_EQ(kb.page_down.enable, 0);
    // Slot 4 here would be character 6 + 4 = 10, past the last one, so nothing is entered. Slot 1
    // is 6 + 1 = 7, the eighth character.
    EXPECT_EQ(click(choice_box(4)), INPUT_EVENT_NULL);  // an empty candidate
    EXPECT_EQ(click(choice_box(1)), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "倪");
    EXPECT_STREQ(kb.pinyin_label.text, "");
    EXPECT_STREQ(kb.text_label.text, "倪");  // Chinese text is shown as typed
    EXPECT_EQ(captions(), "______");
    EXPECT_EQ(kb.page_up.enable, 0);

    // Choosing a character ended the syllable, so the digit keys work again.
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_0 + 7)), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "倪7");
}

TEST_F(PinyinKeyboard, DeleteKeysActOnTheSyllableFirst) {
    ASSERT_EQ(open_keyboard(20), 0);
    click(key_box(PINYIN_INPUT_KEY_0 + 5));
    type("zho");
    // The event is null because only the syllable got shorter; INPUT is reported when the text
    // itself changes.
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_DELETE)), INPUT_EVENT_NULL);
    EXPECT_STREQ(kb.pinyin, "zh");
    EXPECT_EQ(enabled_letters(), "aeiou");
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_DELETE_ALL)), INPUT_EVENT_NULL);
    EXPECT_STREQ(kb.pinyin, "");
    EXPECT_STREQ(kb.input_text, "5");
    // With the syllable empty, the same key now removes the "5" from the text.
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_DELETE)), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "");
    EXPECT_TRUE(grey(PINYIN_INPUT_KEY_DELETE));
}

// Letters need room for a two-byte character, digits for one byte.
TEST_F(PinyinKeyboard, TextBoundedByMaxLength) {
    ASSERT_EQ(open_keyboard(3), 0);
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_0 + 1)), INPUT_EVENT_INPUT);
    type("zhong");
    EXPECT_EQ(click(choice_box(0)), INPUT_EVENT_INPUT);
    // One byte for the digit and two for the character fill all three, so letters and digits both
    // go grey. Deleting the character frees two bytes, and the letters return.
    EXPECT_STREQ(kb.input_text, "1中");
    EXPECT_EQ(enabled_letters(), "");
    for (int k = PINYIN_INPUT_KEY_0; k <= PINYIN_INPUT_KEY_9; ++k) EXPECT_TRUE(grey(k)) << k;
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_DELETE)), INPUT_EVENT_INPUT);  // the whole character
    EXPECT_STREQ(kb.input_text, "1");
    EXPECT_EQ(enabled_letters(), "abcdefghjklmnopqrstwxyz");
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_0)), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "10");
    EXPECT_EQ(enabled_letters(), "");  // one byte left: no room for a character
    EXPECT_FALSE(grey(PINYIN_INPUT_KEY_9));
}

TEST_F(PinyinKeyboard, ScreenMaskCloseAndChangeInput) {
    char mask[PINYIN_INPUT_KEY_COUNT];
    memset(mask, 1, sizeof mask);
    // A 0 in the mask keeps a key grey even where the text has room for it.
    for (int k = PINYIN_INPUT_KEY_0; k <= PINYIN_INPUT_KEY_9; ++k) mask[k] = 0;
    ASSERT_EQ(open_keyboard(20, mask), 0);
    for (int k = PINYIN_INPUT_KEY_0; k <= PINYIN_INPUT_KEY_9; ++k) EXPECT_TRUE(grey(k)) << k;
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_0 + 3)), INPUT_EVENT_NULL);
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_CHANGE_INPUT)), INPUT_EVENT_CHANGE_CASE);

    EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), PANEL_COLOUR);
    EXPECT_EQ(click(key_box(PINYIN_INPUT_KEY_CLOSE)), INPUT_EVENT_CLOSE);
    EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), BG);
    // The panel is drawn again so that the close button has something to take off the screen.
    draw_pinyin_input(&kb);
    EXPECT_EQ(click(CLOSE), INPUT_EVENT_CLOSE);  // the close button does the same
    EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), BG);
    deinit_pinyin_input(&kb);
    EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), BG);
    EXPECT_EQ(kb.input_text, nullptr);
}

// A record cut short or asking for no candidates is refused, draws nothing and acts on nothing.
TEST_F(PinyinKeyboard, UnreadableRecordIsRefused) {
    const struct {
        // The cut case stops after 12 of the 40 keys. The others are written in full, so the
        // candidate count alone is what gets them refused.
        int per_page, cut;
    } cases[] = {{PER_PAGE, 12}, {0, 40}, {PINYIN_MAX_CHOICES_PER_PAGE + 1, 40}, {-3, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(open_keyboard(20, nullptr, c.per_page, c.cut), -1) << c.per_page << " " << c.cut;
        draw_pinyin_input(&kb);
        EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), BG);
        // Presses where the first key would have been.
        point(key_box(0).x + 5, key_box(0).y + 5);
        EXPECT_EQ(pinyin_input_action(&kb, 1), INPUT_EVENT_NULL);
        EXPECT_EQ(pinyin_input_action(&kb, 2), INPUT_EVENT_NULL);
        deinit_pinyin_input(&kb);
        EXPECT_EQ(back_at(PANEL.x + 2, PANEL.y + 2), BG);
    }
}
