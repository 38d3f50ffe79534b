// The pairing code against the encoder's own matrix, and the download and QR-code pages: their
// zoom, and which press or release closes the whole panel.
#include <qrencode.h>

#include "platform/display/nexus_surface.h"
#include "service_rig.h"

namespace {
// Checks the pairing code pixel by pixel against libqrencode, then walks the service panel's QR
// and download pages. The page tests open the panel first, because opening loads the fuwu_dw
// surfaces and rectangles that the pages use, then call a page's entry function and send presses
// and releases to the handler it installed. What happened is judged from that handler pointer,
// from pixels of the back buffer and the panel pictures, and from recorded blits where an
// animation's steps matter.
struct QrPages : ServiceRig {
    void open_panel() {
        open();
        // A fatal assertion leaves only this helper, so the calling test still runs on after it.
        ASSERT_NE(fuwu_dw.buf_base, nullptr);
    }
};

TEST_F(QrPages, ThePairingCodeIsTheEncodersMatrixInThreePixelModules) {
    int w = -1, h = -1;
    NEXUS_SurfaceHandle s = get_qr_surface(&w, &h);
    ASSERT_NE(s, nullptr);
    // Version 0 lets the library take the smallest symbol that fits. These 31 bytes at level M
    // need version 3, 29 modules a side, so the picture is 87 pixels square.
    QRcode* code = QRcode_encodeString("S/N:123456789 IP:192.168.1.99 S", 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    ASSERT_NE(code, nullptr);
    const int n = code->width;
    ASSERT_EQ(w, 3 * n);
    ASSERT_EQ(h, 3 * n);
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(s, &mem);
    const auto* px = static_cast<const uint32_t*>(mem.buffer);
    int wrong = 0;
    for (int y = 0; y < 3 * n; y++)
        for (int x = 0; x < 3 * n; x++) {
            // Only bit 0 of a matrix byte tells dark from light; the higher bits describe the
            // module's role. Pixel (4, 7) belongs to column 1 of row 2.
            const bool dark = code->data[(y / 3) * n + x / 3] & 1;
            // Rows are stepped by the pitch, which may be wider than the picture.
            wrong += px[(size_t)y * (mem.pitch / 4) + x] != (dark ? 0xFF000000u : 0xFFFFFFFFu);
        }
    EXPECT_EQ(wrong, 0);
    QRcode_free(code);
    NEXUS_Surface_Destroy(s);
}

TEST_F(QrPages, WithoutAPictureThereIsNoCode) {
    plat_surface_set_fail(true);
    int w = -1, h = -1;
    EXPECT_EQ(get_qr_surface(&w, &h), nullptr);
    // Switched back before the checks, so that later tests can create surfaces again.
    plat_surface_set_fail(false);
    // Both started at -1, so the zeros show that the failing call wrote the sizes too.
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(QrPages, ThePairingCodeIsDrawnIntoTheIconAndTheQrPage) {
    open_panel();
    int w = 0, h = 0;
    NEXUS_SurfaceHandle s = get_qr_surface(&w, &h);
    ASSERT_NE(s, nullptr);
    // The returned surface is gone before the pictures are examined, so they must hold pixels of
    // their own.
    NEXUS_Surface_Destroy(s);
    // The finder mark's outer corner is dark in both pictures, the white frame around it light.
    EXPECT_EQ(panel_at(g_fuwu_buf[8], 21, 7) & 0xFFFFFF, 0u);
    EXPECT_EQ(panel_at(g_fuwu_buf[22], 21, 7) & 0xFFFFFF, 0u);
    Surface link{fuwu_dw.buf_link, {}};
    NEXUS_Surface_GetMemory(link.surface, &link.mem);
    EXPECT_EQ(panel_at(link, 182, 50) & 0xFFFFFF, 0u);
    // The centre of the 124-pixel square at (181, 49), where only full opacity is asked for, as
    // the module there may be dark or light.
    EXPECT_EQ(panel_at(link, 181 + 124 / 2, 49 + 124 / 2) & 0xFF000000, 0xFF000000u);
}

TEST_F(QrPages, APageZoomsUpInTwentyStepsOf140Ms) {
    open_panel();
    plat_graphics2d_record(true);
    // Taken after the panel has opened, so its opening animation is not counted; 20 steps in 140
    // ms is 7 ms a step.
    const uint64_t t0 = clock_ms();
    VGA_3th_FUWU_QRCode();
    EXPECT_EQ(clock_ms() - t0, 140u);
    std::vector<NEXUS_Rect> steps;
    // Keeps only the copies of the link area to the screen, leaving out other uses of the same
    // source surface.
    for (const PlatG2dRecord& r : blits_from(g_surface_tbuf))
        if (r.output == g_surface_VGA && same(r.source_rect, fuwu_dw.link)) steps.push_back(r.output_rect);
    plat_graphics2d_record(false);
    ASSERT_EQ(steps.size(), 20u);
    EXPECT_LT(steps[0].width, fuwu_dw.link.w / 5);
    EXPECT_TRUE(same(steps[19], fuwu_dw.link));
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FUWU_QR_Code_proc);
    EXPECT_TRUE(panel_open());
}

TEST_F(QrPages, EachPageClosesThePanelAtItsOwnEvent) {
    struct Case {
        const char* what;
        void (*open_page)();
        int code;  // 9 press, 8 release
        bool outside;
        bool closed;
    } const cases[] = {
        {"QR page, press inside", VGA_3th_FUWU_QRCode, 9, false, false},
        {"QR page, press outside", VGA_3th_FUWU_QRCode, 9, true, true},
        {"download page, press outside", VGA_3th_FUWU_Download, 9, true, false},
        {"download page, release outside", VGA_3th_FUWU_Download, 8, true, true},
        {"download code 2, release outside code 0", [] { VGA_3th_FUWU_QR_pic(2); }, 8, true, true},
        {"download code 2, release inside code 0", [] { VGA_3th_FUWU_QR_pic(2); }, 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_panel();
        c.open_page();
        // The code 2 cases aim at code 0's rectangle as well: a release inside it keeps the panel
        // open even while another code is shown.
        const Rect inside = c.open_page == VGA_3th_FUWU_QRCode ? fuwu_dw.link : fuwu_dw.qr_rect[0];
        const Rect at = c.outside ? Rect{40, 100, 10, 10} : Rect{inside.x + 10, inside.y + inside.h - 20, 1, 1};
        press_flag = c.code == 8;  // a release follows a press the page took
        event(c.code, at.x, at.y);
        EXPECT_EQ(!panel_open(), c.closed);
        // A panel left open by its case is closed here, so the next one starts from the page
        // below.
        if (panel_open()) VGA_3th_FUWU_esc(0);
    }
}

TEST_F(QrPages, ADownloadIconOpensItsCode) {
    open_panel();
    VGA_3th_FUWU_Download();
    press(fuwu_dw.icon[1]);
    release(fuwu_dw.icon[1]);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FUWU_QR_pic_proc);
    const Rect& r = fuwu_dw.qr_rect[1];
    Surface code{fuwu_dw.buf_qr[1], {}};
    NEXUS_Surface_GetMemory(code.surface, &code.mem);
    // The same offset in the rectangle and in the code's surface gives the same pixel, so the code
    // is drawn unscaled at qr_rect[1].
    EXPECT_EQ(back_at(r.x + 3, r.y + r.h / 2), panel_at(code, 3, r.h / 2));
    EXPECT_TRUE(panel_open());
}

TEST_F(QrPages, WithoutTheDownloadPackThePageIsEmptyAndATapCloses) {
    // Removed before the panel opens, since opening is when the pack is read. open_panel() would
    // fail here because it insists on the pack.
    remove(root.host("/mnt/vod_tolm/vexo/img3/english/newfuwu_download_QR.pcx").c_str());
    open();
    EXPECT_EQ(fuwu_dw.buf_base, nullptr);
    VGA_3th_FUWU_Download();
    // The page's own colour shows through, so nothing was drawn, yet the download handler is in
    // place and can still close the panel.
    EXPECT_EQ(back_at(640, 300), PAGE);
    EXPECT_EQ(VEXO_CUR_PROC_MOUSE, VGA_3th_FUWU_download_proc);
    tap(Rect{600, 300, 10, 10});
    EXPECT_FALSE(panel_open());
}

TEST_F(QrPages, ClosingFromAPageShrinksThePagesRectangle) {
    open_panel();
    VGA_3th_FUWU_Download();
    // Closing clears g_fuwu_base, so the handle is kept beforehand to pick out its blits
    // afterwards.
    const NEXUS_SurfaceHandle base = g_fuwu_base.surface;
    plat_graphics2d_record(true);
    VGA_3th_FUWU_esc(0);
    std::vector<NEXUS_Rect> sizes;
    for (const PlatG2dRecord& r : blits_from(base))
        if (r.output == g_surface_tbuf) sizes.push_back(r.output_rect);
    plat_graphics2d_record(false);
    // Eight sizes run from nine tenths of the page's base width down to two tenths.
    ASSERT_EQ(sizes.size(), 8u);
    EXPECT_EQ(sizes[0].width, fuwu_dw.base.w * 9 / 10);
    EXPECT_EQ(sizes[7].width, fuwu_dw.base.w * 2 / 10);
}
}  // namespace
