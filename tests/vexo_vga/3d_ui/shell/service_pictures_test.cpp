// The service panel and its pages as a person sees them, with the build's fonts: the three
// status lines on the panel, the pairing code in the QR-code icon and page, and the advanced
// page with its calibration prompt. With KVOD_PICTURE_DIR set the touch screen is written there
// (service-panel.png, service-qr-page.png, service-advanced.png) to be looked at.
#include <cstdlib>

#include "core/drives/drives.h"
#include "net/zav_thread_communication.h"
#include "platform/display/plat_png.h"
#include "service_rig.h"

namespace {
struct ServicePictures : ServiceRig {
    void SetUp() override {
        ServiceRig::SetUp();
        real_fonts();
        root.write("/mnt/prog_tolm/palmip.txt", "192.168.1.99");
        g_basic_setting.RT62_onoff_flag = 1;
        wlan0_mode = 1;
        wlan_exist_flag = true;
        g_basic_setting.wechat = 2;
        snprintf(g_wechat_bind_id, sizeof g_wechat_bind_id, "abc");
    }
    void TearDown() override {
        wlan_exist_flag = false;
        wlan0_mode = 0;
        g_wechat_bind_id[0] = '\0';
        ServiceRig::TearDown();
    }
    static void keep(const char* name) {
        const char* dir = getenv("KVOD_PICTURE_DIR");
        if (dir == nullptr) return;
        plat_png_write((std::string(dir) + "/" + name).c_str(), static_cast<const uint32_t*>(g_VGA_surface_addr), 1280,
                       720);
    }
    static uint32_t shown_at(int x, int y) { return static_cast<uint32_t*>(g_VGA_surface_addr)[y * 1280 + x]; }
    // Whether the screen holds light (text-coloured) pixels in the rectangle x0..x1, y0..y1.
    static bool light_in(int x0, int y0, int x1, int y1, uint32_t colour) {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if ((shown_at(x, y) & colour & 0xC0C0C0) == (colour & 0xC0C0C0)) return true;
        return false;
    }
};

TEST_F(ServicePictures, PanelQrPageAndAdvancedPage) {
    open();
    // The three status lines on the panel (at 292, 160): two in its title row right of the
    // title, the binding under the lower icon row; nothing written over the page above it.
    EXPECT_TRUE(light_in(292 + 285, 160 + 10, 292 + 640, 160 + 34, 0xFFFFFF));
    EXPECT_TRUE(light_in(292 + 285, 160 + 36, 292 + 640, 160 + 60, 0xFFFFFF));
    EXPECT_TRUE(light_in(292 + 40, 160 + 297, 292 + 655, 160 + 321, 0xFFFFFF));
    EXPECT_FALSE(light_in(0, 60, 1280, 160, 0xFFFFFF));
    // The pairing code's finder mark in the QR-code icon (row 8 at 701, 348).
    EXPECT_EQ(shown_at(701 + 21, 348 + 7) & 0xFFFFFF, 0u);
    event(8, 701 + 58, 348 + 50);  // the pointer over the QR-code icon
    keep("service-panel.png");
    VGA_3th_FUWU_QRCode();
    EXPECT_EQ(shown_at(fuwu_dw.link.x + 182, fuwu_dw.link.y + 50) & 0xFFFFFF, 0u);
    keep("service-qr-page.png");
    VGA_3th_FUWU_esc(0);

    g_SetupData.Language = '0';
    Change_Message();
    open();
    VGA_3th_FUWU_advance();
    press(g_fuwu_d_5[11]);
    const Rect& r = g_fuwu_d_5[11];
    EXPECT_EQ(shown_at(r.x + 20, r.y + 20), panel_at(g_fuwu_buf[25], 20, 20));  // the pressed look
    EXPECT_TRUE(light_in(696, 460, 984, 508, 0xFFFF00));  // the yellow prompt
    EXPECT_FALSE(light_in(600, 485, 690, 508, 0xFFFF00));
    keep("service-advanced.png");
    VGA_3th_FUWU_esc(0);
}
}  // namespace
