// The one-line text field and the page label of the list pages: text rendered over a saved
// background, put into the back buffer and published. Main thread.
#include <cstring>

#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

// Draws one-line text fields and a page label with its scroll thumb into the back buffer
// g_surface_tbuf. The first draw of a field or label copies the pixels beneath it to a saved
// surface, and later draws are composed over that copy, so a new text replaces the old one instead
// of piling up on it. A flag here set back to 0 makes the next draw take a new copy, which is
// needed whenever the position or the picture beneath changes. vga_word_to_surface stands apart:
// it saves no background and does not call update_disp.
int g_save_background_flag1, g_save_background_flag2, g_save_background_flag3, g_save_background_flag4;
int g_show_page_save_background_flag;
int g_show_bar_page_all, g_show_bar_page_each;

namespace {
constexpr int FIELD_W = 324, FIELD_H = 32, LABEL_W = 132, LABEL_H = 24, THUMB_W = 30, THUMB_H = 70;

void blit(NEXUS_SurfaceHandle* from, int fx, int fy, int w, int h, NEXUS_SurfaceHandle* to, int tx, int ty) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, nullptr, 0, 0, 0, 0, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// from over the same-sized block of under (at ux, uy), into to at (tx, ty).
void blend(NEXUS_SurfaceHandle* from, int fx, int fy, int w, int h, NEXUS_SurfaceHandle* under, int ux, int uy,
           NEXUS_SurfaceHandle* to, int tx, int ty, NEXUS_BlitAlphaOp alpha) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, under, ux, uy, w, h, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, alpha);
}

int* slot_flag(int back_flag) {
    static int* const flags[] = {&g_save_background_flag1, &g_save_background_flag2, &g_save_background_flag3,
                                 &g_save_background_flag4};
    return back_flag >= 1 && back_flag <= 4 ? flags[back_flag - 1] : nullptr;
}

int page_bar_width() { return g_page_bar_range[2] - g_page_bar_range[0]; }
int page_bar_height() { return g_page_bar_range[3] - g_page_bar_range[1]; }
}  // namespace

int vga_page_thumb_top(int pages, int index, int bar_height) {
    // A list of one page fills the whole track: its thumb stands at the top, where a list
    // starts, not halfway down as if there were more above it.
    if (pages <= 1) return 0;
    // The thumb's top can travel only this far, or its lower end would leave the bar.
    const long long track = bar_height - THUMB_H;
    // Scaled by 10000 to keep the fraction of a page's share. With a bar of 470 and 3 pages the
    // track is 400 and the share 1333333: index 0 gives 133 - 66 = 67 and index 2 gives 399 - 66 =
    // 333, the middle of each page's share.
    const long long share = track * 10000 / pages;
    return (int)((index + 1) * share / 10000 - share / 20000);
}

void Vexo_show32font_strings(int x, int y, const char* strings, int back_flag, int language) {
    int* flag = slot_flag(back_flag);
    if (!flag) return;  // slots 1 to 4 only: there is no saved background for any other
    NEXUS_SurfaceHandle* saved = &g_show_strings.surface[back_flag];
    if (*flag == 0) {
        *flag = 1;
        // Must come before the text is drawn, or the copy would hold the text and every later draw
        // would show it.
        blit(&g_surface_tbuf, x, y, FIELD_W, FIELD_H, saved, 0, 0);
    }
    // At 16 pixels a byte the field has room for 20 bytes, 320 of its 324 pixels. A null text
    // counts as empty, and the field then shows only its background.
    const int bytes = strings ? vga_text_fit(strings, FIELD_W / 16) : 0;
    const int w = 16 * bytes;
    if (w > 0) {
        char text[FIELD_W / 16 + 1] = {};
        memcpy(text, strings, (size_t)bytes);
        auto* work = static_cast<uint32_t*>(g_show_strings.mem[0].buffer);
        auto* under = static_cast<const uint32_t*>(g_show_strings.mem[back_flag].buffer);
        if (language == 1) show_str32v_korea_string(0xFFFFFF00, 0xFF0000FF, text, work, under, FIELD_W);
        else show_str32v_string(0xFFFFFF00, 0xFF0000FF, text, work, under, FIELD_W);
        // The text was written through the memory pointer, so it has to be flushed before the
        // blitter reads the surface.
        NEXUS_Surface_Flush(g_show_strings.surface[0]);
        blend(&g_show_strings.surface[0], 0, 0, w, FIELD_H, saved, 0, 0, &g_surface_tbuf, x, y,
              NEXUS_BlitAlphaOp_eCombine);
    }
    // Restores the field to the right of the text, so a shorter text leaves no tail of a longer
    // one: 5 bytes cover 80 pixels and the other 244 come from the saved copy.
    if (w != FIELD_W) blit(saved, w, 0, FIELD_W - w, FIELD_H, &g_surface_tbuf, x + w, y);
    // Drawn after the restore, which would wipe it out. Even after 20 bytes it lands at x + 323,
    // the last column of the field.
    if (back_flag == 1 && w > 0) blit(&g_show_strings.surface[7], 0, 0, 1, 8, &g_surface_tbuf, x + w + 3, y + 20);
    update_disp(x, y, FIELD_W, FIELD_H);
}

void Vexo_show24font_page(int x, int y, int, const char* strings) {
    const int left = g_page_bar_range[0], top = g_page_bar_range[1];
    if (g_show_page_save_background_flag == 0) {
        g_show_page_save_background_flag = 1;
        blit(&g_surface_tbuf, x, y, LABEL_W, LABEL_H, &g_show_page.surface[1], 0, 0);
    }
    if (save_bar_rang_flag == 0) {
        save_bar_rang_flag = 1;
        blit(&g_surface_tbuf, left, top, page_bar_width(), page_bar_height(), &g_page_range.surface, 0, 0);
    }
    show_str24v_page(0, 0, 0xFFFFFFFF, 0xFFFFFFFF, strings, static_cast<uint32_t*>(g_show_page.mem[0].buffer));
    NEXUS_Surface_Flush(g_show_page.surface[0]);
    // Putting back the whole bar removes the old thumb before a new one is drawn.
    blit(&g_page_range.surface, 0, 0, page_bar_width(), page_bar_height(), &g_surface_tbuf, left, top);
    // Here 11 bytes of 12 pixels fill the 132 exactly, so the rest can have no width; the checks
    // against LABEL_W skip it then.
    const int w = 12 * (strings ? vga_text_fit(strings, LABEL_W / 12) : 0);
    if (w > 0) blit(&g_show_page.surface[0], 0, 0, w, LABEL_H, &g_surface_tbuf, x, y);
    if (w != LABEL_W) blit(&g_show_page.surface[1], w, 0, LABEL_W - w, LABEL_H, &g_surface_tbuf, x + w, y);
    // With no pages or an empty label the bar stays bare.
    if (g_show_bar_page_all != 0 && w > 0) {
        const int p = vga_page_thumb_top(g_show_bar_page_all, g_show_bar_page_each, page_bar_height());
        blend(&g_page_bar.surface, 0, 0, THUMB_W, THUMB_H, &g_page_range.surface, 16, p, &g_surface_tbuf, left + 16,
              top + p, NEXUS_BlitAlphaOp_eCopyDest);
    }
    if (w > 0) update_disp(x, y, w, LABEL_H);
    if (w != LABEL_W) update_disp(x + w, y, LABEL_W - w, LABEL_H);
    update_disp(left, top, page_bar_width(), page_bar_height());
}

void vga_word_to_surface(char* string, uint32_t color, Rect rects, int word_size, int mode) {
    NEXUS_SurfaceHandle* text = vga_3th_song_text_surface();
    if (!string || !text || !*text) return;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(*text, &cs);
    // Cuts the caller's own string, so it must be writable: a surface 640 wide leaves room for 40
    // cells of 16.
    string[vga_text_fit(string, cs.width / 16)] = '\0';
    const int w = str_to_buf(32, string, color, 0, '1');
    if (w <= 0) return;
    // Keeps the proportions of the 32-pixel rendering: 160 wide at word_size 24 becomes 120.
    const int scaled = w * word_size / 32;
    // Bit 1 of mode centres across, bit 2 down. In a rectangle at x 100, 200 wide, a text of 120
    // starts at 100 + 100 - 60 = 140.
    const int x = (mode & 1) ? rects.x + rects.w / 2 - scaled / 2 : rects.x;
    const int y = (mode & 2) ? rects.y + rects.h / 2 - word_size / 2 : rects.y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, text, 0, 0, w, 32, &g_surface_tbuf, x, y, scaled, word_size,
                     &g_surface_tbuf, x, y, scaled, word_size, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}
