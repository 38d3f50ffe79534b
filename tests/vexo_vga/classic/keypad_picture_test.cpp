// Pictures of the list page's keypad for a person to look at (written when KVOD_PICTURE_DIR is
// set): each input method with grey keys and one lit key, and the pad with a stroke and its
// candidates.
#include "tools/skin_layout.h"
#include "vexo_vga/classic/keypad_fixture.h"

namespace {
TEST_F(Keypad, PictureOfEachKeypadWithGreyAndLitKeys) {
    struct Shot {
        const char* name;
        int method;
        bool korean;
        int x, y;  // an enabled key to light
    };
    const skin::Box a = skin::spare_key(0), zero = skin::number_key(9);
    const Shot shots[] = {
        {"touch-keypad-letters.png", 2, false, (a.l + a.r) / 2, (a.t + a.b) / 2},
        {"touch-keypad-strokes.png", 1, false, 950, 330},
        {"touch-keypad-word-count.png", 3, false, 1072, 350},
        {"touch-keypad-digits.png", 4, false, (zero.l + zero.r) / 2, (zero.t + zero.b) / 2},
        {"touch-keypad-korean.png", 2, true, 939, 331},
    };
    for (const Shot& s : shots) {
        g_current_search_type = s.korean ? 3 : 2;
        g_VGA_Current_Language = s.korean ? '6' : 0;
        g_old_light_index = -1;
        g_cur_mousex = g_old_cur_mousex = s.x;  // the page is shown with the pointer on the key
        g_cur_mousey = g_old_cur_mousey = s.y;
        open(s.method);
        if (s.method == 1) g_bihua_mask_bit = 0x05;  // strokes 1 and 3 lead to songs
        if (s.method == 3) g_words_mask_bit = 0x02;  // every song has two words
        if (s.korean) g_korea_mask_bit = 0x0F;
        Vexo_Change_To_Gray(0);
        if (s.korean || s.method == 3) Show_VGA(3);
        Show_SongList(0);
        at(s.x, s.y);
        EXPECT_NE(g_old_light_index, -1) << s.name;
        picture(s.name);
    }
}

TEST_F(Keypad, PictureOfThePadWithAStrokeAndItsCandidates) {
    g_cur_mousex = g_old_cur_mousex = 1000;
    g_cur_mousey = g_old_cur_mousey = 400;
    open(0);
    const char* const words[] = {"大", "犬", "太", "天", "夫", "木", "本"};
    for (const char* w : words) keypad::answer.push_back(keypad::code(w));
    g_slide_flag = -1;
    mdata[0] = 9;
    const int stroke[][2] = {{1000, 400}, {1100, 400}, {1050, 380}, {1050, 460}, {1000, 540}, {1050, 460}, {1110, 540}};
    for (const auto& p : stroke) {
        g_cur_mousex = p[0];
        g_cur_mousey = p[1];
        Vexo_VGA_Proc_Handwrite_Mouse();
    }
    picture("touch-pad-stroke.png");
    plat_clock_advance_us(1001 * 1000);
    Vexo_Check_HandWrite_Time();
    EXPECT_EQ(typed(), "大");
    picture("touch-pad-candidates.png");
    Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(LIST_KEY_RIGHT, g_current_search_type);
    picture("touch-pad-candidates-page2.png");
}
}  // namespace
