// Drawing of the common bar's buttons and of the volume bar, and the volume slider.
#include "vexo_vga/3d_ui/shell/comm_bar.h"

#include <algorithm>
#include <atomic>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int KNOB_W = 24;

// Left x of the bar's icon 12 as its pack placed it. Written by the main thread when the pack is
// read, read by the strip thread when it takes its area: the one value they share.
std::atomic<int> g_strip_icon_x{0};

// Blends the picture (source size sw x sh) over the page without the bar's drawings into the
// back buffer, scaled to r.
void blend_over_page(NEXUS_SurfaceHandle* pic, int sw, int sh, Rect r) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, sw, sh, &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h,
                     &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
// Blends part (sx, sy, w, h) of the picture onto the back buffer at (x, y).
void blend_onto_back(NEXUS_SurfaceHandle* pic, int sx, int sy, int w, int h, int x, int y) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, sx, sy, w, h, &g_surface_tbuf, x, y, w, h, &g_surface_tbuf, x,
                     y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}
void copy_from_page(Rect r) { vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h); }

bool paused() { return g_paused_flag; }
// The level the bar shows: 0 while muted or paused.
int shown_level() { return MuteFlag == 1 || paused() ? 0 : (int)g_BBEVolume; }
}  // namespace

// The picture of button i: the status buttons follow the player (and keep a copy in comm).
int comm_icon_picture(int i, bool remember) {
    switch (i) {
    case 1:
        if (remember) comm.paused_flag = g_paused_flag;
        return g_paused_flag ? 15 : 1;
    case 2:
        if (remember) comm.MuteFlag = MuteFlag;
        return MuteFlag == 1 ? 16 : 2;
    case 4:
        if (remember) comm.audio_flag = g_audio_flag;
        return g_audio_flag == 1 ? 4 : 18;
    default: return i;
    }
}

void show_comm_icon(int i) {
    if (i < 0 || i >= 15) return;
    const int state = comm.state[i];
    if (state != 1) copy_from_page(comm.pos_s[i]);
    const int k = comm_icon_picture(i, true);
    if (i == 4) DPRINTF(1, "K = %d comm.state[i]= %d\n", k, state);
    if (state == 2)
        blend_over_page(&comm.icon_s[k].surface, comm.pos_s[i].w, comm.pos_s[i].h, comm.pos_s[i]);
    else if (state == 0 || state == 3)
        blend_over_page(&comm.icon_d[k].surface, comm.pos_d[i].w, comm.pos_d[i].h, comm.pos_s[i]);
    if (i == 13) VGA_3th_Update_SongCount();
    if (state != 1) update_disp(comm.pos_s[i].x, comm.pos_s[i].y, comm.pos_s[i].w, comm.pos_s[i].h);
}

void vga_3th_comm_vol(int mode) {
    if (!vga_3th_song_text_surface()) return;
    int v = shown_level();
    if (mode == 1 || mode == 2) {
        if (MuteFlag == 1) {
            Box_IR = mode == 1 ? 3 : 2;
        } else if (!paused()) {
            Box_IR = mode == 1 ? 3 : 2;
            v = mode == 1 ? std::max(0, v - 5) : std::min(100, v + 5);
            comm.vol_disp_delay = 0;
        }
    }
    const Rect& d = comm.vol_d;
    blend_over_page(&comm.vol_s[0].surface, d.w, d.h, d);
    const int fill = d.w > KNOB_W ? (d.w - KNOB_W) * v / 100 : 0;
    if (fill > 0) {
        blend_onto_back(&comm.vol_s[1].surface, 0, 0, fill, d.h, d.x, d.y);
        blend_onto_back(&comm.vol_s[2].surface, 0, 0, KNOB_W, d.h, d.x + fill, d.y - 3);
    }
    if (g_pip_status != 2) update_disp(d.x, d.y, d.w, d.h);
    vga_3th_vol_popup(v);
}

void vga_3th_digital_vol(void) {}

void vga_3th_paint_comm_bar(void) {
    for (int i = 0; i < comm.total && i < 15; i++) show_comm_icon(i);
    vga_3th_comm_vol(0);
    comm.vol = 0xFFFFFFFF;
    vga_3th_digital_vol();
}

void Show_VGA_Vol_Bar(int vol) {
    const Rect& d = comm.pos_d[7];
    const Rect& s = comm.pos_s[7];
    blend_onto_back(&comm.icon_d[7].surface, 0, 0, d.w, d.h, d.x, d.y);
    if (vol > 0) blend_onto_back(&comm.icon_s[7].surface, 0, 0, s.w * std::min(vol, 100) / 100, s.h, s.x, s.y);
    update_disp(s.x, s.y, s.w, s.h);
}

void vga_3th_slider_release(int x) {
    const Rect& d = comm.vol_d;
    if (d.w <= KNOB_W) {
        DPRINTF(1, "volume bar %d px wide: no volume set\n", d.w);
        return;
    }
    int step = MuteFlag == 1 ? 0 : (int)g_BBEVolume / 5;
    int level = std::clamp((x - d.x) * 100 / (d.w - 8), 0, 100);
    level -= level % 5;
    g_BBEVolume = (uint32_t)level;
    const int target = level / 5;
    while (step != target) {
        step += step < target ? 1 : -1;
        vexo_pic_pair(0x81, BBEVolumeTable[step]);
    }
    vga_3th_comm_vol(0);
    g_ir_key_received = 2;  // the player applies its output volume again
    if (MuteFlag == 1) MuteFlag = 0;
    MTShow_Volume();
    g_needed_show_flag |= 1;
    g_org_volume = (uint32_t)level;
}

void vga_3th_publish_strip_icon_x(int x) { g_strip_icon_x.store(x); }

int vga_3th_strip_icon_x(void) { return g_strip_icon_x.load(); }
