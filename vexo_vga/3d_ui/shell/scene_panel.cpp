// The scene panel's opening, closing and input: the reveal from the top and the jiggle of its
// icons, the squash at closing, and icons that act on the press.
#include "core/vexo_main.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/settings/side_settings.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "playback/keys/player_keys.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/browse/song_name_roll.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"

// Main thread only.
Rect g_changjing_base_rect;
const Rect g_changjing_base_rect_5 = {346, 140, 587, 420};
Rect g_changjing_d[17];
// Home positions, numbered from 1 so that an icon, its handler and its plain picture share one
// index. The jiggle starts from these, and icon_picture takes the source sizes from them. Entry 16
// is the close box, which has no picture of its own.
const Rect g_changjing_d_5[17] = {
    {0, 0, 0, 0},
    {391, 202, 108, 94}, {484, 202, 108, 94}, {577, 202, 108, 94},
    {391, 328, 108, 94}, {484, 328, 108, 94}, {577, 328, 108, 94},
    {391, 424, 108, 94}, {484, 424, 108, 94}, {577, 424, 108, 94},
    {703, 202, 108, 94}, {800, 202, 108, 94},
    {703, 313, 108, 94}, {800, 313, 108, 94},
    {703, 424, 108, 94}, {800, 424, 108, 94},
    {891, 140, 30, 30},
};
Surface g_changjing_base;
// Slots 1 to 15 are the plain icons and 16 to 30 their highlights, so icon 3 lights up with slot
// 18. The other slots are not filled.
Surface g_changjing_buf[34];
unsigned g_scene_effect_wait_ms = 3000;

namespace {
constexpr int PANEL_W = 587, PANEL_H = 420;
constexpr int CLOSE_BOX = 16;
constexpr int EV_DOWN = 9, EV_UP = 8;

// Indexed by icon number. Slot 0 is null and must not be called; the input loop starts at 1. Icon
// 15 and the close box share one handler.
void (*const kIconHandler[17])(void) = {
    nullptr,
    VGA_3th_ChangJing_hecai,      VGA_3th_ChangJing_dancai,    VGA_3th_ChangJing_huanhu,
    VGA_3th_ChangJing_donggan,    VGA_3th_ChangJing_rouhe,     VGA_3th_ChangJing_mingliang,
    VGA_3th_ChangJing_biaozhun,   VGA_3th_ChangJing_zidong,    VGA_3th_ChangJing_closelight,
    VGA_3th_ChangJing_huiyi,      VGA_3th_ChangJing_chezhan,   VGA_3th_ChangJing_gongdi,
    VGA_3th_ChangJing_majiang,    VGA_3th_ChangJing_maru,      VGA_3th_ChangJing_exit,
    VGA_3th_ChangJing_exit,
};

// Icon i is drawn highlighted (main thread; kept between openings).
bool icon_state[17];

// Ten pixels more on each side: the 30 x 30 close box at (891, 140) becomes 50 x 50 at (881, 130).
Rect grown(const Rect& r) { return Rect{r.x - 10, r.y - 10, r.w + 20, r.h + 20}; }
Rect hit_rect(int i, bool grow) { return i == CLOSE_BOX && grow ? grown(g_changjing_d[i]) : g_changjing_d[i]; }

void picture_path(char* out, size_t size) {
    const char* root = "/mnt/vod_tolm";
    const int skin = VGA_BG[g_SetupData.VGA_BG % VGA_BG_MAX];
    switch (g_SetupData.Language) {
    case '2': snprintf(out, size, "%s/vexo/img%d/english/changjing_icon.pcx", root, skin); break;
    case '1': snprintf(out, size, "%s/vexo/img%d/cht/changjing_icon.pcx", root, skin); break;
    case '3': snprintf(out, size, "%s/vexo/img%d_german/changjing_icon.pcx", root, skin); break;
    // Any other language takes this one pack, whatever the skin number.
    default: snprintf(out, size, "%s/vexo/img_new/newchangjing_icon.pcx", root); break;
    }
}

bool read_pictures() {
    char path[128];
    picture_path(path, sizeof path);
    IconPack pack(path);
    if (!pack.ok()) {
        DPRINTF(1, "Open file ERR:%s", path);
        perror("");
        return false;
    }
    pack.picture(&g_changjing_base, PANEL_W, PANEL_H);
    // Pictures are sized by g_changjing_d, which must already hold the home layout. Picture 18
    // takes the rectangle of icon 3.
    for (int n = 1; n <= 30; n++) pack.picture(&g_changjing_buf[n], g_changjing_d[n <= 15 ? n : n - 15]);
    return true;
}

void free_pictures() {
    pack_free(&g_changjing_base);
    for (Surface& s : g_changjing_buf) pack_free(&s);
}

const Rect& panel() { return g_changjing_base_rect; }

// The panel picture's own pixels under rectangle r into the back buffer.
void panel_under(const Rect& r) {
    // Turns screen coordinates into panel coordinates: icon 1 at (391, 202) is read from (45, 62)
    // in the panel picture.
    popup_blend(&g_changjing_base.surface, r.x - panel().x, r.y - panel().y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

void icon_picture(int slot, const Rect& r) {
    if (g_changjing_buf[slot].surface == nullptr) return;
    const int icon = slot <= 15 ? slot : slot - 15;
    popup_blend_scaled(&g_changjing_buf[slot].surface, g_changjing_d_5[icon].w, g_changjing_d_5[icon].h, r);
}

void panel_picture() {
    const Rect& p = panel();
    popup_blend(&g_changjing_base.surface, 0, 0, &g_surface_tbuf, p.x, p.y, p.w, p.h);
}

void reveal() {
    const Rect& p = panel();
    int h = comm.pos_s[10].h;
    for (int i = 0; i < 20; i++) {
        // Dividing what is left by the frames left spreads the rounding, and the last divisor of 1
        // lands exactly on 420. From a height of 40 each frame adds 19.
        h += (PANEL_H - h) / (20 - i);
        update_disp(p.x, p.y, p.w, h);
        BKNI_Sleep(10);
    }
}

// Signed offset of frame i (0..10): 15, 15, 5, 5, 3, 3, 2, 2, 1, 1, down on even frames; the
// last frame puts every icon home.
int jiggle_offset(int i) {
    if (i >= 10) return 0;
    return i % 2 == 0 ? 15 / (i + 1) : -(15 / i);
}

// Repaints the whole panel in each frame to wipe the icons from their last places, and offsets
// them from home so that nothing adds up. Icons 1 to 3 and 4 to 9 move in opposite directions, 10
// to 15 sideways. The last offset is 0, which leaves g_changjing_d right for the hit tests. Blocks
// for about 1.1 seconds.
void jiggle() {
    const Rect& p = panel();
    for (int i = 0; i <= 10; i++) {
        panel_picture();
        const int d = jiggle_offset(i);
        for (int n = 1; n <= 15; n++) {
            g_changjing_d[n] = g_changjing_d_5[n];
            if (n <= 3) g_changjing_d[n].y += d;
            else if (n <= 9) g_changjing_d[n].y -= d;
            else g_changjing_d[n].x += d;
            icon_picture(n, g_changjing_d[n]);
        }
        update_disp(p.x, p.y, p.w, p.h);
        BKNI_Sleep(100);
    }
}

void squash() {
    const Rect& p = panel();
    const Rect b = POPUP_BAND;
    // Takes the panel as it looks now, icons included. This overwrites the bare panel that
    // panel_under needs, so it may run only just before the pictures are freed.
    vga_copy(&g_surface_tbuf, p.x, p.y, &g_changjing_base.surface, 0, 0, p.w, p.h);
    for (int i = 1; i <= 9; i++) {
        // Starts each frame from the saved page, or the taller panel of the frame before would
        // remain. Heights go 378, 336 and so on to 84; frame 9 draws no panel and leaves the page
        // alone.
        vga_copy(&g_tmp_tbuf.surface[0], b.x, b.y, &g_surface_tbuf, b.x, b.y, b.w, b.h);
        if (i < 9) popup_blend_scaled(&g_changjing_base.surface, PANEL_W, PANEL_H, {p.x, p.y, p.w, PANEL_H * (10 - i) / 10});
        update_disp(b.x, b.y, b.w, b.h);
        BKNI_Sleep(10);
    }
}

// The effect clip's hand-over with the player, bounded.
void wait_for_effect_hand_over() {
    const uint64_t until = plat_clock_ms() + g_scene_effect_wait_ms;
    // Values 1 to 4 count as a hand-over in progress. The wait also ends at the time limit or at
    // shutdown, and the caller then stops the decoder in any case.
    while (Device_Effect_Flag >= 1 && Device_Effect_Flag <= 4) {
        if (plat_clock_ms() >= until) {
            DPRINTF(1, "effect clip still handed over after %u ms (flag %d)", g_scene_effect_wait_ms,
                    (int)Device_Effect_Flag);
            break;
        }
        if (!vexo_sleep_unless_shutdown(10)) break;
    }
}

void press_icon(int i) {
    if (i != CLOSE_BOX) {
        const Rect& r = g_changjing_d[i];
        panel_under(r);
        // A 108 x 94 icon shrinks to 86 x 75, set in by 11 and 9 pixels. The panel's own pixels go
        // down first, so the full-size icon does not show around it.
        const int w = r.w * 80 / 100, h = r.h * 80 / 100;
        icon_picture(i, {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h});
    }
    Vexo_show_mouse();
    const Rect& r = g_changjing_d[i];
    update_disp(r.x, r.y, r.w, r.h);
    // The plain picture has just replaced any highlight, and the flag has to say so or highlight()
    // would skip the icon later.
    icon_state[i] = false;
    BKNI_Sleep(100);
    // Comes last because an exit handler frees the pictures and gives the page back; nothing here
    // may use them afterwards.
    kIconHandler[i]();
}

// Redraws only icons whose state changes, and -1 puts out all of them. The loop ends at 15, so the
// close box never lights up.
void highlight(int under) {
    for (int j = 1; j <= 15; j++) {
        const Rect& r = g_changjing_d[j];
        if (j == under && !icon_state[j]) {
            icon_picture(j + 15, r);
            icon_state[j] = true;
        } else if (j != under && icon_state[j]) {
            // Icons are blended, so the bare panel has to cover the highlight before the plain
            // icon goes on.
            panel_under(r);
            icon_picture(j, r);
            icon_state[j] = false;
        } else {
            continue;
        }
        update_disp(r.x, r.y, r.w, r.h);
    }
}
}  // namespace

int VGA_3th_CHANGJING_surface(int xmode) {
    if (xmode == 1) {
        // Needs both the panel pictures and the saved page, so it runs before the one is freed and
        // the other restored.
        squash();
        comm.vol = (unsigned)-1;
        vga_3th_digital_vol();
        popup_restore_page_below(panel());
        free_pictures();
        return 1;
    }
    g_changjing_base_rect = g_changjing_base_rect_5;
    memcpy(g_changjing_d, g_changjing_d_5, sizeof g_changjing_d);
    // Has to precede all drawing of the panel: the saved band is what the background step below
    // and the closing animation paint from.
    popup_keep_page_below();
    // On failure the caller gets -1 and does not take the page, so the handlers below stay in
    // charge.
    if (!read_pictures()) {
        free_pictures();
        return -1;
    }
    const Rect b = POPUP_BAND;
    popup_band_over_background();
    update_disp(b.x, b.y, b.w, b.h);
    panel_picture();
    reveal();
    jiggle();
    const Rect& p = panel();
    update_disp(p.x, p.y, p.w, p.h);
    return 1;
}

void VGA_3th_CHANGJING_init(int) {
    StopSongNameThread();
    // A second opening would save the panel's own handlers as those of the page below, and closing
    // would then return to the panel.
    if (VEXO_CUR_INIT_PROC == VGA_3th_CHANGJING_init) return;
    if (VGA_3th_CHANGJING_surface(0) < 1) return;
    popup_take_page(VGA_3th_CHANGJING_esc, VGA_3th_CHANGJING_proc, VGA_3th_CHANGJING_init);
    DPRINTF(1, "scene panel opened");
}

void VGA_3th_CHANGJING_esc(int) {
    if (Device_Effect_Flag != 0) {
        // The decoder is stopped only after the player's hand-over has ended or the wait has given
        // up.
        wait_for_effect_hand_over();
        Stop_Second_AudioDecoder();
    }
    if (g_SceneMode > 0) {
        g_SceneMode = 0;
        TV_FillSurface(0, 0, 720, 480, 0);
        SendIR(1);
    }
    if (g_BG_play_flag == 0 || g_BG_play_flag == 2) vga_3th_play_BG_video();
    g_need_chang_msg = 1;
    // Marks the touch as already held, so a finger still down after closing does not pass for a
    // new press in handlers that check this flag.
    press_flag = true;
    DPRINTF(4, "=================");
    VGA_3th_CHANGJING_surface(1);
    DPRINTF(4, "=================");
    popup_give_page_back();
    // Tested after the give-back, so this compares the handler of the page below, not the panel's.
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_Tese_Proc) {
        g_VGA_Current_Special_index = -1;
        VGA_3th_show_tip(2);
    }
    RestartSongNameThread();
}

void VGA_3th_CHANGJING_proc(void) {
    const int e = g_msflag & 0xF;
    // A new press outside the panel closes it, except within comm.pos_d[10], where it is left
    // alone.
    if (e == EV_DOWN && !press_flag && !valid_range(panel()) && !valid_range(comm.pos_d[10])) {
        press_flag = false;
        VGA_3th_CHANGJING_esc(0);
        main_3th.click_state = -1;
        return;
    }
    int under = -1;
    if (e == EV_DOWN) {
        for (int i = 1; i <= 16; i++) {
            if (!valid_range(hit_rect(i, true))) continue;
            if (press_flag) {
                under = i;  // a held press only highlights
                break;
            }
            // Set before the icon acts, so later passes of the same touch only highlight and
            // cannot trigger a second icon.
            press_flag = true;
            press_icon(i);
            return;
        }
    } else if (e == EV_UP) {
        press_flag = false;
        // A release runs no handler; it only picks the icon to highlight, with the close box at
        // its true size.
        for (int i = 1; i <= 16; i++)
            if (valid_range(hit_rect(i, false))) {
                under = i;
                break;
            }
    }
    // Passes without an event leave the highlights as they are, and without a panel picture there
    // is nothing to redraw from.
    if (g_msflag != 0 && g_changjing_base.surface != nullptr) highlight(under);
}
