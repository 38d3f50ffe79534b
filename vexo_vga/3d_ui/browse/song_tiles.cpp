// One song tile into a work slide, and the composition of a slide's tiles over their language
// backgrounds into a page surface. Main thread.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/queue/song_delete.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Text and edge colour by the tile's colour index (every caller passes 0).
constexpr uint32_t kTileColours[8][2] = {{0xFFFFFFFF, 0xFF0000FF}, {0xFFFFFF00, 0xFFFFFF00}, {0xFFFFFF00, 0xFFFFFF00},
                                         {0xFFFFFF00, 0xFFFFFF00}, {0xFFFFFF00, 0xFFFFFF00}, {0xFFFFFF00, 0xFFFFFF00},
                                         {0xFFFFFF00, 0xFFFFFF00}, {0xFFFFFF00, 0xFFFFFF00}};
constexpr int kStripW = 640, kStripH = 32, kGlyphW = 16;

bool cloud_page() { return VEXO_CUR_INIT_PROC == VGA_3th_Init_ServerSong; }

Rect moved(const Rect& r, int dx, int dy) { return Rect{r.x + dx, r.y + dy, r.w, r.h}; }

void clear(Singer_Slide* s, const Rect& r) { vga_3th_surface_fill(&s->surface, r, 0); }

void copy(NEXUS_SurfaceHandle* from, const Rect& r, NEXUS_SurfaceHandle* to, const Rect& at) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, r.x, r.y, r.w, r.h, nullptr, 0, 0, 0, 0, to, at.x, at.y, at.w,
                     at.h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

Rect cell_origin(int cell) { return Rect{song.sl_c[0].w * (cell % 3), song.sl_c[0].h * (cell / 3), 0, 0}; }

// The delete mark of cell (0 to 8) of a slide: its picture, or for a song in the delete list the
// picture smaller on a red square.
void delete_mark(Singer_Slide* slide, int cell, bool listed) {
    if (slide == nullptr) return;
    const Rect o = cell_origin(cell), at = moved(order_del.vga_icon, o.x, o.y);
    const Rect& r = order_del.vga_icon;
    if (!listed) {
        copy(&order_del.sur_vga_icon, Rect{0, 0, r.w, r.h}, &slide->surface, at);
        return;
    }
    constexpr uint32_t kListedRed = 0xFFE03030;
    vga_3th_surface_fill(&slide->surface, at, kListedRed);
    const int w = r.w * 7 / 10, h = r.h * 7 / 10;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &order_del.sur_vga_icon, 0, 0, r.w, r.h, &slide->surface,
                     at.x + (r.w - w) / 2, at.y + (r.h - h) / 2, w, h, &slide->surface, at.x + (r.w - w) / 2,
                     at.y + (r.h - h) / 2, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// The tile's buttons on a list page: the ones a cloud-only song lacks are cleared, the others
// copied from the song pack (play next, favourite) and the delete pack (delete mark).
void tile_buttons(Singer_Slide* s, int cell, int shown, int cls, bool listed) {
    const Rect o = cell_origin(cell);
    for (int k = shown; k < 3; k++) clear(s, moved(k < 2 ? song.op_s[k] : order_del.vga_icon, o.x, o.y));
    for (int k = 0; k < shown && k < 2; k++) {
        const Rect& r = song.op_s[k];
        copy(&song.op_sur[0][cls][k], Rect{0, 0, r.w, r.h}, &s->surface, moved(r, o.x, o.y));
    }
    if (shown == 3) delete_mark(s, cell, listed);
}

// The song's language named under its picture: the tile backgrounds stand for four classes of
// languages, the last of which holds every language but the first three, so the tile says which
// one it is. White at three quarters, 16 pixels high, centred under the picture; a cell without
// a song has its place cleared.
void language_caption(Singer_Slide* s, int cell, char language, bool song_shown) {
    int row = 11;
    if (language >= '1' && language <= '9') row = language - '1';
    if (language == 'A' || language == 'B') row = 9 + (language - 'A');
    const int lang = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    char text[24];
    snprintf(text, sizeof text, "%s", song_language_string[row][lang]);
    constexpr int kCaptionH = 16, kGap = 10;
    const Rect o = cell_origin(cell);
    const int x = o.x + song.pic_offset_x, y = o.y + song.pic_offset_y + SONG_PICTURE_H + kGap;
    NEXUS_SurfaceHandle* strip = &g_songname_surface.surface;
    if (*strip == nullptr || s == nullptr) return;
    clear(s, Rect{x, y, SONG_PICTURE_W, kCaptionH});
    if (!song_shown) return;
    vga_3th_surface_fill(strip, Rect{0, 0, kStripW, kStripH}, 0);
    show_str32v_string(0xC0FFFFFF, 0, text, static_cast<uint32_t*>(g_songname_surface.mem.buffer), nullptr, kStripW);
    NEXUS_Surface_Flush(*strip);
    const int w = std::min(kGlyphW * (int)strlen(text), kStripW);
    const int dw = std::min(kCaptionH * w / kStripH, SONG_PICTURE_W);
    if (dw > 0) copy(strip, Rect{0, 0, w, kStripH}, &s->surface, Rect{x + (SONG_PICTURE_W - dw) / 2, y, dw, kCaptionH});
}

// A name in the rows of the tile's delete mark ends kMarkGap pixels short of it (the buttons'
// own spacing): the skin's name rectangle leaves the mark only a few pixels, and a long name
// squeezed to it would run into the mark. The band given up is cleared.
Rect name_clear_of_mark(Singer_Slide* s, const Rect& name, int dx, int dy) {
    constexpr int kMarkGap = 10;
    const Rect& m = order_del.vga_icon;
    const int right = m.x - kMarkGap;
    const bool beside = name.y < m.y + m.h && m.y < name.y + name.h && name.x < m.x;
    if (!beside || name.x + name.w <= right) return name;
    Rect cut = name;
    cut.w = std::max(0, right - name.x);
    clear(s, moved(Rect{cut.x + cut.w, cut.y, name.w - cut.w, cut.h}, dx, dy));
    return cut;
}

// Strip part (x, 0, w, 32) scaled to the text rectangle's height and at most its width; the rest
// of the rectangle to its right, or all of it for an empty text, is cleared.
void text_part(Singer_Slide* s, int x, int w, const Rect& r) {
    if (w < 1) {
        clear(s, r);
        return;
    }
    int dw = r.h * w / kStripH;
    if (dw > r.w) dw = r.w;
    copy(&g_songname_surface.surface, Rect{x, 0, w, kStripH}, &s->surface, Rect{r.x, r.y, dw, r.h});
    if (dw < r.w) clear(s, Rect{r.x + dw, r.y, r.w - dw, r.h});
}
}  // namespace

int get_song_bg_index(int language) {
    switch (language) {
    case '1': return 0;
    case '2': return 1;
    case '3': return 2;
    default: return 3;
    }
}

void song_tile_delete_mark(Singer_Slide* slide, int cell, bool listed) { delete_mark(slide, cell, listed); }

void Show_song_list_set(Singer_Slide* p_surface, int index, char* song_name, char* singer_name, char* number,
                        char language, int color_index, bool flagcount) {
    if (p_surface == nullptr) return;
    const int cell = index % 10;
    const Rect origin = cell_origin(cell);
    const int dx = origin.x, dy = origin.y;
    const uint32_t* colours = kTileColours[color_index >= 0 && color_index < 8 ? color_index : 0];
    uint32_t word = colours[0], edge = colours[1];
    Rect name_r = song.song_s, singer_r = song.singer_s;
    if (cloud_page()) {
        word = 0xFFFFFFFF;
        edge = 0;
        name_r = cloud_down.song_s;
        singer_r = cloud_down.singer_s;
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_Favor_Proc) {
        clear(p_surface, Rect{dx, dy, song.sl_b[0].w, song.sl_b[0].h});
    } else {
        tile_buttons(p_surface, cell, flagcount ? 1 : 3, get_song_bg_index(language),
                     number != nullptr && song_delete_listed(number));
        if (!flagcount) name_r = name_clear_of_mark(p_surface, name_r, dx, dy);
        language_caption(p_surface, cell, language, song_name != nullptr || singer_name != nullptr);
    }
    if (song_name == nullptr && singer_name == nullptr) return;
    const char* name = song_name != nullptr ? song_name : "";
    const char* who = singer_name != nullptr ? singer_name : "";
    char joined[kStripW / kGlyphW + 1];
    snprintf(joined, sizeof joined, "%s%s", name, who);
    const int wn = kGlyphW * (int)strnlen(name, sizeof joined - 1);
    const int ws = kGlyphW * (int)strlen(joined) - wn;
    NEXUS_SurfaceHandle* strip = &g_songname_surface.surface;
    vga_3th_surface_fill(strip, Rect{0, 0, kStripW, kStripH}, 0);
    if (*strip != nullptr) {
        auto* pixels = static_cast<uint32_t*>(g_songname_surface.mem.buffer);
        if (language == '6')
            show_str32v_korea_string(word, edge, joined, pixels, nullptr, kStripW);
        else
            show_str32v_string(word, edge, joined, pixels, nullptr, kStripW);
        NEXUS_Surface_Flush(*strip);
    }
    // An empty name clears its rectangle too: the cell would otherwise keep the name of the
    // song it showed before.
    text_part(p_surface, 0, wn, moved(name_r, dx, dy));
    text_part(p_surface, wn, ws, moved(singer_r, dx, dy));
}

void composite_song_list(NEXUS_SurfaceHandle dst_surface, NEXUS_SurfaceHandle src_surface, int* language, bool* bhili) {
    const bool cloud = cloud_page();
    for (int i = 0; i < song.total && i < 9; i++) {
        const int w = song.sl_c[i].w, h = song.sl_c[i].h;
        const int hl = bhili[i] ? 1 : 0, cls = get_song_bg_index(language[i]);
        NEXUS_SurfaceHandle* back = &song.base_surface[hl][cls];
        Rect under{0, 0, w, h};
        if (cloud && language[i] == 0) {
            back = &cloud_down.nosong_sur;
            under = Rect{0, 0, cloud_down.nosong.w, cloud_down.nosong.h};
        } else if (cloud) {
            back = &cloud_down.langtype_sur[hl][cls];
            under = Rect{0, 0, cloud_down.langtype[hl][cls].w, cloud_down.langtype[hl][cls].h};
        }
        const int x = song.sl_c[i].x - song.sl_c[0].x, y = song.sl_c[i].y - song.sl_c[0].y;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src_surface, w * (i % 3), h * (i / 3), w, h, back, under.x, under.y,
                         under.w, under.h, &dst_surface, x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
}

void VGA_3th_draw_songlist_preview(NEXUS_SurfaceHandle dst_surface, int language, bool bhili, int index) {
    if (cloud_page() || index < 0 || index > 8) return;
    const Rect& p = song.priev_s;
    const int x = song.sl_c[index].x - song.sl_c[0].x + p.x, y = song.sl_c[index].y - song.sl_c[0].y + p.y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &song.priev_sur[bhili ? 1 : 0][get_song_bg_index(language)], 0, 0, p.w,
                     p.h, &dst_surface, x, y, p.w, p.h, &dst_surface, x, y, p.w, p.h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

void Slide_buf_update(Singer_Slide* p_target, Singer_Slide* p_source, int xmode) {
    if (xmode != 2 || p_target == nullptr || p_source == nullptr) return;
    const Rect* d = collection.favor_d;
    for (int i = 0; i < 6; i++) {
        const int w = song.sl_c[i].w, h = song.sl_c[i].h;
        const Rect& t = d[9 + i];
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &p_source->surface, w * (i % 3), h * (i / 3), w, h,
                         &collection.favor_buf[0].surface, t.x - d[0].x, t.y - d[0].y, t.w, t.h, &p_target->surface,
                         t.x - d[9].x, t.y - d[9].y, t.w, t.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCopyDest);
    }
}
