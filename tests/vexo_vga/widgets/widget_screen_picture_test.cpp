// A whole setup screen from one generated resource stream: one widget of each kind over a page
// background, driven by scripted pointer passes as the screen stack would drive them, with the
// generated touch fonts. With KVOD_PICTURE_DIR set the screen is written there as
// widget-screen.png to be looked at.
#include <cstdlib>

#include "platform/display/plat_png.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/widgets/vexo_button.h"
#include "vexo_vga/widgets/vexo_integer_bar.h"
#include "vexo_vga/widgets/vexo_label.h"
#include "vexo_vga/widgets/vexo_switch.h"
#include "vexo_vga/widgets/vexo_tabbar.h"
#include "vexo_vga/widgets/vexo_text_input.h"
#include "widget_fixture.h"

namespace {
using ws::Box;

// Faces of the widgets as the page background shows them (their normal images are cut from it).
const Box TABS[3] = {{40, 90, 200, 56}, {244, 90, 200, 56}, {448, 90, 200, 56}};
const Box BUTTON{40, 180, 140, 60}, TRI{200, 180, 140, 60}, STATES{360, 180, 140, 60};
const Box OK{540, 180, 180, 60}, CANCEL{740, 180, 180, 60};
const Box INPUT{40, 280, 420, 56}, PASSWORD{480, 280, 300, 56}, PLAIN{800, 280, 420, 56};
const Box NOTES{40, 360, 560, 150};
const Box MINUS{40, 560, 64, 64}, DIGITS{110, 560, 140, 64}, PLUS{256, 560, 64, 64};
// Not among the boxes of page: both looks of the switch are opaque images of their own in the
// stream, so no face is needed behind them.
const Box SWITCH{360, 568, 128, 48};

// The right and bottom edges are outside: BUTTON covers x 40 to 179, and 180 is already out.
bool inside(Box b, int x, int y) { return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h; }

// What the page draws on a face: the minus and plus signs, one to three dots on the tabs and a
// triangle on the picture button.
bool same(Box a, Box b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Works on offsets from the middle of the box. MINUS and PLUS have the same size, so same must
// compare positions too; faces without a mark fall through to false.
bool mark(Box b, int x, int y) {
    const int dx = x - (b.x + b.w / 2), dy = y - (b.y + b.h / 2);
    if (same(b, MINUS) || same(b, PLUS))
        return (std::abs(dy) < 3 && std::abs(dx) < 14) || (same(b, PLUS) && std::abs(dx) < 3 && std::abs(dy) < 14);
    // Tab t gets t + 1 dots, 24 pixels apart and centred: offsets 0 for the first, -12 and 12 for
    // the second, -24, 0 and 24 for the third.
    for (int t = 0; t < 3; t++)
        if (same(b, TABS[t]))
            for (int d = 0; d <= t; d++)
                if (std::abs(dy) < 5 && std::abs(dx - (d * 2 - t) * 12) < 5) return true;
    // A triangle pointing right: the half height falls from 12 at dx -11 to 1 at dx 12, and
    // reaches 0 at dx 13.
    if (same(b, BUTTON)) return dx > -12 && dx < 14 && std::abs(dy) < (14 - dx) / 2;
    return false;
}

// Gives the colour of one screen pixel. A pixel on a face gets the mark, the frame or the fill, in
// that order; the rest is a gradient.
uint32_t page(int x, int y) {
    for (Box b : {TABS[0], TABS[1], TABS[2], BUTTON, TRI, STATES, OK, CANCEL, INPUT, PASSWORD, PLAIN, NOTES, MINUS,
                  PLUS, DIGITS})
        if (inside(b, x, y)) {
            if (mark(b, x, y)) return 0xFFD8E0F0u;
            // The frame is two pixels wide on each side, so the point one pixel in from a corner,
            // which the test reads, has the frame colour.
            return (x - b.x < 2 || y - b.y < 2 || b.x + b.w - x <= 2 || b.y + b.h - y <= 2) ? 0xFF8090B0u : 0xFF34405Au;
        }
    // The largest parts, at (1279, 719), are 0x35, 0x43 and 0x7F, so no part spills into its
    // neighbour when shifted.
    return 0xFF000000u | (uint32_t)(0x18 + y / 24) << 16 | (uint32_t)(0x20 + y / 20) << 8 | (uint32_t)(0x40 + x / 20);
}

// A translucent glow with a bright frame: the highlight look.
ws::Painter glow(Box b, uint32_t frame) { return ws::framed(b.w, b.h, 0x6060A0FFu, frame, 3); }

// Painters get coordinates within the image, not on the screen as page does. The box is captured
// by value because the painter is called after this function has returned. Around the sign the
// colour is translucent, so the face behind still shows.
ws::Painter sign(Box b, bool plus, uint32_t colour) {
    return [=](int x, int y) {
        const int cx = b.w / 2, cy = b.h / 2, arm = b.w / 4;
        const bool bar = std::abs(y - cy) < 4 && std::abs(x - cx) < arm;
        const bool stem = plus && std::abs(x - cx) < 4 && std::abs(y - cy) < arm;
        return bar || stem ? colour : 0x30FFFFFFu;
    };
}

// The knob of the 128 x 48 switch has a radius below 20 and sits at x 24 when off and x 104 when
// on.
ws::Painter knob(Box b, bool on) {
    return [=](int x, int y) {
        const int r = b.h / 2 - 4, cx = on ? b.w - b.h / 2 : b.h / 2, cy = b.h / 2;
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) return 0xFFF0F0F0u;
        return on ? 0xFF30A050u : 0xFF505860u;
    };
}

// The records carry on from one another in a single stream, so their order here must be the order
// in which build calls the initialisers. Adding or moving a widget means changing both.
std::string screen_stream() {
    ws::Writer w;
    w.picture(1280, 720, page, {0, 0, 1280, 720});
    w.label({40, 24, 640, 44}, TEXT_ALIGN_LEFT_TOP, WHITE, BLACK);
    w.popup_label({760, 30, 480, 36}, 0xFFFFE060u, BLACK);
    for (Box t : TABS) w.hili_button(glow(t, 0xFFFFD040u), t, t);
    w.hili_button(glow(BUTTON, 0xFFFFD040u), BUTTON, BUTTON);
    w.tri_button(ws::solid(0xB0404040u), glow(TRI, 0xFFFFD040u), TRI, TRI);
    // State 0 shows a minus and state 1 a plus, each as a normal and a highlighted image.
    w.state_button(STATES, STATES,
                   {{sign(STATES, false, 0xFFE0E0E0u), sign(STATES, false, 0xFFFFD040u)},
                    {sign(STATES, true, 0xFFE0E0E0u), sign(STATES, true, 0xFFFFD040u)}});
    w.text_button(glow(OK, 0xFFFFD040u), OK, OK, {TEXT_ALIGN_MIDDLE_MIDDLE, 32, 0, 0, WHITE, BLACK});
    w.text_button(glow(CANCEL, 0xFFFFD040u), CANCEL, CANCEL, {TEXT_ALIGN_RIGHT_DOWN, 24, 12, 8, WHITE, BLACK});
    w.text_input(glow(INPUT, 0xFF60E0FFu), INPUT, INPUT, {12, 12, 0, 32}, 20, WHITE, BLACK);
    // Room for 6 bytes: the four set by draw and the one the test appends.
    w.text_input(glow(PASSWORD, 0xFF60E0FFu), PASSWORD, PASSWORD, {12, 12, 0, 32}, 6, WHITE, BLACK);
    w.text_input_plain(PLAIN, PLAIN, {12, 12, 0, 32}, 24, 0xFFFFE060u, BLACK);
    w.text_input_plain(NOTES, NOTES, {12, 10, 0, 0}, 120, WHITE, BLACK);
    // Belongs to NOTES just above: the style 4 initialiser reads the line record straight after
    // the plain input.
    w.lines(28, 34);
    w.integer_bar(sign(MINUS, false, 0xFFFFD040u), sign(PLUS, true, 0xFFFFD040u), MINUS, PLUS, DIGITS, MINUS, PLUS,
                  WHITE, BLACK);
    // The same box is given for the whole switch and for both halves, so a click anywhere on it
    // changes the state.
    w.switch_(knob(SWITCH, false), knob(SWITCH, true), SWITCH, SWITCH, SWITCH);
    return w.bytes();
}

// The screen's widgets, read in the stream's order.
struct SetupScreen {
    // Everything starts zeroed. TearDown also runs when build stops at a failed assertion, and
    // then reaches records that were never initialised.
    pic_stru bg{};
    label_stru title{};
    popup_label_stru notice{};
    tabbar_stru tabs{};
    pic_button_stru button{};
    tri_pic_button_stru tri{};
    pic_array_button_stru states{};
    text_button_stru ok{}, cancel{};
    textinput_stru input{}, password{}, plain{}, notes{};
    int_bar_stru bar{};
    switch_stru sw{};
};

class WidgetScreen : public Widgets {
protected:
    SetupScreen s;

    void SetUp() override {
        Widgets::SetUp();
        // The fonts must be in place before build, which ends by drawing the captions.
        use_generated_fonts();
        // Replaces the stream of the base's small background; the widgets use s.bg, the
        // full-screen page, from here on.
        open_bytes(screen_stream());
        build();
    }
    void TearDown() override {
        deinit_switch_no_src(&s.sw);
        deinit_integer_bar_no_src(&s.bar);
        deinit_textinput_style1(&s.input);
        deinit_textinput_style1(&s.password);
        deinit_textinput_style3(&s.plain);
        deinit_textinput_style4(&s.notes);
        destory_text_button_surface_no_src(&s.ok);
        destory_text_button_surface_no_src(&s.cancel);
        deinit_pic_array_button_style1(&s.states);
        destroy_tri_pic_button_surface_no_src(&s.tri);
        destroy_pic_button_surface_no_src(&s.button);
        deinit_tabbar_no_src(&s.tabs);
        deinit_popup_label(&s.notice);
        destory_label(&s.title);
        deinit_label(&s.title);
        // Released after the widgets, which were all given this picture's surface as their
        // background.
        destroy_pic_surface(&s.bg);
        Widgets::TearDown();
    }

    void build() {
        ASSERT_EQ(create_pic_surface_fs(&s.bg, fp), 0);
        // Taken only after the page has been read, when its surface exists; the widgets'
        // initialisers share both values.
        NEXUS_SurfaceHandle bgs = s.bg.sur;
        Rect* at = &s.bg.scr_area;
        create_label(&s.title);
        ASSERT_EQ(init_label_style1(&s.title, fp, bgs, at), 0);
        ASSERT_EQ(init_popup_label_fs(&s.notice, fp), 0);
        // The popup label takes two steps: its values are read from the stream, then handed back
        // with a draw function and the background. The area is copied so that the argument does
        // not point into the record being initialised.
        Rect area = s.notice.label.scr_area;
        init_popup_label(&s.notice, &area, nullptr, s.notice.label.text_color, s.notice.label.text_border_color,
                         draw_popup_label_style1, bgs, &area);
        ASSERT_EQ(init_tabbar_style1(&s.tabs, fp, bgs, at, 3, 0), 0);
        ASSERT_EQ(init_pic_button_style1(&s.button, fp, bgs, at), 0);
        ASSERT_EQ(init_tri_pic_button_style1(&s.tri, fp, 0, bgs, at), 0);
        ASSERT_EQ(init_pic_array_button_style1(&s.states, 2, 0, fp, bgs, at), 0);
        ASSERT_EQ(init_text_button_style1(&s.ok, fp, (char*)"确定", bgs, at), 0);
        ASSERT_EQ(init_text_button_style1(&s.cancel, fp, (char*)"Cancel", bgs, at), 0);
        ASSERT_EQ(init_textinput_style1(&s.input, fp, bgs, at), 0);
        ASSERT_EQ(init_textinput_style1(&s.password, fp, bgs, at), 0);
        // The only difference from the ordinary input. It comes after the initialiser, which sets
        // the draw function itself.
        s.password.draw_func = draw_textinput_style1_1;
        ASSERT_EQ(init_textinput_style3(&s.plain, fp, bgs, at), 0);
        ASSERT_EQ(init_textinput_style4(&s.notes, fp, bgs, at), 0);
        // Starts at 50, in steps of 5, between 0 and 100.
        ASSERT_EQ(init_integer_bar_style1(&s.bar, fp, bgs, at, 50, 5, 0, 100), 0);
        ASSERT_EQ(init_switch_style1(&s.sw, fp, bgs, at, SWITCH_STATE_OFF), 0);
        draw();
    }
    void draw() {
        // The page fills the screen, so it has to be drawn before the widgets. The popup label is
        // not drawn here; the test enables it later.
        draw_pic(&s.bg);
        reset_and_draw_label_text(&s.title, (char*)"系统设置 System settings");
        draw_tabbar(&s.tabs);
        for (pic_button_stru* b : {&s.button}) b->draw_func(b);
        s.tri.draw_func(&s.tri);
        s.states.draw_func(&s.states);
        s.ok.draw_func(&s.ok);
        s.cancel.draw_func(&s.cancel);
        set_textinput_text(&s.input, (char*)"KTV 包房 12");
        set_textinput_text(&s.password, (char*)"1234");
        set_textinput_text(&s.plain, (char*)"192.168.1.20");
        set_textinput_text(&s.notes, (char*)"今晚的歌单: 月亮代表我的心, Yesterday, 甜蜜蜜, My Way, 朋友");
        for (textinput_stru* t : {&s.input, &s.password, &s.plain, &s.notes}) t->draw_func(t);
        s.bar.draw_func(&s.bar);
        s.sw.draw_func(&s.sw);
    }

    // One main-loop pass at a point with the pass's pointer flag, to every widget.
    int changes = 0;
    // The widgets see the same point and flag in a fixed order, and their results are summed in
    // changes. The tab bar returns an option index or -1, so its result is first turned into 0 or
    // 1. The inputs go through the cursor version, so each pass also advances the blink of a
    // focused one.
    void pass(int x, int y, int flag) {
        point(x, y);
        int ori = -1;
        changes += tabbar_action(&s.tabs, flag, &ori) >= 0;
        changes += pic_button_action(&s.button, flag);
        changes += tri_pic_button_action(&s.tri, flag);
        // Toggles between states 0 and 1; this click is not added to changes.
        if (pic_array_button_action(&s.states, flag)) change_pic_array_button_state(&s.states, 1 - s.states.state);
        changes += text_button_action(&s.ok, flag);
        changes += text_button_action(&s.cancel, flag);
        for (textinput_stru* t : {&s.input, &s.password, &s.plain, &s.notes}) changes += textinput_action_cursor(t, flag);
        changes += integer_bar_action(&s.bar, flag);
        changes += switch_action(&s.sw, flag);
        popup_label_action(&s.notice);
    }
    // A click is two passes at the middle of the box, press and then release, and so also counts
    // twice towards a cursor's blink.
    void click(Box b) {
        pass(b.x + b.w / 2, b.y + b.h / 2, 1);
        pass(b.x + b.w / 2, b.y + b.h / 2, 2);
    }
};
}  // namespace

TEST_F(WidgetScreen, ScriptedPassesDriveEveryWidget) {
    click(TABS[2]);
    EXPECT_EQ(s.tabs.current_opt, 2);
    click(PLUS);
    click(PLUS);
    click(MINUS);
    // 50 + 5 + 5 - 5.
    EXPECT_EQ(s.bar.value, 55);
    click(SWITCH);  // the whole switch is both halves: an off switch turns on
    EXPECT_EQ(s.sw.state, SWITCH_STATE_ON);
    click(STATES);
    EXPECT_EQ(s.states.state, 1);
    click(TRI);  // grey: nothing
    click(PASSWORD);
    EXPECT_EQ(s.password.select_flag, 1);
    EXPECT_EQ(textinput_append_char(&s.password, '5'), 0);
    s.password.draw_func(&s.password);
    pass(1200, 700, 2);  // the pointer leaves: focused, the box stays lit
    // The release that gave the focus is the first pass and the pointer leaving the second, so 58
    // more make 60.
    for (int i = 0; i < 58; i++) pass(1200, 700, 0);  // the cursor shows on the 60th pass
    reset_popup_label_enable(&s.notice, (char*)"已保存 Saved");
    // Flag 2 without a press only highlights, so changes does not grow.
    pass(OK.x + 20, OK.y + 20, 2);  // a mouse resting on OK
    EXPECT_EQ(s.ok.hili_flag, 1);
    // One pixel in from the corner lies within the glow's opaque 3-pixel frame on the current tab,
    // and within the page's own 2-pixel frame on an unlit one.
    EXPECT_EQ(back_at(TABS[2].x + 1, TABS[2].y + 1), 0xFFFFD040u);  // current tab framed
    EXPECT_EQ(back_at(TABS[0].x + 1, TABS[0].y + 1), 0xFF8090B0u);
    EXPECT_EQ(changes, 6);  // tab, plus twice, minus, switch, password focus
    // Only the pointer moves: no pass follows, so the widgets keep their looks for the picture.
    g_cur_mousex = OK.x + 30;
    g_cur_mousey = OK.y + 30;
    update_disp(0, 0, 1280, 720);
    if (const char* dir = getenv("KVOD_PICTURE_DIR"))
        plat_png_write((std::string(dir) + "/widget-screen.png").c_str(), screen(), 1280, 720);
}
