// The fuzz run over the widget readers, and its seed.
#include "tools/widget_stream_fuzz.h"

#include <cstdio>
#include <cstring>

#include "tools/widget_stream.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/widgets/vexo_widgets.h"

namespace {
// Every widget of the run, cleared as a screen clears its context.
struct Screen {
    pic_stru bg;
    label_stru label;
    popup_label_stru popup;
    tabbar_stru tabs;
    pic_button_stru button1, button3;
    tri_pic_button_stru tri;
    pic_array_button_stru states;
    text_button_stru text1, text3;
    textinput_stru input[4];
    int_bar_stru bar;
    switch_stru sw;
};

// Draws the widget if its initialiser gave it a draw function, then sends it the two pointer
// actions, 1 before 2.
template <class W>
void pass(W* w, int (*action)(W*, int)) {
    if (w->draw_func != nullptr) w->draw_func(w);
    action(w, 1);
    action(w, 2);
}

// Reads the records in a fixed order and returns how many were read whole. The stream has no tags,
// so after a failed record the position of the next is unknown and the run stops. A stream with
// every record gives 16.
int run(Screen& s, FILE* fp) {
    if (create_pic_surface_fs(&s.bg, fp) != 0) return 0;
    draw_pic(&s.bg);
    NEXUS_SurfaceHandle bg = s.bg.sur;
    Rect* at = &s.bg.scr_area;
    // Counts the background. From the popup label on, ++n before an initialiser counts the record
    // before it, so a failure there returns only the finished ones: a bad tab bar gives 3.
    int n = 1;
    if (init_label_style1(&s.label, fp, bg, at) != 0) return n;
    reset_and_draw_label_text(&s.label, (char*)"label text that may be too long");
    if (++n, init_popup_label_fs(&s.popup, fp) != 0) return n;
    if (++n, init_tabbar_style1(&s.tabs, fp, bg, at, 3, 1) != 0) return n;
    draw_tabbar(&s.tabs);
    // Both calls share this variable, so the second sees what the first left in it.
    int old = -1;
    tabbar_action(&s.tabs, 1, &old);
    tabbar_action(&s.tabs, 2, &old);
    if (++n, init_pic_button_style1(&s.button1, fp, bg, at) != 0) return n;
    pass(&s.button1, pic_button_action);
    if (++n, init_pic_button_style3(&s.button3, fp, bg, at) != 0) return n;
    pass(&s.button3, pic_button_action);
    if (++n, init_tri_pic_button_style1(&s.tri, fp, 1, bg, at) != 0) return n;
    pass(&s.tri, tri_pic_button_action);
    if (++n, init_pic_array_button_style1(&s.states, 2, 1, fp, bg, at) != 0) return n;
    pass(&s.states, pic_array_button_action);
    if (++n, init_text_button_style1(&s.text1, fp, (char*)"OK", bg, at) != 0) return n;
    pass(&s.text1, text_button_action);
    // This record has no highlight image, so the button borrows the surface of button1, which must
    // therefore outlive it.
    if (++n, init_text_button_style3(&s.text3, fp, (char*)"Cancel", bg, at, s.button1.hili_sur,
                                     &s.button1.hili_src_area) != 0)
        return n;
    pass(&s.text3, text_button_action);
    int (*inits[4])(textinput_stru*, FILE*, NEXUS_SurfaceHandle, Rect*) = {
        init_textinput_style1, init_textinput_style2, init_textinput_style3, init_textinput_style4};
    for (int i = 0; i < 4; i++) {
        if (++n, inits[i](&s.input[i], fp, bg, at) != 0) return n;
        // These 36 characters exceed the seed's limit of 16 and fit its limit of 40, so the seed
        // covers both cases.
        set_textinput_text(&s.input[i], (char*)"0123456789abcdefghijklmnopqrstuvwxyz");
        s.input[i].select_flag = 1;
        s.input[i].times = 59;
        textinput_action_cursor(&s.input[i], 1);
        pass(&s.input[i], textinput_action);
    }
    if (++n, init_integer_bar_style1(&s.bar, fp, bg, at, 5, 5, 0, 100) != 0) return n;
    pass(&s.bar, integer_bar_action);
    if (++n, init_switch_style1(&s.sw, fp, bg, at, SWITCH_STATE_OFF) != 0) return n;
    pass(&s.sw, switch_action);
    return ++n;
}

// Frees in reverse order of reading, whatever record the run stopped at. The text button goes
// before button1, whose highlight surface it borrows, and the background goes last because the
// widgets were initialised with its surface.
void free_all(Screen& s) {
    deinit_switch_no_src(&s.sw);
    deinit_integer_bar_no_src(&s.bar);
    // Styles 1 and 2 carry a highlight image of their own and styles 3 and 4 don't, hence the two
    // release functions.
    for (int i = 0; i < 2; i++) deinit_textinput_style1(&s.input[i]);
    for (int i = 2; i < 4; i++) deinit_textinput_style3(&s.input[i]);
    destory_text_button_surface_no_pic(&s.text3);
    destory_text_button_surface_no_src(&s.text1);
    deinit_pic_array_button_style1(&s.states);
    destroy_tri_pic_button_surface_no_src(&s.tri);
    destroy_pic_button_surface(&s.button3);
    destroy_pic_button_surface_no_src(&s.button1);
    deinit_tabbar_no_src(&s.tabs);
    deinit_popup_label(&s.popup);
    destory_label(&s.label);
    deinit_label(&s.label);
    destroy_pic_surface(&s.bg);
}
}  // namespace

int widget_stream_fuzz_one(const uint8_t* data, size_t size) {
    // fmemopen refuses an empty buffer; an empty stream is a file that ends at once.
    static const uint8_t nothing = 0;
    FILE* fp = fmemopen(const_cast<uint8_t*>(size ? data : &nothing), size ? size : 1, "rb");
    if (fp == nullptr) return 0;
    // Takes the single filler byte, so that the first read in run meets the end of the stream.
    if (size == 0) fgetc(fp);
    Screen s;
    // run may stop at any record, and free_all still visits every widget; zeroing makes the unread
    // ones hold null pointers instead of stack contents.
    memset(&s, 0, sizeof s);
    g_cur_mousex = g_cur_mousey = 20;  // inside the seed's widgets
    const int read = run(s, fp);
    free_all(s);
    fclose(fp);
    return read;
}

// The calls must keep the order of run, and the counts must match its arguments: three tab
// options, two button states, four text inputs. A record added, dropped or moved shifts every
// later field.
std::string widget_stream_fuzz_seed() {
    using namespace widget_stream;
    Writer w;
    // Covers x 10 to 25 and y 10 to 21, so the run's pointer at (20, 20) is inside it.
    const Box small{10, 10, 16, 12};
    const Box touch{0, 0, 64, 64};
    // The screen areas of all the later records fit in this 64 x 48 background; the lowest, the
    // switch, ends at y = 48.
    w.picture(64, 48, framed(64, 48, 0xFF203040u, 0xFFFFFFFFu), Box{0, 0, 64, 48});
    w.label(Box{4, 4, 40, 8}, TEXT_ALIGN_MIDDLE_TOP, 0xFFFFFFFFu, 0xFF000000u);
    w.popup_label(Box{4, 20, 40, 8}, 0xFFFFFF00u, 0xFF000000u);
    for (int i = 0; i < 3; i++) w.hili_button(solid(0x80FF0000u), Box{i * 20, 0, 16, 8}, Box{i * 20, 0, 16, 8});
    w.hili_button(solid(0x8000FF00u), small, touch);
    w.image(small.w, small.h, solid(0xFF0000FFu));  // style 3's own normal image
    w.hili_button(solid(0x800000FFu), small, touch);
    w.tri_button(solid(0x80808080u), solid(0x80FFFFFFu), small, touch);
    // Each pair is one state, the normal pixels before the highlight ones.
    w.state_button(small, touch, {{solid(0xFF111111u), solid(0xFF222222u)}, {solid(0xFF333333u), solid(0xFF444444u)}});
    const Writer::Caption caption{TEXT_ALIGN_MIDDLE_MIDDLE, 8, 2, 2, 0xFFFFFFFFu, 0xFF000000u};
    w.text_button(solid(0x80FFFF00u), small, touch, caption);
    w.text_button_no_pic(small, touch, caption);
    const Box text_area{2, 2, 0, 8};
    w.text_input(solid(0x8000FFFFu), small, touch, text_area, 16, 0xFFFFFFFFu, 0xFF000000u);
    w.text_input(solid(0x8000FFFFu), Box{0, 0, 48, 24}, touch, text_area, 40, 0xFFFFFFFFu, 0xFF000000u);
    w.lines(8, 10);
    w.text_input_plain(small, touch, text_area, 16, 0xFFFFFFFFu, 0xFF000000u);
    w.text_input_plain(Box{0, 0, 48, 24}, touch, text_area, 40, 0xFFFFFFFFu, 0xFF000000u);
    w.lines(8, 10);
    // The minus touch area spans x 0 to 29 and the plus one starts at 34, so the pointer at x = 20
    // falls on minus.
    w.integer_bar(solid(0x80FF0000u), solid(0x8000FF00u), Box{0, 30, 8, 8}, Box{40, 30, 8, 8}, Box{10, 30, 28, 8},
                  Box{0, 0, 30, 64}, Box{34, 0, 30, 64}, 0xFFFFFFFFu, 0xFF000000u);
    // Both halves get the same touch area, so the pointer is inside each of them.
    w.switch_(solid(0xFF404040u), solid(0xFF40C040u), Box{20, 40, 16, 8}, touch, touch);
    return w.bytes();
}
