// The one painter of the advertisement gallery, the ordered-songs page's buttons and the
// blessing page: which picture Draw_ADV_Icon draws is told by the current handlers.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/adv_text.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

// Reads raw pictures from the skin's directories, blends them into the back buffer and publishes
// the touched rectangle. Draw_ADV_Icon compares the current escape and mouse handlers and hands
// index and select to the gallery, category, ordered-songs or blessing painter, so a page has to
// set its handlers before it draws. The gallery's pictures stay loaded in ADV_Surface, while the
// others are read from their file and freed again at each drawing. Captions pass through one
// shared text surface, which adv_blend_text blends right after str_to_buf.
const short adv_icon_x_start[4] = {261, 453, 647, 840};
const short adv_icon_y_start = 250;
const int offset_h = 82;
const short expand_button_pos[4] = {862, 300, 319, 44};

namespace {
constexpr const char* kRoot = "/mnt/vod_tolm";
constexpr int ICON_W = 122, ICON_H = 185, ICON_TOP_H = 125;
constexpr uint32_t WHITE = 0xFFFFFFFF, BLUE_EDGE = 0xFF0000FF;

// The remainder keeps a stored setting beyond the table inside it.
int skin_dir() { return VGA_BG[g_SetupData.VGA_BG % VGA_BG_MAX]; }

// The picture's own pixels into the back buffer over what the page keeps under it.
void blend_into_back(NEXUS_SurfaceHandle* pic, int w, int h, NEXUS_SurfaceHandle* under, Rect at) {
    // under supplies the background and the back buffer takes the result. Passing a saved screen
    // replaces what was drawn there before, so a plain picture can wipe a highlighted one; passing
    // the back buffer draws on top.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, w, h, under, at.x, at.y, at.w, at.h, &g_surface_tbuf, at.x,
                     at.y, at.w, at.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// What the gallery draws over: the frozen video picture while an advert video is shown.
NEXUS_SurfaceHandle* gallery_under() { return &g_tmp_tbuf.surface[g_proc_preview_flag == -1 ? 3 : 2]; }

// A headerless w x h ARGB file into a new surface; null (the surface's handle) when it cannot
// be opened.
Surface read_raw(const char* path, int w, int h) {
    IconPack file(path);
    if (!file.ok()) return Surface{};
    Surface s;
    file.picture(&s, w, h);
    return s;
}

// A picture file of the rectangle's size blended over the back buffer at the rectangle, not
// published; false (logged) when the file cannot be opened.
bool paste_raw(const char* path, Rect r) {
    Surface pic = read_raw(path, r.w, r.h);
    if (pic.surface == nullptr) {
        DPRINTF(2, "load [%s] NG !!", path);
        return false;
    }
    blend_into_back(&pic.surface, r.w, r.h, &g_surface_tbuf, r);
    pack_free(&pic);
    return true;
}

// ---- gallery view ----
constexpr Rect kButtonSize[5] = {{0, 0, 46, 40}, {0, 0, 46, 40}, {0, 0, 88, 53}, {0, 0, 88, 53}, {0, 0, 1024, 576}};

// The second arrow sits at h + 174, and gallery_control_at tests rows 214 to 254 for it, which
// fits a bar height of 40. A change here needs the same change there.
Rect gallery_rect(int index) {
    const int x = singer.other_d[3].x, h = h_bar.bar_s[4].h;
    switch (index) {
    case 0: return {x + 25, 150, 46, 40};
    case 1: return {x + 25, h + 174, 46, 40};
    case 2: return {x, 300, 88, 53};
    case 3: return {x, 353, 88, 53};
    default: return {98, 57, 1024, 576};
    }
}

// Loaded once and kept until the skin reloads; a missing picture leaves its slot empty.
void load_buttons() {
    static const char* const kNames[5] = {"prev", "next", "pause", "auto", "adv_bg"};
    // Slots 0 to 7 are four buttons times two states and slot 8 is the background: k 5 gives
    // kNames[2] and state 1, so pause_1.raw.
    for (int k = 0; k < 9; k++) {
        if (ADV_Surface[k] != nullptr) continue;
        char dir[96], path[160];
        adv_dir_path(dir, sizeof dir);
        if (k == 8)
            snprintf(path, sizeof path, "%s/adv_bg.raw", dir);
        else
            snprintf(path, sizeof path, "%s/%s_%d.raw", dir, kNames[k / 2], k % 2);
        DPRINTF(4, "READ RAW DATA [%s] !!!\n", path);
        const Rect& size = kButtonSize[k / 2];
        Surface s = read_raw(path, size.w, size.h);
        if (s.surface == nullptr) {
            DPRINTF(2, "Cannot open file %s !!!\n", path);
            continue;
        }
        ADV_Surface[k] = s.surface;
        DPRINTF(4, "READ RAW DATA [%s] !!!\n", path);
    }
}

void draw_gallery(int index, int select) {
    if (index < 0 || index > 4) return;
    // Loading is tried when no slot is filled. One picture present is enough to stop further
    // attempts, so a single missing file is not looked for at each drawing.
    bool empty = true;
    for (NEXUS_SurfaceHandle h : ADV_Surface) empty = empty && h == nullptr;
    if (empty) load_buttons();
    NEXUS_SurfaceHandle* pic = &ADV_Surface[index == 4 ? 8 : 2 * index + (select ? 1 : 0)];
    if (*pic == nullptr) return;
    const Rect r = gallery_rect(index);
    blend_into_back(pic, r.w, r.h, gallery_under(), r);
    update_disp(r.x, r.y, r.w, r.h);
}

// ---- category view ----
void draw_category(int index, int select) {
    if (index < 0 || index > 3) return;
    char dir[96], path[160];
    adv_dir_path(dir, sizeof dir);
    snprintf(path, sizeof path, "%s/%d_%d.raw", dir, index, select);
    Surface icon = read_raw(path, ICON_W, ICON_H);
    if (icon.surface == nullptr) {
        DPRINTF(2, "load [%s] NG !!", path);
        return;
    }
    // With a caption just the top 125 of the icon's 185 rows are drawn, and the text goes below
    // them at y 375.
    const bool captioned = g_SetupData.Language != '0';
    const int h = captioned ? ICON_TOP_H : ICON_H;
    const Rect at{adv_icon_x_start[index], adv_icon_y_start, ICON_W, h};
    blend_into_back(&icon.surface, ICON_W, h, gallery_under(), at);
    if (captioned) {
        char text[10];
        adv_cut_text(text, sizeof text, VGA_3th_Ad_string[index][g_Language_Index % 3]);
        const int w = str_to_buf(32, text, WHITE, BLUE_EDGE, '1');
        adv_blend_text(&g_surface_tbuf, at.x, adv_icon_y_start + ICON_TOP_H, w, true);
    }
    pack_free(&icon);
    update_disp(at.x, at.y, at.w, at.h);
}

// ---- ordered-songs page ----
void draw_order_button(int index, int select) {
    const int skin = skin_dir();
    const char* lang = g_SetupData.Language == '2' ? "_english" : g_SetupData.Language == '3' ? "_german" : "";
    char path[160];
    Rect r;
    if (index == 2) {
        snprintf(path, sizeof path, "%s/vexo/img%d%s/expand.raw", kRoot, skin, lang);
        r = Rect{expand_button_pos[0], expand_button_pos[1], expand_button_pos[2], expand_button_pos[3]};
    } else {
        // order_song.icon_d is used from slot 4 up to slot 13, so index may be 0 to 9, except 2,
        // the expand button handled above.
        if (index < 0 || index + 4 >= 14) return;
        snprintf(path, sizeof path, "%s/vexo/img%d%s/order_%d_%d.raw", kRoot, skin, lang, index, select);
        r = order_song.icon_d[index + 4];
        DPRINTF(3, "%d, %d => %d x %d", r.x, r.y, r.w, r.h);
    }
    if (paste_raw(path, r)) update_disp(r.x, r.y, r.w, r.h);
}

// ---- blessing page ----
void blessing_path(char* out, size_t size, int index, int select) {
    const int skin = skin_dir();
    char dir[96];
    switch (g_SetupData.Language) {
    case '2': snprintf(dir, sizeof dir, "%s/vexo/img%d/english/hw_msg", kRoot, skin); break;
    case '1': snprintf(dir, sizeof dir, "%s/vexo/img%d/cht/hw_msg", kRoot, skin); break;
    default: snprintf(dir, sizeof dir, "%s/vexo/img_new/hw_msg", kRoot); break;
    }
    // Index 0 is the background; index 1 reads 0_0.raw or 0_1.raw, one number lower.
    if (index == 0)
        snprintf(out, size, "%s/bg.raw", dir);
    else
        snprintf(out, size, "%s/%d_%d.raw", dir, index - 1, select);
}

void draw_blessing(int index, int select) {
    if (index < 0 || index > 9) return;
    char path[160];
    blessing_path(path, sizeof path, index, select);
    const Rect r{hw_msg_pos[index][0], hw_msg_pos[index][1], hw_msg_pos[index][2], hw_msg_pos[index][3]};
    if (!paste_raw(path, r)) return;
    // The title belongs to the background and is blended ahead of update_disp, so both appear
    // together.
    if (index == 0) {
        char text[7];
        adv_cut_text(text, sizeof text, VGA_3th_other_string[0][g_Language_Index % 3]);
        const int w = str_to_buf(32, text, WHITE, 0xFF000000, '1');
        adv_blend_text(&g_surface_tbuf, r.x + 489, r.y + 400, w, false);
    }
    update_disp(r.x, r.y, r.w, r.h);
}
}  // namespace

// Directory of the advert pictures, shared with the gallery: skin 3 and Language '2' give
// img3_english/adv. The categories are numbered directories below it.
void adv_dir_path(char* out, size_t size) {
    const char* lang = g_SetupData.Language == '2' ? "_english" : g_SetupData.Language == '3' ? "_german" : "";
    snprintf(out, size, "%s/vexo/img%d%s/adv", kRoot, skin_dir(), lang);
}

// Copies as much of text as fits into size bytes with the terminator; size must be at least 1. A
// byte from 0x81 up starts a two-byte character. With size 4 and two such characters, the first
// moves n to 2; the second would fill bytes 2 and 3 and leave no room for the terminator, so one
// is kept.
void adv_cut_text(char* out, size_t size, const char* text) {
    size_t n = 0;
    while (text[n] != '\0' && n + 1 < size) {
        const bool lead = (unsigned char)text[n] >= 0x81;
        if (lead && (text[n + 1] == '\0' || n + 2 >= size)) break;  // a character is never split
        n += lead ? 2 : 1;
    }
    memcpy(out, text, n);
    out[n] = '\0';
}

// Blends the line rendered last, w wide and 32 high. The background is read from the back buffer
// even when out is another surface, which adv_timed_tip relies on.
void adv_blend_text(NEXUS_SurfaceHandle* out, int x, int y, int w, bool combine) {
    if (w <= 0) return;
    NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, text, 0, 0, w, 32, &g_surface_tbuf, x, y, w, 32, out, x, y, w, 32,
                     NEXUS_BlitColorOp_eUseSourceAlpha,
                     combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
}

// The gallery view and the category icons share a mouse handler, so the escape handler tells them
// apart. Under other handlers nothing is drawn.
void Draw_ADV_Icon(char index, char select) {
    if (VEXO_ESC_PROC == VGA_3th_Init_Advertisement) {
        draw_gallery(index, select);
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_Advertisement_Proc && VEXO_ESC_PROC == vga_3th_init_main) {
        draw_category(index, select);
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_Order_Proc) {
        draw_order_button(index, select);
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_CHANGJING_HW_proc) {
        draw_blessing(index, select);
    }
}

void Fill_ADV_BG(void) { Draw_ADV_Icon(4, 0); }

void adv_timed_tip(const char* text, size_t limit, int x_centre, int y, uint32_t word, uint32_t edge) {
    char cut[40];
    adv_cut_text(cut, limit + 1 < sizeof cut ? limit + 1 : sizeof cut, text);
    const int w = str_to_buf(32, cut, word, edge, '1');
    const int x = x_centre - w / 2;
    // The tip goes to g_surface_VGA and not into the back buffer, so after the 500 ms, during
    // which the caller waits, publishing the same rectangle wipes it. A text 200 wide centred on
    // 640 starts at 540.
    adv_blend_text(&g_surface_VGA, x, y, w, false);
    BKNI_Sleep(500);
    update_disp(x, y, w, 32);
}

void adv_show_counter(void) {
    char text[12];
    snprintf(text, sizeof text, "%d/%d", adv_page_index + 1, adv_page_num);
    str_to_buf(24, text, WHITE, BLUE_EDGE, '1');
    const int x = singer.other_d[3].x + 25, y = h_bar.bar_s[4].h + 150;
    // Taking the background from a saved screen, not the back buffer, keeps the previous count
    // from showing under the new one.
    NEXUS_SurfaceHandle* under = &g_tmp_tbuf.surface[g_BG_play_flag != 0 && g_proc_preview_flag == -1 ? 3 : 2];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, vga_3th_song_text_surface(), 0, 0, 60, 24, under, x, y, 60, 24,
                     &g_surface_tbuf, x, y, 60, 24, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_disp(x, y, 60, 24);
}
