// The Others pop-up's strip: its levels' icon files, drawing, slides, lit icon, hit test,
// opening and closing. Main thread.
#include "vexo_vga/classic/others_popup.h"

#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/keys/player_keys.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/player_wait.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

const short VGA_Pop_Main[5][4] = {
    {240, 421, 350, 530}, {360, 421, 470, 530}, {480, 421, 592, 530}, {600, 421, 702, 530}, {716, 421, 816, 530}};
const short VGA_Pop_Fuwu[5][4] = {
    {258, 421, 370, 530}, {370, 421, 480, 530}, {480, 421, 592, 530}, {600, 421, 702, 530}, {708, 421, 816, 530}};
const short VGA_Pop_Qifen[3][4] = {{258, 421, 370, 530}, {370, 421, 480, 530}, {480, 421, 592, 530}};
const short VGA_Pop_Changjing[5][4] = {
    {258, 421, 370, 530}, {370, 421, 480, 530}, {480, 421, 592, 530}, {600, 421, 702, 530}, {708, 421, 816, 530}};
const short VGA_Pop_Tiaoyin[7][4] = {{160, 421, 258, 530}, {258, 421, 370, 530}, {370, 421, 480, 530},
                                     {480, 421, 592, 530}, {600, 421, 702, 530}, {708, 421, 816, 530},
                                     {816, 421, 916, 530}};
const short VGA_Pop_Dengguang[5][4] = {
    {258, 421, 370, 530}, {370, 421, 480, 530}, {480, 421, 592, 530}, {600, 421, 702, 530}, {708, 421, 816, 530}};
const short VGA_Pop_Esc[1][4] = {{924, 421, 972, 461}};

const short (*g_other_point_ico)[4];
int g_other_pop_count;
int g_element_flag_bak;
int g_tip_other_x = 300, g_tip_other_y = 380;
unsigned g_other_effect_wait_ms = 1000, g_other_preview_wait_ms = 3000;

namespace {
constexpr int STRIP_X = 152, STRIP_Y = 418, STRIP_W = 831, STRIP_H = 120;
constexpr int SLIDE_STEP = 100, SLIDE_PAUSE_MS = 5;
constexpr int CLOSE_ITEM = 30;

struct Level {
    const short (*table)[4];
    int count;
    int first_item;
};
// Levels 1..6 at index 0..5.
constexpr Level LEVELS[6] = {{VGA_Pop_Main, 5, 0},      {VGA_Pop_Fuwu, 5, 5},       {VGA_Pop_Qifen, 3, 10},
                             {VGA_Pop_Changjing, 5, 13}, {VGA_Pop_Tiaoyin, 7, 18}, {VGA_Pop_Dengguang, 5, 25}};

bool valid_level(int level) { return level >= 1 && level <= 6; }
int icon_w(int level) { return VGA_Other_Icon_Size[level - 1][0]; }
int icon_h(int level) { return VGA_Other_Icon_Size[level - 1][1]; }
NEXUS_SurfaceHandle* back() { return &g_surface_tbuf; }
NEXUS_SurfaceHandle* strip(int i) { return &g_others[i].surface; }

// Picture n of the level's file into the level's icon surface; false when there is none.
bool stage_picture(int level, int n) {
    Surface& s = g_surface_others_ico[level - 1];
    if (g_malloc_point1 == nullptr || s.mem.buffer == nullptr) return false;
    const int w = icon_w(level), h = icon_h(level);
    const auto* from = static_cast<const unsigned char*>(g_malloc_point1) + (size_t)n * w * h * 4;
    for (int row = 0; row < h; row++)
        memcpy(static_cast<unsigned char*>(s.mem.buffer) + (size_t)row * s.mem.pitch, from + (size_t)row * w * 4,
               (size_t)w * 4);
    NEXUS_Surface_Flush(s.surface);
    return true;
}

// The staged icon scaled to w x h, blended over `under` at (ux, uy) into `out` at (x, y).
void blend_icon(int level, NEXUS_SurfaceHandle* under, int ux, int uy, NEXUS_SurfaceHandle* out, int x, int y,
                int w, int h, NEXUS_BlitAlphaOp alpha) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_others_ico[level - 1].surface, 0, 0, icon_w(level),
                     icon_h(level), under, ux, uy, w, h, out, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, alpha);
}

// The rightmost k columns of the strip over the first k of the page below, at the strip's left.
void strip_edge(int k) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, strip(0), STRIP_W - k, 0, k, STRIP_H, strip(1), 0, 0, k, STRIP_H,
                     back(), STRIP_X, STRIP_Y, k, STRIP_H, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void show_strip() { vga_publish_with_cursor(STRIP_X, STRIP_Y, STRIP_W, STRIP_H); }

void slide_in() {
    for (int k = 1; k < STRIP_W; k += SLIDE_STEP) {
        strip_edge(k);
        show_strip();
        BKNI_Sleep(SLIDE_PAUSE_MS);
    }
}

void slide_out() {
    for (int k = STRIP_W - 1; k > 0; k -= SLIDE_STEP) {
        strip_edge(k);
        vga_copy(strip(1), k, 0, back(), STRIP_X + k, STRIP_Y, STRIP_W - k, STRIP_H);
        show_strip();
        BKNI_Sleep(SLIDE_PAUSE_MS);
    }
    vga_copy(strip(1), 0, 0, back(), STRIP_X, STRIP_Y, STRIP_W, STRIP_H);
    show_strip();
}

// Icon index of the level unlit, over the empty strip background, on the back buffer.
void unlight(int level, int index) {
    const short* r = g_other_point_ico[index];
    const int w = icon_w(level), h = icon_h(level);
    stage_picture(level, index);
    vga_copy(strip(2), r[0] - STRIP_X, r[1] - STRIP_Y, back(), r[0], r[1], w, 112);
    const int sw = w / 3 * 2, sh = h / 3 * 2;
    blend_icon(level, back(), r[0] + w / 6, r[1] + h / 6, back(), r[0] + w / 6, r[1] + h / 6, sw, sh,
               NEXUS_BlitAlphaOp_eCombine);
    update_mouse_disp(r[0], r[1], w, h);
}

void light(int level, int index) {
    const short* r = g_other_point_ico[index];
    const int w = icon_w(level), h = icon_h(level);
    stage_picture(level, index + g_other_pop_count);
    const int sw = w / 4 * 3, sh = h / 4 * 3, x = r[0] + w / 8, y = r[1] + h / 8;
    blend_icon(level, strip(2), x - STRIP_X, y - STRIP_Y, back(), x, y, sw, sh, NEXUS_BlitAlphaOp_eCombine);
    update_mouse_disp(r[0], r[1], w, h);
}

bool inside(const short* r, int x, int y) { return r[0] < x && x < r[2] && r[1] < y && y < r[3]; }
}  // namespace

void others_load_level(int level) {
    if (!valid_level(level)) return;
    const Level& l = LEVELS[level - 1];
    DPRINTF(1, "Others pop-up level %d", level);
    g_other_point_ico = l.table;
    g_other_pop_count = l.count;
    g_old_other_light_index = -1;  // a lit icon of another level is no icon of this one
    if (g_malloc_point1 != nullptr) NEXUS_Memory_Free(g_malloc_point1);
    g_malloc_point1 = nullptr;
    char name[32], path[256];
    snprintf(name, sizeof name, "others%d.dat", level);
    vga_path_l(path, sizeof path, "data/", name);
    // A missing or short file leaves transparent icons, never what the memory held before.
    g_malloc_point1 = vga_read_picture_buffer(path, (size_t)l.count * icon_w(level) * icon_h(level) * 8);
    if (g_malloc_point1 == nullptr) DPRINTF(2, "no memory for the icons of level %d", level);
}

void others_draw_icons(int level, bool combine) {
    if (!valid_level(level)) return;
    vga_copy(strip(2), 0, 0, strip(0), 0, 0, STRIP_W, STRIP_H);
    const int w = icon_w(level), h = icon_h(level), sw = w / 3 * 2, sh = h / 3 * 2;
    for (int i = 0; i < g_other_pop_count; i++) {
        if (!stage_picture(level, i)) return;
        const int x = g_other_point_ico[i][0] - STRIP_X + w / 6, y = g_other_point_ico[i][1] - STRIP_Y + h / 6;
        blend_icon(level, strip(2), x, y, strip(0), x, y, sw, sh,
                   combine ? NEXUS_BlitAlphaOp_eCombine : NEXUS_BlitAlphaOp_eCopyDest);
    }
}

namespace {
// The tip line stands on a tab of the pop-up: the strip's rim and face, its top corners rounded,
// as wide as the text with a margin, standing on the strip's rim. It reads as part of the pop-up,
// which lies over whatever the page shows there. The page under the tab is kept while a tip
// shows (main thread).
constexpr int TIP_W = 324, TIP_H = 32, PLATE_FACE_Y = 8;
constexpr int TAB_RIM = 4, TAB_MARGIN = 8, TAB_RADIUS = 12, STRIP_RIM = 6;
struct Tab {
    int x, y, w, h;
};
NEXUS_SurfaceHandle g_tip_page;  // the page under the tab, or null while no tip shows
Tab g_tab;                       // where the tab stands while a tip shows

int plate_h() { return STRIP_Y - g_tip_other_y; }
bool plate_fits() {
    return plate_h() >= TIP_H && g_tip_other_x - TAB_MARGIN >= STRIP_X + STRIP_RIM &&
           g_tip_other_x + TIP_W + TAB_MARGIN <= STRIP_X + STRIP_W - STRIP_RIM;
}

// Columns a rounded corner of radius r leaves out at row `row` counted from the shape's top.
int corner_inset(int row, int r) {
    if (row >= r) return 0;
    const int dy = r - row;
    int inset = 0;
    while (inset < r && (r - inset) * (r - inset) + dy * dy > r * r) inset++;
    return inset;
}

// One row's run of the strip's rim (row 0) or face (row PLATE_FACE_Y) at the same columns.
void strip_run(int strip_row, int x, int y, int w) {
    if (w > 0) vga_copy(strip(2), x - STRIP_X, strip_row, back(), x, y, w, 1);
}

void draw_tab(const Tab& t) {
    for (int row = 0; row < t.h; row++) {
        const int y = t.y + row, outer = corner_inset(row, TAB_RADIUS);
        strip_run(0, t.x + outer, y, t.w - 2 * outer);
        if (row < TAB_RIM) continue;
        const int inner = corner_inset(row - TAB_RIM, TAB_RADIUS - TAB_RIM);
        strip_run(PLATE_FACE_Y, t.x + TAB_RIM + inner, y, t.w - 2 * (TAB_RIM + inner));
    }
}

void unplate_tip() {
    if (g_tip_page == nullptr) return;
    vga_copy(&g_tip_page, 0, 0, back(), g_tab.x, g_tab.y, g_tab.w, g_tab.h);
    NEXUS_Surface_Destroy(g_tip_page);
    g_tip_page = nullptr;
    update_disp(g_tab.x, g_tab.y, g_tab.w, g_tab.h);
}

void plate_tip(const char* text) {
    unplate_tip();
    const int x = g_tip_other_x, y = g_tip_other_y;
    const int text_w = 16 * vga_text_fit(text, TIP_W / 16);
    g_tab = Tab{x - TAB_MARGIN, y - TAB_RIM, text_w + 2 * TAB_MARGIN, plate_h() + TAB_RIM};
    g_tip_page = vexo_surface_create(g_tab.w, g_tab.h);
    if (g_tip_page == nullptr) return;
    vga_copy(back(), g_tab.x, g_tab.y, &g_tip_page, 0, 0, g_tab.w, g_tab.h);
    draw_tab(g_tab);
    // The text field's saved background is what now lies under it: the tab's face under the
    // text, the page beside the tab.
    vga_copy(back(), x, y, &g_show_strings.surface[3], 0, 0, TIP_W, TIP_H);
    g_save_background_flag3 = 1;
    Vexo_show32font_strings(x, y, text, 3, 0);
    update_disp(g_tab.x, g_tab.y, g_tab.w, g_tab.h);
}
}  // namespace

void others_tip(const char* text) {
    const bool shown = text != nullptr && text[0] != '\0';
    if (!plate_fits()) {
        Vexo_show32font_strings(g_tip_other_x, g_tip_other_y, text, 3, 0);
    } else if (shown) {
        plate_tip(text);
    } else {
        unplate_tip();
    }
}

void others_end_scene(void) {
    if (g_SceneMode <= 0) return;
    g_SceneMode = 0;
    TV_FillSurface(0, 0, 720, 480, 0);
    SendIR(1);
    g_save_background_flag3 = 0;
}

void Vexo_Show_Others(int mode) {
    Song_Select_Move_Proc(1);
    if (mode == 0 || mode == 1) {
        if (mode == 0) vga_copy(back(), STRIP_X, STRIP_Y, strip(1), 0, 0, STRIP_W, STRIP_H);
        g_other_pop_flag = 1;
        others_load_level(1);
        others_draw_icons(1, false);
        if (mode == 0) slide_in();
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, strip(0), 0, 0, STRIP_W, STRIP_H, &g_tmp_tbuf.surface[0], STRIP_X,
                         STRIP_Y, STRIP_W, STRIP_H, back(), STRIP_X, STRIP_Y, STRIP_W, STRIP_H,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
        show_strip();
    } else if (mode == 2) {
        slide_out();
    }
}

void Vexo_VGA_Init_Other(int) {
    if (g_other_pop_flag == 0) {
        VEXO_ESC_PROC_BAK = VEXO_ESC_PROC;
        VEXO_CUR_PROC_BAK = VEXO_CUR_PROC;
        VEXO_CUR_PROC_MOUSE_BAK = VEXO_CUR_PROC_MOUSE;
        VEXO_ESC_PROC = Vexo_VGA_Esc_Other;
        VEXO_CUR_PROC = Vexo_VGA_Proc_Other;
        VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Other_Mouse;
        g_element_flag_bak = g_element_flag;
        g_element_flag = 0;
        Vexo_Show_Others(0);
    } else if (g_other_pop_flag >= 2) {
        Vexo_Show_Others(1);
        others_tip("");
        others_end_scene();
    } else {
        Vexo_VGA_Esc_Other(0);
        return;
    }
    g_other_pop_flag = 1;
}

void others_close_strip(void) {
    if (Device_Effect_Flag != 0) {
        vga_wait_player([] { return Device_Effect_Flag >= 1 && Device_Effect_Flag <= 4; }, 10000,
                        g_other_effect_wait_ms, "the atmosphere sound");
        Stop_Second_AudioDecoder();
        DPRINTF(1, "g_BG_play_flag=%d", (int)g_BG_play_flag);
    }
    const int page = g_vga_picture_index;
    const bool background = g_BG_play_flag == 0 && page < 3;
    if (background) VGA_BG_Video_set(page, page, 1);
    Vexo_Show_Others(2);
    if (!background) return;
    if (page == 1) {
        const auto kept = g_basic_setting.VGA_BG_Video_flag;
        setting_store(g_basic_setting.VGA_BG_Video_flag, (unsigned char)0);
        VGA_BG_Video_set(1, 1, 5);
        setting_store(g_basic_setting.VGA_BG_Video_flag, kept);
        VGA_BG_Video_set(1, 1, 1);
        g_need_chang_msg = 1;
    } else {
        Vexo_Element_Move(1);
    }
}

void others_restore_page_handlers(void) {
    VEXO_ESC_PROC = VEXO_ESC_PROC_BAK;
    VEXO_CUR_PROC = VEXO_CUR_PROC_BAK;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_BAK;
}

// The whole closing sequence: the tip line goes first, while its saved background still holds.
void Vexo_VGA_Esc_Other(int) {
    if (g_other_pop_flag == 0) return;
    others_tip("");
    others_end_scene();
    others_close_strip();
    others_restore_page_handlers();
    g_save_background_flag3 = 0;
    g_element_flag = g_element_flag_bak;
    g_other_pop_flag = 0;
    g_old_other_light_index = -1;
}

void Vexo_VGA_Proc_Other_Mouse(void) {
    const int level = g_other_pop_flag;
    if (valid_level(level) && g_other_point_ico != nullptr) {
        for (int i = 0; i < g_other_pop_count; i++) {
            if (!inside(g_other_point_ico[i], g_cur_mousex, g_cur_mousey)) continue;
            g_chang_mouse_flag = 1;
            g_item_range = 1;
            g_item_index = LEVELS[level - 1].first_item + i;
            Vexo_Show_Light_Other_Ico(level, i);
            return;
        }
        if (g_old_other_light_index != -1) Vexo_Show_Light_Other_Ico(level, -2);
    }
    if (inside(VGA_Pop_Esc[0], g_cur_mousex, g_cur_mousey)) {
        g_chang_mouse_flag = 1;
        g_item_range = 1;
        g_item_index = CLOSE_ITEM;
    }
}

void Vexo_Show_Light_Other_Ico(int level, int index) {
    if (!valid_level(level) || g_malloc_point1 == nullptr || g_other_point_ico == nullptr) return;
    const int old = g_old_other_light_index;
    if (old >= 0 && old < g_other_pop_count && old != index) {
        unlight(level, old);
        g_old_other_light_index = -1;
    }
    if (g_item_range == 1 && index >= 0 && index < g_other_pop_count && index != g_old_other_light_index) {
        light(level, index);
        g_old_other_light_index = index;
    }
}

void vga_serve_other_close_request(void) {
    if (!g_other_close_request.exchange(false)) return;
    if (VEXO_CUR_PROC != Vexo_VGA_Proc_Other || VEXO_CUR_PROC_BAK != Vexo_VGA_Proc_Inquery) return;
    Vexo_VGA_Esc_Other(0);
    g_needed_reshow_inquery = 1;  // the notice found the pop-up current, so nobody asked for it
}
