// The pinyin keyboard as a person sees it: a panel with captioned keys over a page, a character
// already chosen, a syllable typed and its first candidate page, with the generated touch fonts.
// With KVOD_PICTURE_DIR set the screen is written there as pinyin-keyboard.png.
#include <string>
#include <vector>

#include "core/setup.h"
#include "pinyin_keyboard_fixture.h"
#include "platform/display/plat_png.h"
#include "vexo_vga/widgets/vexo_pinyin_input.h"

using namespace pinyin_fixture;

namespace {
// The panel: framed faces for every widget, the keys' captions in the machine's font.
void draw_panel(CaptionCanvas& c) {
    std::vector<Box> faces{SYLLABLE, TEXT};
    for (int i = 0; i < PER_PAGE; ++i) faces.push_back(choice_box(i));
    for (Box b : faces) c.face(b);
    c.face(PAGE_UP, "←");
    c.face(PAGE_DOWN, "→");
    c.face(CLOSE, "×");
    const char* controls[] = {"删除", "清空", "关闭", "ABC"};
    for (int k = 0; k < PINYIN_INPUT_KEY_COUNT; ++k)
        c.face(key_box(k), k <= PINYIN_INPUT_KEY_Z   ? std::string(1, (char)('a' + k))
                           : k <= PINYIN_INPUT_KEY_9 ? std::string(1, (char)('0' + k - PINYIN_INPUT_KEY_0))
                                                     : controls[k - PINYIN_INPUT_KEY_DELETE]);
}

uint32_t page(int x, int y) {
    return 0xFF000000u | (uint32_t)(0x30 + y / 12) << 16 | (uint32_t)(0x28 + x / 40) << 8 | 0x50u;
}
}  // namespace

class PinyinKeyboardPicture : public Widgets {
protected:
    pinyin_input_stru kb{};
    pic_stru screen_bg{};

    void SetUp() override {
        Widgets::SetUp();
        use_generated_fonts();
        root.write("/mnt/vod_tolm/font/dic.txt", fixture_dictionary());
        Roman_ReadDic();
        ws::Writer w;
        w.picture(1280, 720, page, {0, 0, 1280, 720});
        open(w);
        ASSERT_EQ(create_pic_surface_fs(&screen_bg, fp), 0);
        draw_pic(&screen_bg);
    }
    void TearDown() override {
        deinit_pinyin_input(&kb);
        destroy_pic_surface(&screen_bg);
        if (g_ROMAN_FILE) fclose(g_ROMAN_FILE);
        g_ROMAN_FILE = nullptr;
        Widgets::TearDown();
    }
    void click(Box b) {
        point(b.x + 5, b.y + 5);
        pinyin_input_action(&kb, 1);
        pinyin_input_action(&kb, 2);
    }
};

TEST_F(PinyinKeyboardPicture, CandidatesWithCaptions) {
    CaptionCanvas panel(PANEL, [](int, int y) {
        return 0xF0000000u | (uint32_t)(0x10 + (y - PANEL.y) / 12) << 8 | (uint32_t)(0x30 + (y - PANEL.y) / 8);
    });
    draw_panel(panel);
    open_bytes(keyboard(panel.painter(), panel.dimmed(), glow_look()));
    ASSERT_EQ(init_pinyin_input_no_src(&kb, fp, 20, nullptr), 0);
    draw_pinyin_input(&kb);
    for (char c : std::string("zhong")) click(key_box(c - 'a'));
    click(choice_box(0));
    for (char c : std::string("ni")) click(key_box(c - 'a'));
    ASSERT_STREQ(kb.input_text, "中");
    point(choice_box(2).x + 20, choice_box(2).y + 20);  // the pointer rests on a candidate
    pinyin_input_action(&kb, 2);

    // Captions are drawn in white on the candidates, the syllable line (yellow) and the text line.
    for (int i = 0; i < PER_PAGE; ++i) EXPECT_GT(pixels_near(choice_box(i), WHITE), 20) << i;
    EXPECT_GT(pixels_near(SYLLABLE, 0xFFFFE060u), 20);
    EXPECT_GT(pixels_near(TEXT, WHITE), 20);
    update_disp(0, 0, 1280, 720);
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/pinyin-keyboard.png").c_str(), screen(), 1280, 720);
}
