// What the service panel and its pages share: the status lines on the panel (address, Wi-Fi,
// WeChat binding), the packs' paths and the zoom with which a page comes up.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tv_ui/setup/wifi_link.h"
#include "core/boot/platform_init.h"
#include "core/drives/drives.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "net/zav_thread_communication.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// The status lines stand on the panel's own face, where its picture leaves room: two in its title
// row right of the title and left of the close button, the binding under the lower icon row.
// Over the page they would cover its title, tabs and search keys. Panel coordinates.
constexpr int LINE_H = 24;
constexpr Rect TITLE_ROOM = {285, 10, 355, 2 * LINE_H + 2}, FOOT_ROOM = {40, 297, 615, LINE_H};

// The text into the panel's picture at (x, y), squeezed into w when it is wider.
void panel_line(char* text, int x, int y, int w) {
    const int tw = str_to_buf(LINE_H, text, 0xFFFFFFFF, 0xFF0000FF, '1');
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    if (surface == nullptr || tw <= 0 || g_fuwu_base.surface == nullptr) return;
    const int out_w = std::min(tw, w);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, tw, LINE_H, &g_fuwu_base.surface, x, y, out_w, LINE_H,
                     &g_fuwu_base.surface, x, y, out_w, LINE_H, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// The address the IP set-up stored, as read (first line, at most 15 characters); the address
// in use when the file is missing or empty.
void stored_address(char* out, int size) {
    out[0] = '\0';
    if (FILE* fp = plat_fopen("/mnt/prog_tolm/palmip.txt", "rb")) {
        char line[16] = "";
        if (fgets(line, sizeof line, fp) != nullptr) {
            line[strcspn(line, "\r\n")] = '\0';
            snprintf(out, size, "%s", line);
        }
        fclose(fp);
    }
    if (out[0] == '\0') snprintf(out, size, "%.15s", host_ip);
}

bool english() { return g_SetupData.Language == '2'; }
}  // namespace

void fuwu_wifi_line(char* out, int size) {
    const bool dongle = wlan_exist_flag;
    const unsigned char mode = wlan0_mode;
    if (g_basic_setting.RT62_onoff_flag == 0) {
        char linked[33];
        wifi_linked_name(linked);
        if (mode == 2 && dongle)
            snprintf(out, size, "%s:%s", WifiMsg[10], linked);
        else
            snprintf(out, size, "%s", WifiMsg[11]);
    } else if (mode == 1 && dongle) {
        snprintf(out, size, english() ? "WIFI turning on:%s_%.4s" : "已启动WIFI:%s_%.4s", "ZQ-F47", SN + 5);
    } else {
        snprintf(out, size, english() ? "WIFI %s" : "%sWIFI", WifiMsg[2]);
    }
}

void fuwu_status_lines(void) {
    char address[16], text[96];
    stored_address(address, sizeof address);
    snprintf(text, sizeof text, "IP: %s", address);
    const Rect& t = TITLE_ROOM;
    panel_line(text, t.x, t.y, t.w);
    fuwu_wifi_line(text, sizeof text);
    panel_line(text, t.x, t.y + LINE_H + 2, t.w);
    char bind_id[sizeof g_wechat_bind_id];
    wechat_bind_id_copy(bind_id);
    if (g_basic_setting.wechat == 2 && bind_id[0] != '\0') {
        snprintf(text, sizeof text, english() ? "Wechat:%.15s" : "微信:%.15s", bind_id);
        panel_line(text, FOOT_ROOM.x, FOOT_ROOM.y, FOOT_ROOM.w);
    }
}

void fuwu_pack_path(char* out, int size, const char* name, bool english_folder) {
    const int skin = VGA_BG[g_SetupData.VGA_BG % VGA_BG_MAX];
    if (g_SetupData.Language == '1')
        snprintf(out, size, "%s/vexo/img%d/cht/%s", "/mnt/vod_tolm", skin, name);
    else if (g_SetupData.Language == '2' && english_folder)
        snprintf(out, size, "%s/vexo/img%d/english/%s", "/mnt/vod_tolm", skin, name);
    else
        snprintf(out, size, "%s/vexo/img_new/%s", "/mnt/vod_tolm", name);
}

void fuwu_zoom(Rect from, Rect to, int (*sleep_ms)(int step)) {
    Rect r = from;
    for (int i = 0; i < 20; i++) {
        if (i == 19)
            r = to;
        else
            move_to_target(&r, to, 20 - i);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, to.x, to.y, to.w, to.h, nullptr, 0, 0, 0, 0,
                         &g_surface_VGA, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
        BKNI_Sleep(sleep_ms(i));
    }
}
