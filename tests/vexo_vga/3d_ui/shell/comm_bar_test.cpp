// The common bar: its buttons' press, drag and release, the commands they post, the volume
// slider with the front-panel steps it sends, and the member's log-out spot.
#include "gl/render_mode.h"
#include "support/sound_rig.h"
#include "support/volume_bytes.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/shell/comm_bar.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
const Rect VOL_BAR = {100, 600, 208, 40};

// Button i at (i x 80, 650, 70, 60); the volume bar above them.
void lay_out_bar() {
    comm.total = 15;
    for (int i = 0; i < 19; i++) comm.pos_c[i] = comm.pos_d[i] = comm.pos_s[i] = Rect{i * 80, 650, 70, 60};
    for (char& s : comm.state) s = 0;
    comm.vol_d = VOL_BAR;
    comm.click_state = comm.icon_click = -1;
    comm.mouse_on_icon = 0;
}

class CommBar : public ShellScreen {
protected:
    ManualClock clock;
    void SetUp() override {
        ShellScreen::SetUp();
        lay_out_bar();
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.width = 64;
        cs.height = 32;
        song.sl_base[0].surface = NEXUS_Surface_Create(&cs);
        Box_IR = 0;
        g_paused_flag = false;
        MuteFlag = 0;
        g_BBEVolume = 50;
        render_3d_on = 0;
        g_stroke_flag = 0;
        g_vga_preview_flag = 1;
        g_registration_flag = 0;
        plat_clock_advance_us(100000);
        vga_3th_common();  // a tap an earlier test left waiting acts now
        Box_IR = 0;
    }
    void TearDown() override {
        NEXUS_Surface_Destroy(song.sl_base[0].surface);
        song.sl_base[0].surface = nullptr;
        render_3d_on = 0;
        ShellScreen::TearDown();
    }
    // One pass of the bar with a pointer event at (x, y).
    static void event(unsigned code, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = (int)code;
        vga_3th_common();
        g_msflag = 0;
    }
    static int centre_x(int button) { return button * 80 + 35; }
};

TEST_F(CommBar, ATapOnAPlayButtonPostsItsRemoteKey) {
    struct Case {
        int button;
        uint8_t key;
    } const cases[] = {{5, 25}, {1, 89}, {2, 98}, {3, 27}, {4, 24}, {6, 3}, {7, 2}};
    for (const Case& c : cases) {
        Box_IR = 0;
        event(9, centre_x(c.button), 680);
        EXPECT_EQ(comm.state[c.button], 1);
        event(8, centre_x(c.button), 680);
        EXPECT_EQ(Box_IR, c.key) << "button " << c.button;
        EXPECT_EQ(comm.click_state, -1);
    }
}

// After a tap the button is drawn normal again. The dispatcher repeats the last report's code on
// the passes that follow: after a finger's release that lights nothing, while a mouse resting
// there hovers and lights the button.
TEST_F(CommBar, ATappedButtonIsNotLeftLitUnderTheFinger) {
    const struct {
        int source, lit;
    } cases[] = {{1, 0}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        g_pointer_source = c.source;
        event(9, centre_x(5), 680);
        event(8, centre_x(5), 680);
        EXPECT_EQ(Box_IR, 25);
        EXPECT_EQ(comm.state[5], 0);
        Box_IR = 0;
        event(8, centre_x(5), 680);  // the next pass
        EXPECT_EQ(comm.state[5], c.lit);
        event(8, 1200, 200);  // away from the bar
    }
    g_pointer_source = 0;
}

// A finger's press on the bar whose release never reached it (the finger lifted while another
// screen held the input): once the touch has ended, the next tap on another button runs that
// button and leaves nothing lit. A finger held on the screen keeps its press.
TEST_F(CommBar, APressWhoseReleaseWasLostDoesNotSwallowTheNextTap) {
    g_pointer_source = 1;
    const auto touch = [](unsigned code, int x) {
        vga_3th_touch_hold(1);
        event(code, x, 680);
    };
    touch(9, centre_x(3));  // the lost release's press
    for (int i = 0; i < 25; i++) vga_3th_touch_hold(0);
    touch(9, centre_x(5));
    touch(8, centre_x(5));
    EXPECT_EQ(Box_IR, 25);
    EXPECT_EQ(comm.state[5], 0) << "the button is left lit";
    EXPECT_EQ(comm.click_state, -1);
    // Held: a press, moves on the same touch, the release on the button it began on.
    Box_IR = 0;
    touch(9, centre_x(1));
    touch(9, centre_x(1) + 5);
    touch(8, centre_x(1) + 5);
    EXPECT_EQ(Box_IR, 89);
    for (int i = 0; i < 25; i++) vga_3th_touch_hold(0);
    g_pointer_source = 0;
}

TEST_F(CommBar, AReleaseOnAnotherButtonRunsNothingAndMovesTheHighlight) {
    event(9, centre_x(5), 680);
    event(9, centre_x(6), 680);  // dragged onto 6
    event(8, centre_x(6), 680);
    EXPECT_EQ(Box_IR, 0);
    EXPECT_EQ(comm.state[6], 2);
    EXPECT_EQ(comm.state[5], 0);
}

// A press during a 3-D transition marks no button and a release during one runs no command; the
// software renderer keeps a transition up for seconds, so the tap acts once it ends, and only
// once; a release whose press the bar never saw runs nothing.
TEST_F(CommBar, ATapDuringATransitionActsOnceTheTransitionEnds) {
    struct Case {
        const char* what;
        bool press_in_transition, release_in_transition;
        int press_button, release_button;
        uint8_t key;
    } const cases[] = {
        {"the whole tap during the transition", true, true, 5, 5, 25},
        {"pressed during it, released after", true, false, 3, 3, 27},
        {"pressed before it, released during it", false, true, 1, 1, 89},
        {"released on another button", true, true, 5, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out_bar();
        Box_IR = 0;
        render_3d_on = c.press_in_transition;
        event(9, centre_x(c.press_button), 680);
        EXPECT_EQ(comm.state[c.press_button], c.press_in_transition ? 0 : 1);  // no mark during a transition
        render_3d_on = c.release_in_transition;
        event(8, centre_x(c.release_button), 680);
        if (c.release_in_transition) {
            EXPECT_EQ(Box_IR, 0);
        }
        render_3d_on = 0;
        plat_clock_advance_us(100000);
        vga_3th_common();  // the first frame after the transition
        EXPECT_EQ(Box_IR, c.key);
        // A later release with no press of its own runs nothing again.
        Box_IR = 0;
        plat_clock_advance_us(100000);
        vga_3th_common();
        event(8, centre_x(c.release_button), 680);
        EXPECT_EQ(Box_IR, 0);
    }
    // A tap of a button, then a press the bar missed (it came with another): its release is no tap.
    lay_out_bar();
    event(9, centre_x(2), 680);
    event(8, centre_x(2), 680);
    EXPECT_EQ(Box_IR, 98);
    Box_IR = 0;
    comm.click_state = 2;  // a press tracked by the bar, not begun on a button of it
    event(8, centre_x(2), 680);
    EXPECT_EQ(Box_IR, 0);
}

// A tap kept for the transition acts only on its own page, and only while the bar has kept
// looking at it: a screen over the page (the touch setup, the advertisements, the ordered panel)
// stops the bar, and a tap that waited behind it would act long after the finger left.
void other_page(int) {}
void other_handler(void) {}
TEST_F(CommBar, AKeptTapIsDroppedWhenItsPageChangesOrTheBarWasAwayTooLong) {
    struct Case {
        const char* what;
        void (*page)(int);
        void (*handler)(void);
        int transition_ms;  // drawn after the release, the bar running every 100 ms
        int away_ms;        // then its next pass after this long, the transition over
        bool pressed_before;
        uint8_t key;
    } const cases[] = {
        {"the same page, a long transition", nullptr, shell_test_page, 3000, 100, false, 25},
        {"the same page, the bar away 900 ms", nullptr, shell_test_page, 200, 900, false, 25},
        {"the bar away 1.5 s", nullptr, shell_test_page, 200, 1500, false, 0},
        {"pressed before the transition, the bar away 1.5 s", nullptr, shell_test_page, 200, 1500, true, 0},
        {"another page", other_page, shell_test_page, 200, 100, false, 0},
        {"another handler over the page", nullptr, other_handler, 200, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay_out_bar();
        Box_IR = 0;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        render_3d_on = !c.pressed_before;
        event(9, centre_x(5), 680);
        render_3d_on = 1;
        event(8, centre_x(5), 680);
        for (int ms = 0; ms < c.transition_ms; ms += 100) {
            plat_clock_advance_us(100000);
            vga_3th_common();
        }
        VEXO_CUR_INIT_PROC = c.page;
        VEXO_CUR_PROC_MOUSE = c.handler;
        render_3d_on = 0;
        plat_clock_advance_us((uint64_t)c.away_ms * 1000);
        vga_3th_common();  // the bar's first pass after the transition
        EXPECT_EQ(Box_IR, c.key);
        EXPECT_EQ(comm.state[5], 0) << "the button is drawn normal";
        // Dropped, it acts on no later pass either.
        Box_IR = 0;
        plat_clock_advance_us(100000);
        vga_3th_common();
        EXPECT_EQ(Box_IR, 0);
    }
    VEXO_CUR_INIT_PROC = nullptr;
    VEXO_CUR_PROC_MOUSE = shell_test_page;
}

// A page that leaves on a release outside itself, as the USB page does: the page it enters
// redraws the bar, which forgets the bar's press, parks the pointer off the page as the main
// page's entry does, and may start its transition.
bool g_entry_transition;
void entered_page(int) {}
void leaving_page(void) {
    g_page_handler_calls++;
    if ((g_msflag & 0xF) != 8) return;
    VEXO_CUR_INIT_PROC = entered_page;
    VEXO_CUR_PROC_MOUSE = shell_test_page;
    comm.click_state = comm.icon_click = -1;
    g_cur_mousex = 0;
    g_cur_mousey = 688;
    if (g_entry_transition) render_3d_on = 1;
}
// A tap on a bar button whose release also makes the page leave: the button acts on the page
// that comes, at once or once its transition is drawn, and is not left lit.
TEST_F(CommBar, ATapThatAlsoLeavesThePageActsOnThePageThatComes) {
    for (const bool transition : {false, true}) {
        SCOPED_TRACE(transition ? "the entered page's transition" : "no transition");
        lay_out_bar();
        Box_IR = 0;
        g_vga_preview_flag = 3;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = leaving_page;
        g_entry_transition = transition;
        g_cur_mousex = centre_x(5);
        g_cur_mousey = 680;
        Proc_VGA_3th(1, 9, 0);
        EXPECT_EQ(comm.state[5], 1);  // drawn pressed
        Proc_VGA_3th(1, 8, 0);
        ASSERT_EQ(VEXO_CUR_INIT_PROC, entered_page);
        render_3d_on = 0;
        for (int pass = 0; pass < 3; pass++) {
            plat_clock_advance_us(100000);
            Proc_VGA_3th(0, 0, 0);
        }
        EXPECT_EQ(Box_IR, 25);
        EXPECT_EQ(comm.state[5], 0) << "the button is left lit";
    }
    VEXO_CUR_INIT_PROC = nullptr;
    VEXO_CUR_PROC_MOUSE = shell_test_page;
}

TEST_F(CommBar, WhilePausedNeitherTheSliderNorTheVolumeButtonsChangeTheVolume) {
    g_paused_flag = true;
    comm.paused_flag = true;
    for (int x : {centre_x(6), centre_x(7), 160}) {
        const int y = x == 160 ? 620 : 680;
        event(9, x, y);
        event(8, x, y);
    }
    EXPECT_EQ(g_BBEVolume, 50u);
    EXPECT_EQ(Box_IR, 0);
    EXPECT_EQ(comm.vol, 0u);  // the bar shows level 0
}

TEST_F(CommBar, APressOnTheLogOutSpotLogsTheMemberOut) {
    g_registration_flag = 1;
    VEXO_CUR_INIT_PROC = vga_3th_init_main;
    event(9, 900, 90);  // outside the spot
    EXPECT_EQ(g_registration_flag, 1);
    event(9, 1100, 90);
    EXPECT_EQ(g_registration_flag, 0);
    VEXO_CUR_INIT_PROC = nullptr;
}

// The slider against the front panel played by a peer.
struct Slider : SoundRig {
    void SetUp() override {
        SoundRig::SetUp();
        lay_out_bar();
        MuteFlag = 0;
        g_paused_flag = false;
        g_ir_key_received = 0;
    }
};

TEST_F(Slider, AReleaseSetsTheVolumeInFivePercentStepsSendingEachStep) {
    struct Case {
        int x, mute, level;
    } const cases[] = {{160, 0, 30}, {101, 0, 0}, {300, 0, 100}, {307, 0, 100}, {299, 0, 95}, {160, 1, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " mute " << c.mute);
        g_BBEVolume = 50;
        MuteFlag = (uint8_t)c.mute;
        links.peer.clear_received();
        vga_3th_slider_release(c.x);
        EXPECT_EQ(g_BBEVolume, (uint32_t)c.level);
        EXPECT_EQ(g_org_volume, (uint32_t)c.level);
        EXPECT_EQ(MuteFlag, 0);
        EXPECT_EQ(g_ir_key_received.exchange(0), 2);
        const int from = c.mute ? 0 : 50;
        Bytes expected = from == c.level ? Bytes{} : fade_bytes(from, c.level);
        UART_to_PIC(0x55);  // nothing else came before it
        expected.push_back(0x55);
        EXPECT_EQ(panel_for(expected), expected);
    }
}

TEST_F(Slider, ABarNotWiderThanItsKnobSetsNothing) {
    comm.vol_d.w = 24;
    g_BBEVolume = 50;
    vga_3th_slider_release(110);
    EXPECT_EQ(g_BBEVolume, 50u);
    EXPECT_EQ(g_ir_key_received.load(), 0);
}
}  // namespace

namespace {
// The pop-up volume display of a skin that enables it: the level's picture rolls up over the
// bar on the screen, stays while the pointer is on the volume buttons, and rolls down after.
TEST_F(CommBar, ThePopUpVolumeRollsUpStaysOnTheButtonsAndRollsDown) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.width = VOL_BAR.w;
    cs.height = VOL_BAR.h;
    comm.vol_s[10].surface = NEXUS_Surface_Create(&cs);  // 50 %; the other levels have none
    NEXUS_SurfaceMemory m;
    NEXUS_Surface_GetMemory(comm.vol_s[10].surface, &m);
    for (int i = 0; i < cs.width * cs.height; i++) static_cast<uint32_t*>(m.buffer)[i] = 0xFF00FF00;
    comm.vol_icon_flag = 1;
    comm.vol_disp_step = 0;
    g_cur_mousex = centre_x(7), g_cur_mousey = 680;
    const auto shown = [] { return screen()[(size_t)(VOL_BAR.y + 20) * 1280 + VOL_BAR.x + 50] & 0xFFFFFF; };

    vga_3th_comm_vol(0);
    EXPECT_EQ(comm.vol_disp_step, 1);
    EXPECT_EQ(shown(), 0x00FF00u);
    event(0x10, centre_x(7), 680);  // on button 7: it stays
    EXPECT_EQ(comm.vol_disp_step, 1);
    event(0x10, 20, 300);  // away from the volume buttons: it rolls down
    EXPECT_EQ(comm.vol_disp_step, 0);
    EXPECT_NE(shown(), 0x00FF00u);

    g_BBEVolume = 40;  // a level without its picture draws nothing
    vga_3th_comm_vol(0);
    EXPECT_NE(shown(), 0x00FF00u);
    comm.vol_icon_flag = 0;
    comm.vol_disp_step = 0;
    NEXUS_Surface_Destroy(comm.vol_s[10].surface);
    comm.vol_s[10].surface = nullptr;
}
}  // namespace
