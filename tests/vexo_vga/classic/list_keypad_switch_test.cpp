/*
 * Checks what a chosen item does once it reaches the switch handler: editing the typed text,
 * filtering by word count, changing the input method or going back. Each test opens a page, sets
 * the globals it needs and passes the item number straight to the handler, so no hit test is
 * involved. Results are read from the shared text buffers, the list counts and the pixels of the
 * back buffer. The item numbers depend on the input method: 53 is a candidate on the handwriting
 * pad but a syllable key on the Korean keypad.
 */
#include <functional>

#include "vexo_vga/classic/keypad_fixture.h"

namespace {
// One key press: text is what stands in the field before item is pressed, and after is the whole
// text expected then.
struct EditCase {
    const char* what;
    int method;
    std::function<void()> state;
    std::string text;
    int item;
    std::string after;
};

const std::string kStroke1 = "\xD2\xBB";  // 一, the first stroke class
// Repeats whole strings, so a two-byte character is never split; 0 gives an empty string.
std::string times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}
// Plays the recogniser's result by filling g_wResult from slot 0. Slots past the count keep their
// old values, so the count alone tells which are valid.
void candidates(std::initializer_list<uint16_t> codes) {
    int k = 0;
    for (uint16_t c : codes) g_wResult[k++] = c;
    g_handwrite_words_count = k;
}
constexpr uint16_t kFullWidthA = 0xC1A3, kFullWidthX = 0xF8A3;  // Ａ, ｘ (lead byte low)

TEST_F(Keypad, EachKeyEditsTheTypedTextOfItsMethod) {
    const uint16_t da = keypad::code("大");
    // The full texts mark the limits: 10 letters, 8 digits, 10 strokes and 20 bytes of
    // handwriting. A candidate replaces the last character, so at 20 bytes x turns ten characters
    // into nine plus "x". Item 54 on page 1 takes slot 5 + 1 = 6. Full-width letters become single
    // bytes: 0xA3C1 gives 0xC1 - 0x80 = 0x41, "A".
    const EditCase cases[] = {
        {"eleventh letter", 2, [] {}, "abcdefghij", 9, "abcdefghij"},
        {"letter", 2, [] {}, "ab", 11, "abc"},
        {"letter delete", 2, [] {}, "ab", 51, "a"},
        {"ninth digit", 4, [] {}, "12345678", 35, "12345678"},
        {"digit position 9 is 0", 4, [] {}, "1", 44, "10"},
        {"eleventh stroke", 1, [] {}, times(kStroke1, 10), 76, times(kStroke1, 10)},
        {"stroke delete", 1, [] {}, times(kStroke1, 2), 51, kStroke1},
        {"delete a single byte", 0, [] {}, "ab", 51, "a"},
        {"delete a double byte", 0, [] {}, "a大", 51, "a"},
        {"space first", 0, [] {}, "", 52, ""},
        {"space", 0, [] {}, "a", 52, "a "},
        {"clear", 0, [] {}, "a大", 50, ""},
        {"two-byte candidate on 20 bytes", 0, [da] { candidates({da}); }, times("大", 10), 53, times("大", 10)},
        {"one-byte candidate on 20 bytes", 0, [] { candidates({kFullWidthX}); }, times("大", 10), 53,
         times("大", 9) + "x"},
        {"candidate on an empty text", 0, [da] { candidates({da}); }, "", 53, "大"},
        {"candidate beyond the count", 0, [da] { candidates({da}); }, "a", 54, "a"},
        {"second candidate page", 0, [da] { candidates({0, 0, 0, 0, 0, 0, da}); g_handwrite_words_page_flag = 1; },
         "a", 54, "大"},
        {"recognised full-width letter", 0, [] { candidates({kFullWidthA}); }, "", 0, "A"},
        {"recognised nothing", 0, [] { candidates({}); }, "a", 0, "a"},
        {"Korean key", 2, korean_list, "", 53, "\xB0\xA1"},
        {"Korean clear", 2, korean_list, "\xB0\xA1", 50, ""},
    };
    for (const EditCase& c : cases) {
        open(c.method);
        c.state();
        // Set after open and state, so the handler starts from exactly this text.
        type(c.text);
        // The search type is read here rather than fixed at 2, because korean_list has changed it
        // to 3 for the Korean cases.
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(c.item, g_current_search_type);
        EXPECT_EQ(typed(), c.after) << c.what;
        g_current_search_type = 2;
        g_VGA_Current_Language = 0;
        g_handwrite_words_count = g_handwrite_words_page_flag = 0;
    }
}

TEST_F(Keypad, AStrokeKeyTypesItsCharacterAndClass) {
    open(1);
    // Items 76 to 80 are the stroke classes '1' to '5'. Each press adds a two-byte character to
    // the text but one byte to g_VGA_Bihua_Input, so the second stroke is at index 1.
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(76, 2);
    EXPECT_EQ(typed(), "\xD2\xBB");
    EXPECT_EQ(g_VGA_Bihua_Input[0], '1');
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(80, 2);
    EXPECT_EQ(g_VGA_Bihua_Input[1], '5');
}

TEST_F(Keypad, AWordCountFiltersOneRebuildAndShowsItsLabel) {
    for (int language : {0, 2}) {
        g_Language_Index = language;
        open(3);
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(2, 2);
        EXPECT_EQ(typed(), "");
        // Key positions start at 0, so item 2 means three words, stored as the character '3'.
        EXPECT_EQ(g_words_count, '3');
        EXPECT_EQ(VGA_SongListCount, 0) << "every song has two words";
        // Draws the expected label where the page puts it and keeps the pixels;
        // Vexo_Show_Input_Strings must then produce the same block.
        Vexo_show32font_strings(244, 28, language == 0 ? "三字部" : "3 words", 1, 0);
        const auto expected = block(g_surface_tbuf, 244, 28, 324, 32);
        Vexo_Show_Input_Strings();
        EXPECT_EQ(block(g_surface_tbuf, 244, 28, 324, 32), expected) << "language " << language;
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(50, 2);
        // Cleared to the number 0, not the character '0'; all 20 songs return, which also gives
        // the next language a clean start.
        EXPECT_EQ(g_words_count, 0);
        EXPECT_EQ(VGA_SongListCount, 20);
    }
}

// The page title keeps its place while the typed text, a letter of the letter keys or the
// character the pad recognised, shows in its field beside it: the pixels the typing changes are
// none of the title's, and they lie in the field.
TEST_F(Keypad, TypedTextShowsInItsFieldAndLeavesThePageTitleAlone) {
    const uint16_t da = keypad::code("大");
    const struct {
        const char* what;
        int method, item;
        std::function<void()> state;
        const char* picture;
    } cases[] = {
        {"a letter", 2, 12, [] {}, "touch-list-typed-letter.png"},
        {"a written character", 0, 0, [da] { candidates({da}); }, "touch-list-written-character.png"},
    };
    constexpr int kW = 780, kH = 72;  // the band of title and field, left of the page buttons
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The text typed in the previous case has to go first, or it would be part of both
        // reference pictures.
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        g_VGA_Current_tips = nullptr;
        open(c.method);
        // The page without a title. Pixels that differ between this and titled belong to the
        // title, which is how the loop below finds them without knowing the font.
        const auto plain = block(g_surface_tbuf, 0, 0, kW, kH);
        g_VGA_Current_tips = const_cast<char*>("歌名点歌");
        open(c.method);
        const auto titled = block(g_surface_tbuf, 0, 0, kW, kH);
        c.state();
        Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(c.item, g_current_search_type);
        ASSERT_NE(typed(), "");
        const auto typed_over = block(g_surface_tbuf, 0, 0, kW, kH);
        int changed = 0, over_title = 0, outside_field = 0;
        for (size_t i = 0; i < titled.size(); i++) {
            if (typed_over[i] == titled[i]) continue;
            changed++;
            if (titled[i] != plain[i]) over_title++;
            // The block is stored row by row: index 19000 is y = 24 and x = 19000 - 24 * 780 =
            // 280, inside the field.
            const int x = (int)(i % kW), y = (int)(i / kW);
            if (x < 240 || x >= 572 || y < 24 || y >= 64) outside_field++;
        }
        // Without this check the two below would also pass if nothing had been drawn.
        EXPECT_GT(changed, 0);
        EXPECT_EQ(over_title, 0);
        EXPECT_EQ(outside_field, 0);
        picture(c.picture);
        g_handwrite_words_count = 0;
    }
    g_VGA_Current_tips = nullptr;
}

TEST_F(Keypad, SwitchingTheMethodSlidesTheNewKeypadIn) {
    open(2);
    type("ab");
    plat_graphics2d_record(true);
    // Tab items are 45 plus the method, so 49 selects method 4 and 47 returns to method 2.
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(49, 2);
    plat_graphics2d_record(false);
    EXPECT_EQ(g_vga_navigation_flag, 4);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(g_show_song_list_num_flag, 1);
    std::vector<int> widths;
    for (const PlatG2dRecord& r : engine_work())
        if (r.kind == PlatG2dRecord::blit && r.source == g_navagation.surface && r.output == g_surface_tbuf)
            widths.push_back(r.output_rect.width);
    // The widths run 12, 16 and so on up to 12 + 4 * 92 = 380, which is 93 steps. One more step of
    // 4 would overshoot the keypad's 382 pixels, so the last copy has the exact width.
    ASSERT_EQ(widths.size(), 94u);
    for (size_t k = 0; k + 1 < widths.size(); k++) EXPECT_EQ(widths[k], 12 + 4 * (int)k);
    EXPECT_EQ(widths.back(), 382);
    // The keypad on screen is the one the painter draws for the digits.
    const auto slid = block(g_surface_tbuf, 876, 278, 382, 310);
    // slid was read before this repaint, so it still holds what the slide left on the page.
    Show_VGA(3);
    EXPECT_EQ(block(g_tmp_tbuf.surface[0], 876, 278, 382, 310), slid);
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(47, 2);
    EXPECT_EQ(g_show_song_list_num_flag, 0);
}

TEST_F(Keypad, BackAsksTheParentPageToRestoreItself) {
    open(2);
    // A press during the slide is dropped, not kept for later: after the second press the count is
    // 1, not 2.
    g_begin_slide_flag = 1;
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(LIST_KEY_BACK, 2);
    EXPECT_EQ(keypad::backs, 0) << "not while a slide ends";
    g_begin_slide_flag = 0;
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(LIST_KEY_BACK, 2);
    EXPECT_EQ(keypad::backs, 1);
}
}  // namespace
