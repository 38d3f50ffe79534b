// The service panel over a page of the test's own on the generated 3-D skin (img3), with the
// manual clock; helpers for its icons and for what reached the screen.
#pragma once
#include <vector>

#include "panel_rig.h"
#include "platform/display/nexus_graphics2d.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"

// Drives the service panel through the same touch events a finger would cause. SetUp runs the base
// rig first, then places the service button and clears the state shared with the panel; a test
// calls open() and afterwards press() and release(). Results are read back from the current init
// handler, which tells whether the panel is open, and from the recorded blits.
struct ServiceRig : PanelRig {
    static constexpr Rect SERVICE_BUTTON = {792, 652, 62, 62};
    static constexpr Rect PANEL = {292, 160, 695, 324};

    void SetUp() override {
        PanelRig::SetUp();
        comm.pos_s[11] = comm.pos_d[11] = SERVICE_BUTTON;
        g_WaitForTouchScreenData = 0;
        g_WaitForTouchScreenData_flag = 0;
        g_fuwu_adv_disp = 0;
        vga_lend_screen(false);
        Del_Start_Flag = false;
        fuwu_flag = 0;
        snprintf(SN, sizeof SN, "123456789");
        snprintf(host_ip, sizeof host_ip, "192.168.1.99");
    }
    // Runs even when a test stopped at a failed assertion with the panel still open, so the
    // panel's surfaces are freed here, before the base rig is taken down.
    void TearDown() override {
        pack_free(&g_fuwu_base);
        for (Surface& s : g_fuwu_buf) pack_free(&s);
        VGA_3th_FUWU_QR_surface(1);
        fuwu_dw = {};
        g_fuwu_adv_disp = 0;
        vga_lend_screen(false);
        g_WaitForTouchScreenData = 0;
        PanelRig::TearDown();
    }
    void open() {
        VGA_3th_FUWU_init(0);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(VEXO_CUR_INIT_PROC, VGA_3th_FUWU_init);
        press_flag = false;
    }
    static Rect centre(const Rect& r) { return Rect{r.x + r.w / 2, r.y + r.h / 2, 1, 1}; }
    // Event 9 is the press and 8 the release, both at the middle: SERVICE_BUTTON gives 792 + 31,
    // 652 + 31, that is 823, 683.
    static void press(const Rect& r) { event(9, r.x + r.w / 2, r.y + r.h / 2); }
    static void release(const Rect& r) { event(8, r.x + r.w / 2, r.y + r.h / 2); }
    static bool panel_open() { return VEXO_CUR_INIT_PROC == VGA_3th_FUWU_init; }
    static bool same(const NEXUS_Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.w && a.height == b.h;
    }
    // Rectangles of the back buffer published to the screen, in order.
    static std::vector<NEXUS_Rect> published() {
        std::vector<NEXUS_Rect> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == g_surface_tbuf && r.output == g_surface_VGA)
                out.push_back(r.output_rect);
        return out;
    }
    static std::vector<PlatG2dRecord> blits_from(NEXUS_SurfaceHandle source) {
        std::vector<PlatG2dRecord> out;
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::blit && r.source == source) out.push_back(r);
        return out;
    }
};
