// The page contract and the page picture that the sound and scene pop-ups borrow.
#include "vexo_vga/3d_ui/shell/popup_page.h"

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// The page a panel gave back (its pointer handler) and when, and a touch held back from it until
// its release. Main thread.
void (*g_closed_page)(void);
uint64_t g_closed_ms;
// Set by the first press held back, cleared by its release or by the next panel that closes.
bool g_holding;

// The special page counts only while its type flag is 1; otherwise it is kept and restored like
// other pages.
bool bubbles_showing(void (*page)(int)) { return page == VGA_3th_Init_Tese && TeseTypeFlag == 1; }
// From the top bar down to the common bar: what the special page's bubbles cover.
Rect bubble_band() { return Rect{0, 53, 1280, comm.pos_s[0].y - 53}; }
}  // namespace

// There is one backup per handler. A second call before popup_give_page_back would save the
// panel's own handlers over the page's, and the page could not be given back.
void popup_hand_over(void (*esc)(int), void (*mouse)(void), void (*init)(int)) {
    VEXO_ESC_PROC_bak = VEXO_ESC_PROC;
    VEXO_CUR_PROC_MOUSE_bak = VEXO_CUR_PROC_MOUSE;
    VEXO_CUR_INIT_PROC_bak = VEXO_CUR_INIT_PROC;
    VEXO_ESC_PROC = esc;
    VEXO_CUR_PROC_MOUSE = mouse;
    VEXO_CUR_INIT_PROC = init;
}

void popup_take_page(void (*esc)(int), void (*mouse)(void), void (*init)(int)) {
    popup_hand_over(esc, mouse, init);
    comm.click_state = -1;
}

void popup_give_page_back(void) {
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_INIT_PROC = VEXO_CUR_INIT_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
    // Read after the restore above, so this is the page's handler and not the panel's.
    g_closed_page = VEXO_CUR_PROC_MOUSE;
    g_closed_ms = plat_clock_ms();
    g_holding = false;
}

void popup_closed_forget(void) {
    g_closed_page = nullptr;
    g_closed_ms = 0;
    g_holding = false;
}

// True means the report must not reach the page. Moves pass even while a touch is held back.
bool popup_closed_holds_touch(void) {
    const int event = g_msflag & 0xF;
    // Once a press is held back, time no longer counts: a finger kept down long after the limit
    // still has its release swallowed here, and the page never sees half a tap.
    if (g_holding) {
        if (event == EV_UP) g_holding = false;
        return event == EV_DOWN || event == EV_UP;
    }
    // Only a press starts a hold, and only while the page given back is still the current one.
    if (event != EV_DOWN || g_closed_page == nullptr || g_closed_page != VEXO_CUR_PROC_MOUSE) return false;
    const uint64_t now = plat_clock_ms();
    // A clock that reads earlier than the closing time also lets the touch through, as the
    // unsigned difference would be huge.
    if (now < g_closed_ms || now - g_closed_ms >= POPUP_CLOSED_HOLD_MS) return false;
    DPRINTF(1, "touch %u ms after a panel closed: not the page's", (unsigned)(now - g_closed_ms));
    g_holding = true;
    return true;
}

void popup_blend(NEXUS_SurfaceHandle* from, int fx, int fy, NEXUS_SurfaceHandle* to, int tx, int ty, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, to, tx, ty, w, h, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// The w x h picture is stretched to the target; an empty target, as at the start of a growing
// animation, draws nothing.
void popup_blend_scaled(NEXUS_SurfaceHandle* picture, int w, int h, Rect to) {
    if (to.w <= 0 || to.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, picture, 0, 0, w, h, &g_surface_tbuf, to.x, to.y, to.w, to.h,
                     &g_surface_tbuf, to.x, to.y, to.w, to.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void popup_keep_page_below(void) {
    // This looks at the current page, so it has to run before popup_hand_over puts the panel's
    // handlers in place. Without the bubble picture the plain band is kept.
    if (bubbles_showing(VEXO_CUR_INIT_PROC) && g_CHARACTERISTIC_surface != nullptr) {
        const Rect b = bubble_band();
        vga_copy(&g_surface_tbuf, b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
        DPRINTF(1, "Save bubbles");
        // The bubbles are blended into the saved copy, not the back buffer; the picture is read
        // from (200, 253), which lands at the band's corner.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_CHARACTERISTIC_surface, 200, 253, b.w, b.h, &g_tmp_tbuf.surface[0],
                         b.x, b.y, b.w, b.h, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        return;
    }
    const Rect b = POPUP_BAND;
    vga_copy(&g_surface_tbuf, b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
}

// The saved band is laid over the background picture into the back buffer; the saved screen itself
// stays as it is.
void popup_band_over_background(void) {
    const Rect b = POPUP_BAND;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h, &background_surface.surface,
                     b.x, b.y, b.w, b.h, &g_surface_tbuf, b.x, b.y, b.w, b.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void popup_restore_page_below(Rect panel) {
    // The backup tells which page lies below, so this works both before and after
    // popup_give_page_back, until another panel takes over.
    if (VEXO_CUR_INIT_PROC_bak == vga_3th_init_main) {
        vga_3th_surface_fill(&g_tmp_tbuf.surface[0], panel, 0);
        read_main_bg();
    } else if (bubbles_showing(VEXO_CUR_INIT_PROC_bak)) {
        const Rect b = bubble_band();
        // The bubble page is restored straight into the back buffer, and its picture 3 goes back
        // on top.
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        const Rect& d = singer.other_d[3];
        popup_blend(&singer.other_buf[3].surface, 0, 0, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    } else {
        const Rect b = POPUP_BAND;
        // Here only the saved screen is renewed; this branch leaves the back buffer alone.
        vga_copy(&g_tmp_tbuf.surface[2], b.x, b.y, &g_tmp_tbuf.surface[0], b.x, b.y, b.w, b.h);
    }
}
