// On-screen keyboards: key masks while typing, the length bound, the control keys, the masked
// text line and the screen under the panel.
#include <cstring>
#include <string>

#include "platform/display/plat_png.h"
#include "vexo_vga/widgets/vexo_input.h"
#include "widget_fixture.h"

namespace {
constexpr uint32_t PANEL = 0xFF205020u;
const ws::Box PANEL_AREA{50, 50, 300, 200};

// Key k sits in a 7-column grid of 40 x 20 keys on the panel.
ws::Box key_box(int k) { return ws::Box{50 + (k % 7) * 40, 50 + (k / 7) * 25, 38, 20}; }

// A keyboard record of key_count keys; keys_written < key_count cuts it short.
std::string keyboard(int key_count, int keys_written) {
    ws::Writer w;
    w.picture(300, 200, ws::solid(PANEL), PANEL_AREA);
    for (int k = 0; k < keys_written && k < key_count; ++k)
        w.tri_button(ws::solid(GREY), ws::solid(HILI), key_box(k), key_box(k));
    if (keys_written >= key_count)
        w.text_button(ws::solid(HILI), ws::Box{60, 210, 280, 32}, ws::Box{60, 210, 280, 32},
                      {4, 24, 0, 0, WHITE, BLACK});
    return w.bytes();
}
}  // namespace

class Keyboard : public Widgets {
protected:
    input_cntl_stru kb{};
    char path[64] = "/tmp/keyboard.bin";

    void write_keyboard(int key_count, int keys_written) { root.write(path, keyboard(key_count, keys_written)); }
    int open_lower(int max, const char* text) {
        write_keyboard(WIFI_LETTER_INPUT_KEY_COUNT, WIFI_LETTER_INPUT_KEY_COUNT);
        return init_wifi_lowercase_input_cntl(&kb, path, max, const_cast<char*>(text));
    }
    INPUT_EVENT_ENUM click(int k) {
        const ws::Box b = key_box(k);
        point(b.x + 5, b.y + 5);
        EXPECT_EQ(input_cntl_action(&kb, 1), INPUT_EVENT_NULL);
        return input_cntl_action(&kb, 2);
    }
    bool grey(int k) {
        const ws::Box b = key_box(k);
        const bool drawn_grey = back_at(b.x + 5, b.y + 5) == GREY;
        EXPECT_EQ(drawn_grey, kb.input.key_button[k].enable == 0) << "key " << k;
        return drawn_grey;
    }
    void expect_typing_keys_grey(bool want) {
        for (int k = 0; k < WIFI_LETTER_INPUT_TYPING_KEYS; ++k) EXPECT_EQ(grey(k), want) << "key " << k;
    }
};

TEST_F(Keyboard, LowerCaseMaskFollowsTheTextUpToMaxLength) {
    ASSERT_EQ(open_lower(20, ""), 0);
    expect_typing_keys_grey(false);
    for (int k : {WIFI_LETTER_INPUT_KEY_DELETE, WIFI_LETTER_INPUT_KEY_DELETE_ALL, WIFI_LETTER_INPUT_KEY_CONNECT})
        EXPECT_TRUE(grey(k)) << k;
    for (int k : {WIFI_LETTER_INPUT_KEY_CLOSE, WIFI_LETTER_INPUT_KEY_CHANGE_CASE, WIFI_LETTER_INPUT_KEY_CHANGE_PUNC})
        EXPECT_FALSE(grey(k)) << k;
    // Delete all on the empty text is grey: nothing happens.
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_DELETE_ALL), INPUT_EVENT_NULL);

    for (int i = 0; i < 19; ++i) ASSERT_EQ(click(i % 36), INPUT_EVENT_INPUT);
    expect_typing_keys_grey(false);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_9), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "abcdefghijklmnopqrs9");
    expect_typing_keys_grey(true);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_A), INPUT_EVENT_NULL);  // grey: no 21st byte
    EXPECT_EQ(strlen(kb.input_text), 20u);

    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_DELETE), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "abcdefghijklmnopqrs");
    expect_typing_keys_grey(false);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_DELETE_ALL), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "");
    EXPECT_TRUE(grey(WIFI_LETTER_INPUT_KEY_DELETE));
    deinit_wifi_lowercase_input_cntl(&kb);
}

// The text line shows one '*' a byte, never the password itself.
TEST_F(Keyboard, TextLineIsMasked) {
    ASSERT_EQ(open_lower(20, "se"), 0);
    EXPECT_STREQ(kb.input.text_line.text, "**");
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_0 + 7), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "se7");
    EXPECT_STREQ(kb.input.text_line.text, "***");
    // With KVOD_PICTURE_DIR set the back buffer is written there to be looked at.
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/keyboard.png").c_str(), back(), 1280, 720);
    deinit_wifi_lowercase_input_cntl(&kb);
}

// A starting text as long as max_length opens with the typing keys grey; a longer one is cut.
TEST_F(Keyboard, StartingTextBoundedByMaxLength) {
    const std::string twenty(20, 'x');
    ASSERT_EQ(open_lower(20, twenty.c_str()), 0);
    expect_typing_keys_grey(true);
    EXPECT_FALSE(grey(WIFI_LETTER_INPUT_KEY_DELETE));
    deinit_wifi_lowercase_input_cntl(&kb);

    const std::string long_text(300, 'y');
    ASSERT_EQ(open_lower(8, long_text.c_str()), 0);
    EXPECT_STREQ(kb.input_text, "yyyyyyyy");
    deinit_wifi_lowercase_input_cntl(&kb);
}

TEST_F(Keyboard, ControlKeyEvents) {
    ASSERT_EQ(open_lower(20, "pass"), 0);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_CONNECT), INPUT_EVENT_USER_DEFINED1);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_CHANGE_CASE), INPUT_EVENT_CHANGE_CASE);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_CHANGE_PUNC), INPUT_EVENT_PUNC);
    EXPECT_STREQ(kb.input_text, "pass");
    EXPECT_EQ(input_cntl_action(&kb, 0), INPUT_EVENT_NULL);

    // Close restores the screen under the panel in the back buffer.
    EXPECT_EQ(back_at(300, 240), PANEL);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_CLOSE), INPUT_EVENT_CLOSE);
    EXPECT_EQ(back_at(300, 240), BG);
    EXPECT_EQ(back_at(key_box(0).x + 5, key_box(0).y + 5), BG);
    deinit_wifi_lowercase_input_cntl(&kb);
    EXPECT_EQ(back_at(300, 240), BG);
    EXPECT_EQ(kb.input_text, nullptr);
}

TEST_F(Keyboard, PunctuationAndUpperCaseTables) {
    write_keyboard(WIFI_PUNC_INPUT_KEY_COUNT, WIFI_PUNC_INPUT_KEY_COUNT);
    ASSERT_EQ(init_wifi_punc_input_cntl(&kb, path, 20, const_cast<char*>("")), 0);
    for (int k : {0, 25, 32})
        EXPECT_EQ(click(k), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "~\\ ");
    EXPECT_EQ(click(WIFI_PUNC_INPUT_KEY_CHANGE_INPUT), INPUT_EVENT_CHANGE_CASE);
    EXPECT_EQ(click(WIFI_PUNC_INPUT_KEY_CONNECT), INPUT_EVENT_USER_DEFINED1);
    std::string text = kb.input_text;
    deinit_wifi_punc_input_cntl(&kb);

    // Changing layout keeps the text.
    write_keyboard(WIFI_LETTER_INPUT_KEY_COUNT, WIFI_LETTER_INPUT_KEY_COUNT);
    ASSERT_EQ(init_wifi_uppercase_input_cntl(&kb, path, 20, text.data()), 0);
    EXPECT_EQ(click(WIFI_LETTER_INPUT_KEY_Z), INPUT_EVENT_INPUT);
    EXPECT_STREQ(kb.input_text, "~\\ Z");
    deinit_wifi_uppercase_input_cntl(&kb);
}

// A missing file or a record cut short gives -1 and draws nothing.
TEST_F(Keyboard, UnreadableKeyboardIsRefusedAndNotDrawn) {
    char missing[] = "/tmp/none.bin";
    EXPECT_EQ(init_wifi_lowercase_input_cntl(&kb, missing, 20, const_cast<char*>("")), -1);
    deinit_wifi_lowercase_input_cntl(&kb);
    write_keyboard(WIFI_LETTER_INPUT_KEY_COUNT, 10);
    EXPECT_EQ(init_wifi_lowercase_input_cntl(&kb, path, 20, const_cast<char*>("")), -1);
    EXPECT_EQ(back_at(60, 55), BG);
    deinit_wifi_lowercase_input_cntl(&kb);
    EXPECT_EQ(back_at(60, 55), BG);
}
