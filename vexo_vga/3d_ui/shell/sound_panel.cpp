// The sound panel's opening and closing: its pictures and layouts, the fly-out from the common
// bar's sound button, the stretch into place, the shrink at closing and the screen switch.
#include "vexo_vga/3d_ui/shell/sound_panel.h"

#include <cstdio>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "playback/effects/sound_effects.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

// All main thread only, except cur_vol_cntl_scr (defined with the karaoke values).
Rect g_sound_base_rect;
// Width and height must equal PANEL_W and PANEL_H, the size of the picture drawn here; the panel
// spans x 298 to 981 and y 120 to 574.
const Rect g_sound_base_rect_5 = {298, 120, 684, 455};
Surface g_sound_base;
// Screen 0 fills 0 to 23 with controls, 24 to 32 with level bars and 33 to 41 with values; the
// other screen fills only 0 to 23.
Rect g_sound_d[42];
int g_vol_icon_index[24];
Rect g_vol_icon_r[10];
Surface g_sound_buf[10];

namespace {
constexpr int PANEL_W = 684, PANEL_H = 455;
constexpr int FILE_X_SHIFT = 266;  // the layout files' x are this much right of the screen's
constexpr int NO_PICTURE = 127;
constexpr int FLY_FRAMES = 9, FLY_WIDTH = 95;

void sound_path(char* out, size_t size, const char* name) {
    const char lang = g_SetupData.Language;
    const char* sub = lang == '1' ? "cht/" : lang == '2' ? "english/" : "";
    snprintf(out, size, "%s/vexo/img_new/%s%s", "/mnt/vod_tolm", sub, name);
}

// Takes the pack's next lines in sequence, so the calls must follow the order of the layout file.
void read_rects(IconPack& pack, int first, int count, bool with_picture) {
    for (int i = first; i < first + count; i++) {
        Rect r{};
        int index = NO_PICTURE;
        if (with_picture) {
            if (pack.line("%d,%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h, &index) < 5) index = NO_PICTURE;
            // A picture number the icon file does not have counts as none.
            g_vol_icon_index[i] = index >= 0 && index <= 9 ? index : NO_PICTURE;
        } else {
            pack.rect(&r);
        }
        r.x -= FILE_X_SHIFT;
        g_sound_d[i] = r;
    }
}

bool read_icons() {
    char path[128];
    sound_path(path, sizeof path, "sound_icon.pcx");
    IconPack pack(path);
    if (!pack.ok()) {
        DPRINTF(1, "Open file ERR:%s", path);
        return false;
    }
    // The ten rectangles come before the pictures because each picture is read with its own
    // rectangle.
    for (Rect& r : g_vol_icon_r) pack.rect(&r);
    for (int i = 0; i < 10; i++) pack.picture(&g_sound_buf[i], g_vol_icon_r[i]);
    return true;
}

void free_pictures() {
    pack_free(&g_sound_base);
    for (Surface& s : g_sound_buf) pack_free(&s);
}

void panel_scaled(int x, int y, int w, int h) { popup_blend_scaled(&g_sound_base.surface, PANEL_W, PANEL_H, {x, y, w, h}); }

// Nine frames of a miniature panel from the bar's sound button to the panel's middle, drawn
// straight on the screen; returns where it ended.
int fly_out() {
    const Rect& p = g_sound_base_rect;
    const int h = comm.pos_s[9].h;
    int x = comm.pos_s[9].x, y = comm.pos_s[9].y;
    // With the panel at x 298 the target is 298 + 342 - 47 = 593, which centres the 95-pixel
    // miniature.
    const int tx = p.x + PANEL_W / 2 - 47, ty = p.y + PANEL_H / 2 - h / 2;
    for (int f = 0; f < FLY_FRAMES; f++) {
        if (h > 0)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_sound_base.surface, 0, 0, PANEL_W, PANEL_H, &g_surface_VGA, x,
                             y, FLY_WIDTH, h, &g_surface_VGA, x, y, FLY_WIDTH, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                             NEXUS_BlitAlphaOp_eCombine);
        // The miniature is only on the visible surface, so the pause must come before
        // update_disp(), which puts the back buffer's pixels over it again.
        BKNI_Sleep(20);
        update_disp(x, y, FLY_WIDTH, h);
        // Divides the distance left by the frames left: from 100 to 593 the first step is 493 / 9
        // = 54, and the last divides by 1, so rounding cannot miss the target.
        x += (tx - x) / (FLY_FRAMES - f);
        y += (ty - y) / (FLY_FRAMES - f);
    }
    return x;
}

// Wider, narrower, then in place: three phases of nine frames.
void stretch(int x) {
    const Rect& p = g_sound_base_rect;
    const Rect b = POPUP_BAND;
    // The x and width pairs work out as 198 and 884, 398 and 484, then 298 and 684, so each phase
    // ends centred on x 640.
    const int targets[3][2] = {{p.x - 100, PANEL_W + 200}, {p.x + 100, PANEL_W - 200}, {p.x, PANEL_W}};
    int w = FLY_WIDTH;
    for (const auto& t : targets)
        for (int f = 0; f < 9; f++) {
            x += (t[0] - x) / (9 - f);
            w += (t[1] - w) / (9 - f);
            // Clears the previous frame's panel, which can be wider than the next one.
            popup_band_over_background();
            panel_scaled(x, p.y, w, PANEL_H);
            update_disp(b.x, b.y, b.w, b.h);
            BKNI_Sleep(10);
        }
}

void shrink() {
    const Rect& p = g_sound_base_rect;
    const Rect b = POPUP_BAND;
    // Keeps the panel as it looks now, values included, for the shrinking copies; this overwrites
    // the loaded picture, so it must be loaded again before the panel is next shown.
    vga_copy(&g_surface_tbuf, p.x, p.y, &g_sound_base.surface, 0, 0, p.w, p.h);
    const int cx = p.x + p.w / 2, cy = p.y + p.h / 2;
    for (int i = 1; i <= 9; i++) {
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        if (i < 9) {
            // Goes from 615 x 409 at i = 1 to 136 x 91 at i = 8; the ninth frame shows only the
            // page below.
            const int w = PANEL_W * (10 - i) / 10, h = PANEL_H * (10 - i) / 10;
            panel_scaled(cx - w / 2, cy - h / 2, w, h);
        }
        update_disp(b.x, b.y, b.w, b.h);
        BKNI_Sleep(10);
    }
}

void show_karaoke_values() {
    for (char code : {0, 2, 4, 9, 11, 13, 15, 17, 19}) VGA_proc_KARAOKE_Audio(code, 3);
}
}  // namespace

// g_sound_base must already exist, since fill() writes into it; if the file does not open, the
// previous rectangles and picture stay.
void VGA_3th_read_vol_cntl_base(int scr_index) {
    char name[32], path[128];
    snprintf(name, sizeof name, "sound_base%d.pcx", scr_index);
    sound_path(path, sizeof path, name);
    IconPack pack(path);
    if (!pack.ok()) {
        DPRINTF(1, "Open file ERR:%s", path);
        return;
    }
    if (scr_index == 0) {
        read_rects(pack, 0, 24, true);
        read_rects(pack, 24, 18, false);
    } else {
        read_rects(pack, 0, 18, true);
        read_rects(pack, 18, 6, false);
    }
    pack.fill(g_sound_base, PANEL_W, PANEL_H);
}

int VGA_3th_SoundCTL_surface(int xmode) {
    if (xmode == 1) {
        // Shrinking still draws from the panel picture, so the pictures are freed last.
        shrink();
        popup_restore_page_below(g_sound_base_rect);
        free_pictures();
        return 1;
    }
    g_sound_base_rect = g_sound_base_rect_5;
    // The page is kept before the animation draws over it.
    popup_keep_page_below();
    pack_free(&g_sound_base);
    g_sound_base = pack_surface(PANEL_W, PANEL_H);
    VGA_3th_read_vol_cntl_base(cur_vol_cntl_scr);
    if (!read_icons()) return -1;
    Show_Logo();
    stretch(fly_out());
    // The values come after the stretch, whose frames would otherwise cover them.
    if (cur_vol_cntl_scr == 0) show_karaoke_values();
    return 1;
}

void VGA_3th_SoundCTL_init(int) {
    StopSongNameThread();
    if (VEXO_CUR_INIT_PROC == VGA_3th_SoundCTL_init) return;
    sound_panel_claim_thread();
    // Set before opening, since VGA_3th_SoundCTL_surface() picks the layout by it and decides
    // whether to show values.
    cur_vol_cntl_scr = 0;
    if (VGA_3th_SoundCTL_surface(0) < 0) {
        // Back to the closed state rather than half open.
        cur_vol_cntl_scr = -1;
        free_pictures();
        RestartSongNameThread();
        return;
    }
    // Reached only when the panel opened, so a failed opening leaves the page's handlers alone.
    popup_take_page(VGA_3th_SoundCTL_esc, VGA_3th_SoundCTL_proc, VGA_3th_SoundCTL_init);
    main_3th.icon_click = -1;
}

void VGA_3th_SoundCTL_esc(int) {
    vol_passwd_flag = false;
    // A failed save only leads to a note; the panel closes all the same.
    if (!Save_AudioEffect_Setting(0)) sound_settings_unsaved_note();
    VGA_3th_SoundCTL_surface(1);
    DPRINTF(4, "==============");
    popup_give_page_back();
    press_flag = false;
    cur_vol_cntl_scr = -1;
    RestartSongNameThread();
}

void VGA_3th_vol_cntl_switch(void) {
    // Swaps 0 and 1, so the panel must be open: the closed value -1 would give 2.
    cur_vol_cntl_scr = 1 - cur_vol_cntl_scr;
    VGA_3th_read_vol_cntl_base(cur_vol_cntl_scr);
    Show_Logo();
    const Rect& p = g_sound_base_rect;
    popup_blend(&g_sound_base.surface, 0, 0, &g_surface_tbuf, p.x, p.y, p.w, p.h);
    update_disp(p.x, p.y, p.w, p.h);
    if (cur_vol_cntl_scr == 0) show_karaoke_values();
}
