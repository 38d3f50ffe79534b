// The breadcrumb title of the 3-D pages: short texts drawn left to right at 24 pixels high
// from the 32-pixel text surface.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int TIP_Y = 76;
constexpr uint32_t WHITE = 0xFFFFFFFF, BLUE_EDGE = 0xFF0000FF;

// The UI-language column of a row; "" for a row the table does not have.
template <size_t N>
const char* text_of(const char* const (&table)[N][3], int row) {
    if (row < 0 || row >= (int)N) return "";
    // A language index outside the three columns falls back to column 0.
    int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    return table[row][column];
}
// A menu row without its first two characters (the "1." of the TV menus).
const char* menu_tail(const char* const* table, int rows, int row) {
    // Rows shorter than two bytes give "", because skipping two would step past the terminator.
    // The caller passes rows by hand, so it must not exceed the table's real size.
    if (row < 0 || row >= rows || table[row] == nullptr || strlen(table[row]) < 2) return "";
    return table[row] + 2;
}

// Draws one text at x of the title row y into the back buffer (and into the saved screen when
// also_saved); returns its drawn width. Texts longer than 63 bytes are cut.
int title_text(int x, int y, uint32_t edge, bool also_saved, int cap, const char* format, ...) {
    char text[64];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    // Returns the width even when nothing could be rendered, so later parts of a title keep their
    // positions without a text surface.
    const int p = str_to_buf(32, text, WHITE, edge, '1');
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    const int dw = std::min(p * 24 / 32, cap);
    if (surface == nullptr || dw <= 0) return dw > 0 ? dw : 0;
    // The source is cut to match a capped width, so the letters keep their shape: p 480 would be
    // drawn 360 wide, and a cap of 260 reads only 346 source pixels.
    const int sw = dw == p * 24 / 32 ? p : dw * 32 / 24;
    for (NEXUS_SurfaceHandle* out : {&g_surface_tbuf, also_saved ? &g_tmp_tbuf.surface[0] : nullptr})
        if (out != nullptr)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, sw, 32, out, x, y, dw, 24, out, x, y, dw, 24,
                             NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    return dw;
}
// The short form for the usual title row. Its cap never takes effect, as 63 bytes are at most 756
// pixels wide when drawn.
int title_text(int x, const char* format, const char* a) {
    return title_text(x, TIP_Y, BLUE_EDGE, false, 1 << 20, format, a);
}

// Copies from the same coordinates of a saved screen. Titles are blended, so without this an older
// one would show through the new.
void clear_from(NEXUS_SurfaceHandle* from, int x, int y, int w, int h) {
    vga_copy(from, x, y, &g_surface_tbuf, x, y, w, h);
}

// The Latin-script UI draws two texts with the Latin renderer.
void latin_texts(const char* first, const char* second, uint32_t edge) {
    // Both texts go through the one canvas in turn, each blended to the screen before the next
    // pass wipes it.
    const TextCanvas c = vga_3th_text_canvas();
    NEXUS_SurfaceHandle* surface = c.handle;
    if (surface == nullptr) return;
    int x = 26, previous = 0;
    for (int i = 0; i < 2; i++) {
        char text[64];
        snprintf(text, sizeof text, i == 0 ? "%s" : ">%s", i == 0 ? first : second);
        // The whole text surface, so no row of an earlier text stays below the new one.
        memset(c.pixels, 0, c.bytes);
        const int len = Foreign_str_to_buf(0, WHITE, edge, text, 0, *surface);
        // This test only chooses the log message; the text is drawn in either case.
        if (len > song.sl_b[0].w)
            DPRINTF(2, "ERROR !!! len = %d, song.sl_b[0].w = %d", len, song.sl_b[0].w);
        else
            DPRINTF(1, "%s: %d %d %d %d, len = %d, song.sl_b[0].w = %d", text, x, TIP_Y, previous, 24, len,
                    song.sl_b[0].w);
        // A text can be wider than the surface, and the blit must not read beyond its right edge.
        // The second text then starts after the part that was drawn.
        const int sw = std::min(len, c.width);
        if (sw > 0)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, sw, 32, &g_surface_tbuf, x, TIP_Y, sw * 24 / 32,
                             24, &g_surface_tbuf, x, TIP_Y, sw * 24 / 32, 24, NEXUS_BlitColorOp_eUseSourceAlpha,
                             NEXUS_BlitAlphaOp_eCombine);
        previous = sw * 24 / 32;
        x += previous;
    }
}

// Language is compared as a character code, so codes above '3' count as well.
bool latin_ui() { return g_SetupData.Language >= '3'; }

void fan_lists() {
    // The escape target tells how the user reached the page, and so whether the title has a
    // leading level.
    const bool from_fan = wuqu_esc_func == VGA_3th_Init_Fancy;
    int x = 26;
    const int first = title_text(x, "%s", text_of(facier_string, 3));
    if (VEXO_CUR_PROC_MOUSE == VGA_3th_WUQU_Proc) {
        // Coming from the fan page, the first text stays and clearing starts behind it. Otherwise
        // x stays at 26 and the copy wipes the start of the text just drawn, which the new one
        // replaces.
        if (from_fan) x += first;
        clear_from(&g_tmp_tbuf.surface[0], x, TIP_Y, 220, 24);
        char text[64];
        // Both formats take the same two texts; only the leading ">" differs, joining them to the
        // first level.
        snprintf(text, sizeof text, from_fan ? ">%s>%s" : "%s>%s", text_of(facier_string, 0),
                 text_of(dace_string, wuqu_cur_index));
        // The cap equals the width shown below, so no part of the text is drawn outside the
        // updated area.
        title_text(x, TIP_Y, BLUE_EDGE, false, 260, "%s", text);
        update_disp(x, TIP_Y, 260, 24);
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_Movie_Proc) {
        title_text(x + first, ">%s", text_of(facier_string, 1));
    } else if (VEXO_CUR_PROC_MOUSE == VGA_3th_XiQu_Proc) {
        title_text(x + first, ">%s", text_of(facier_string, 2));
    }
}
}  // namespace

Rect vga_3th_tip_rect(int w, int chart_y) {
    constexpr int kSearchKeysX = 700, kGap = 10;
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Favor) return Rect{100, 70, w, 24};
    if (VEXO_CUR_INIT_PROC == VGA_3th_Init_Top) return Rect{65, chart_y, w, 24};
    // A tip 300 wide starts at 390 and ends 10 pixels short of the keys. One wider than 664 is
    // held at the left margin of 26 and runs further right.
    return Rect{std::max(26, kSearchKeysX - kGap - w), TIP_Y, w, 24};
}

// Modes that do not call update_disp change only the back buffer, which must be shown afterwards.
// In multi-part titles x grows by each returned width, so the parts must be drawn in order.
void VGA_3th_show_tip(int mode) {
    // The rows are not in mode order: mode 15 takes row 17, mode 19 row 16 and mode 20 row 15.
    static constexpr int SPECIAL_ROWS[] = {17, 12, 13, 14, 16, 15};  // modes 15 to 20
    int x = 26;
    switch (mode) {
    case 0:
        clear_from(&g_tmp_tbuf.surface[0], 26, TIP_Y, 256, 24);
        if (latin_ui()) {
            latin_texts(text_of(song_name, 10), text_of(song_name, song.opt_select), BLUE_EDGE);
        } else {
            char text[64];
            snprintf(text, sizeof text, "%s>%s", text_of(song_name, 10), text_of(song_name, song.opt_select));
            title_text(x, "%s", text);
        }
        update_disp(60, TIP_Y, 500, 24);
        break;
    case 1: {
        clear_from(&g_tmp_tbuf.surface[0], 26, TIP_Y, 320, 24);
        const char* category = menu_tail(SingerMenu, 10, singer.opt_select);
        if (latin_ui()) {
            latin_texts(text_of(singers_string, 0), category, BLUE_EDGE);
        } else {
            // Selection 6 takes its name from singers_string instead of the menu, but only on this
            // branch; the Latin one keeps the menu text.
            if (singer.opt_select == 6) category = text_of(singers_string, 1);
            x += title_text(x, "%s", text_of(singers_string, 0));
            x += title_text(x, ">%s", category);
            // The singer's name is a third level, added only while that singer's songs are listed.
            if (VEXO_CUR_PROC_MOUSE == VGA_3th_Singer_Song_Proc) title_text(x, ">%s", g_VGA_NSinger);
        }
        update_disp(60, TIP_Y, 320, 24);
        break;
    }
    case 2:
        // The heading also goes into the saved screen, so restoring from there keeps it. The
        // category after it goes only into the back buffer and disappears with such a restore.
        x += title_text(x, TIP_Y, BLUE_EDGE, true, 1 << 20, "%s", text_of(tese_string, 20));
        if (VEXO_CUR_PROC_MOUSE == VGA_3th_TeseSong_Proc && g_VGA_Current_Special_index >= 0)
            title_text(x, ">%s", text_of(tese_string, g_VGA_Current_Special_index));
        break;
    case 3: title_text(x, "%s", text_of(facier_string, 4)); break;
    case 4: fan_lists(); break;
    case 5:
        // This page has its title at (16, 56) and restores from surface[2], unlike the other modes
        // that clear first, which use surface[0].
        clear_from(&g_tmp_tbuf.surface[2], 16, 56, 352, 24);
        x = 16;
        x += title_text(x, 56, BLUE_EDGE, false, 1 << 20, "%s", menu_tail(MainMenu1, 19, 8));
        title_text(x, 56, BLUE_EDGE, false, 1 << 20, ">%s", menu_tail(TOP_3th, 12, top_song.cur_top_index));
        break;
    case 6:
        x += title_text(x, "%s", text_of(VGA_3th_other_string, 12));
        title_text(x, "%s", g_VGA_NSinger);
        update_disp(60, TIP_Y, 320, 24);
        break;
    // Modes 7 to 11 map to rows 5 to 9.
    case 7: case 8: case 9: case 10: case 11: title_text(x, "%s", text_of(facier_string, mode - 2)); break;
    case 12:
        if (wuqu_esc_func == VGA_3th_Init_Fancy) {
            x += title_text(x, "%s", text_of(facier_string, 3));
            title_text(x, ">%s", text_of(facier_string, 0));
        } else {
            title_text(x, "%s", text_of(facier_string, 0));
        }
        break;
    case 14:
        clear_from(&g_tmp_tbuf.surface[0], 26, TIP_Y, 200, 24);
        if (latin_ui()) {
            latin_texts(text_of(facier_string, 11), text_of(cloud_song_name, cloud_down.opt_select), 0);
        } else {
            char text[64];
            snprintf(text, sizeof text, "%s>%s", text_of(facier_string, 11),
                     text_of(cloud_song_name, cloud_down.opt_select));
            // The edge colour is 0 here, alpha included, in place of the blue edge; the Latin
            // branch passes the same.
            title_text(x, TIP_Y, 0, false, 1 << 20, "%s", text);
        }
        update_disp(60, TIP_Y, 500, 24);
        break;
    case 15: case 16: case 17: case 18: case 19: case 20:
        title_text(x, "%s", text_of(facier_string, SPECIAL_ROWS[mode - 15]));
        break;
    default: break;  // 13 and unknown kinds have no title
    }
}
