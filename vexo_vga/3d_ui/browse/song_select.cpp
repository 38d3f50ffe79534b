// Touches on the nine song tiles of the list pages: a press lights the tile and the part under the
// finger; the release acts on the part under the finger then (order, play next, preview, the
// singer's songs, favourites, the deletion list). Main thread.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/order_song.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/queue/favourites.h"
#include "vexo_vga/3d_ui/shell/preview_window.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8;
// Touch parts of a tile; the delete mark acts only on a release.
constexpr int PART_SINGER = 0, PART_BODY = 1, PART_PREVIEW = 2, PART_PRIOR = 3, PART_FAVOURITE = 4, PART_DELETE = -2;
constexpr int kPreviewH = 315, kPreviewBottom = 660, kPreviewHighY = 345;

bool cloud_only(const SONGDATA& r) { return r.MP3Background[2] == 'S'; }

// The singer field of songs without a singer: blank, tab, tab, blank, then blanks (or the end).
bool placeholder_singer(const char* name) {
    if (strncmp(name, " \t\t ", 4) != 0) return false;
    for (const char* c = name + 4; *c != '\0'; c++)
        if (*c != ' ') return false;
    return true;
}

int position_of(int tile) { return VGA_Current_Page * 9 + tile; }

const SONGDATA* tile_song(int tile) {
    const int p = position_of(tile);
    if (g_SongBuffer == nullptr || p < 0 || p >= VGA_SongListCount) return nullptr;
    return &g_SongBuffer[search_song_result[p]];
}

int tiles() { return VGA_SongCLimit > 9 ? 9 : VGA_SongCLimit; }

// The first tile holding the pointer, or -1.
int tile_at() {
    for (int t = 0; t < tiles(); t++)
        if (valid_range(song.sl_c[t])) return t;
    return -1;
}

bool on_part(int tile, const Rect& r) {
    return valid_range(Rect{song.sl_c[tile].x + r.x, song.sl_c[tile].y + r.y, r.w, r.h});
}

// The part of the tile under the pointer; release also tests the delete mark.
int part_at(int tile, bool release) {
    const SONGDATA* s = tile_song(tile);
    const bool cloud = s != nullptr && cloud_only(*s);
    if (!cloud && on_part(tile, song.priev_s)) return PART_PREVIEW;
    if (on_part(tile, song.singer_c)) return PART_SINGER;
    if (release && !cloud && on_part(tile, order_del.vga_icon)) return PART_DELETE;
    if (on_part(tile, song.op_c[0])) return PART_PRIOR;
    if (!cloud && on_part(tile, song.op_c[1])) return PART_FAVOURITE;
    return PART_BODY;
}

// The tip of a preview that could not start, by what the preview left in g_vga_preview_flag.
const char* preview_tip(int flag) {
    const int l = g_Language_Index >= 0 && g_Language_Index < 3 ? g_Language_Index : 0;
    switch (flag) {
    case -10: return VGA_3th_busy_string[l];
    case -1: return g_VGA_String_Tip[65][l];
    case -3: return VGA_3th_other_string[15][l];
    default: return g_VGA_String_Tip[67][l];
    }
}

void show_preview_tip(int flag) {
    char text[64];
    snprintf(text, sizeof text, "%s", preview_tip(flag));
    const int w = str_to_buf(24, text, 0xFFFFFF00, 0xFFFFFFFF, '1');
    if (g_time_out_3th > 0) {
        const Rect& old = g_tip_rect_3th;
        vga_copy(&g_tmp_tbuf.surface[0], old.x, old.y, &g_surface_tbuf, old.x, old.y, old.w, old.h);
        update_disp(old.x, old.y, old.w, old.h);
    }
    const Rect r = vga_3th_tip_rect(w);
    g_tip_rect_3th = r;
    if (w > 0) {
        vga_blend(vga_3th_song_text_surface(), 0, 0, w, 24, &g_surface_tbuf, r.x, r.y, w, 24, true);
        update_disp(r.x, r.y, w, 24);
    }
    g_time_out_3th = vga_now_ms();
    if (flag != -10) {
        vga_3th_play_BG_video();
        g_need_chang_msg = 1;
    }
}

// The preview window at the tile; above the tile when it would pass the bottom. true: it runs.
bool preview(int tile, const SONGDATA& s) {
    const Rect& c = song.sl_c[tile];
    char number[9] = {};
    memcpy(number, s.SongNo, 8);
    if (g_BG_play_flag == 1 && g_vga_preview_flag == 3 && g_play_mp3_flag == 0) {
        vga_3th_stop_BG();
        g_BG_play_flag = 0;
        g_preview_x = c.x;
        g_preview_y = c.y + kPreviewH > kPreviewBottom ? kPreviewHighY : c.y;
        g_vga_preview_flag = -1;
        Vexo_Set_Vga_Preview(number, 1, tile);
        g_preview_sindex_bak = position_of(tile);
    } else if (g_play_mp3_flag == 1) {
        g_vga_preview_flag = -10;
    }
    if (g_vga_preview_flag == 3) {
        vga_3th_reset_pip(0);
        g_preview_x = c.x;
        g_align = c.y + kPreviewH > kPreviewBottom ? 1 : 0;
        g_preview_y = g_align ? kPreviewHighY : c.y;
        g_preview_width_step = 0;
        g_preview_alpha = 127;
        prev_button_sur_create();
        Disp_preview_tip(1);
        return true;
    }
    show_preview_tip(g_vga_preview_flag);
    return false;
}

void draw_tile(int j);

// What a release leaves: the handler returns at once, the tile lit (an order, or a tip on the
// tile), or the tile at rest (the song went to a list of its own: lit, it would look ordered).
enum class After { Leave, Lit, AtRest };

// The release's action on the part of tile under the finger.
After act(int tile, int& part) {
    const SONGDATA* s = tile_song(tile);
    if (s == nullptr) return After::Lit;
    const bool cloud = cloud_only(*s);
    const int p = position_of(tile);
    switch (part) {
    case PART_PREVIEW: return preview(tile, *s) ? After::Leave : After::Lit;
    case PART_SINGER:
        memcpy(g_VGA_NSinger, s->Singer, 10);
        g_VGA_NSinger[10] = 0;
        if (!placeholder_singer(g_VGA_NSinger) && VEXO_CUR_INIT_PROC != VGA_3th_Init_Singer_Song_List) {
            save_search_terms();
            VGA_3th_Init_Singer_Song_List(0);
        }
        return After::Leave;
    case PART_DELETE:
        Vexo_VGA_Del_Song_3th(p);
        draw_tile(tile);  // with its mark as the list left it
        part = PART_BODY;
        return After::AtRest;
    case PART_PRIOR: Vexo_VGA_Select_Song_3th(p, 1); return After::Lit;
    case PART_FAVOURITE:
        if (!cloud) {
            if (g_registration_flag == 0) {
                favor_login_for_song(p);
                return After::Leave;
            }
            VGA_3th_Collection_Add(p);
            return After::AtRest;
        }
        [[fallthrough]];
    default: vga_3th_song_sel_cmd(tile); return After::Lit;
    }
}

void draw_tile(int j) {
    const SONGDATA* s = tile_song(j);
    if (s == nullptr || g_Slide_Current == nullptr) return;
    const bool cloud = cloud_only(*s);
    const int hl = song.list_state[j] != 1 ? 1 : 0, bg = get_song_bg_index(s->Language);
    const Rect& c = song.sl_c[j];
    const int w = c.w, h = c.h;
    NEXUS_SurfaceHandle* scratch = &song.sl_base[0].surface;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_Slide_Current->surface, w * (j % 3), h * (j / 3), w, h,
                     &song.base_surface[hl][bg], 0, 0, w, h, scratch, 0, 0, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    const int op = song.op;
    if (song.list_state[j] == 2 && (op == PART_PRIOR || (op == PART_FAVOURITE && !cloud))) {
        const Rect& b = song.op_s[op - PART_PRIOR];
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &song.op_sur[1][bg][op - PART_PRIOR], 0, 0, b.w, b.h,
                         &song.base_surface[hl][bg], b.x, b.y, b.w, b.h, scratch, b.x, b.y, b.w, b.h,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    if (!cloud) {
        const Rect& p = song.priev_s;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &song.priev_sur[op == PART_PREVIEW ? 1 : 0][bg], 0, 0, p.w, p.h,
                         scratch, p.x, p.y, p.w, p.h, scratch, p.x, p.y, p.w, p.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
    // The alphas combined: where the page background is transparent (the background video shows
    // through) the tile stays as opaque as the page drew it.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, scratch, 0, 0, w, h, &g_tmp_tbuf.surface[0], c.x, c.y, w, h,
                     &g_surface_tbuf, c.x, c.y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    update_disp(c.x, c.y, w, h);
}

// A change of the lit part that needs a redraw: into or out of a button, or between two.
bool part_changes(int from, int to) {
    const bool a = from >= PART_PREVIEW, b = to >= PART_PREVIEW;
    return a != b || (a && b && from != to);
}

void redraw(int hit, int part) {
    for (int j = 0; j < tiles(); j++) {
        if (j != hit) {
            if (song.list_state[j] == 2) {
                song.list_state[j] = 1;
                song.op = PART_BODY;
                draw_tile(j);
            }
        } else if (song.list_state[j] != 2) {
            song.list_state[j] = 2;
            song.op = part;
            draw_tile(j);
        } else if (part_changes(song.op, part)) {
            song.op = part;
            draw_tile(j);
        }
    }
}
}  // namespace

void vga_3th_song_sel_cmd(int i) {
    printf("Select Song = %d \n", i);
    Vexo_VGA_Select_Song_3th(VGA_Current_Page * 9 + i, 0);
}

void Song_select_proc(void) {
    if (VGA_SongCLimit < 1) return;
    const int event = g_msflag & 0x0F;
    if (song.list_click == LIST_CLICK_TAKEN) {
        if (event == EV_UP) song.list_click = -1;
        return;
    }
    int hit = -1, part = PART_BODY;
    if (event == EV_UP && song.list_click >= 0 && song_release_ends_a_drag(g_cur_mousex, g_cur_mousey)) {
        song.list_click = -1;  // a swipe whose moves were lost: no tap
    } else if (event == EV_UP && song.list_click >= 0) {
        hit = tile_at();
        if (hit >= 0) {
            part = part_at(hit, true);
            const After after = act(hit, part);
            if (after == After::Leave) return;
            if (after == After::AtRest && !vga_3th_release_lights(false)) hit = -1;
        }
        song.list_click = -1;
    } else if ((event == EV_DOWN || event == EV_UP) && song.list_click < 0) {
        // A finger's release whose press the tiles never saw (it closed a search keypad, or the
        // page opened under it) lights no tile: lit, it would look ordered. A mouse's release
        // or hover lights the tile it is over.
        if (event == EV_DOWN || vga_3th_pointer_hovers()) hit = tile_at();
        if (hit >= 0) part = part_at(hit, false);
        if (event == EV_DOWN) song.list_click = hit;
    }
    if (g_msflag != 0) redraw(hit, part);
}
