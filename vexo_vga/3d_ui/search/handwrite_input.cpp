// The handwriting input of the 3-D skin, as far as the blessing page uses it: the text it edits
// and its candidate boxes. The search panel's own pad is not built yet (those paths only log).
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/unbuilt.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/3d_ui/shell/adv_text.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr size_t TEXT_MAX = sizeof g_HWMsg_Input - 1;  // 40 bytes
constexpr int LINE_X = 75, LINE_Y = 112, LINE_W = 455, BOX = 32;

int candidate_page;  // 0 the first five candidates, 1 the second (main thread)

bool blessing_page() { return VEXO_CUR_PROC_MOUSE == VGA_3th_CHANGJING_HW_proc; }

// Candidate i as GBK text; full-width letters and digits become ASCII.
void candidate_text(int i, char out[3]) {
    const auto* b = reinterpret_cast<const unsigned char*>(&g_wResult[i]);
    if (b[0] == 0xA3 && b[1] >= 0xA1 && b[1] <= 0xFE) {
        out[0] = (char)(b[1] - 0x80);
        out[1] = '\0';
    } else {
        out[0] = (char)b[0];
        out[1] = (char)b[1];
        out[2] = '\0';
    }
}

// The page picture's own pixels under a rectangle of the page (page coordinates) into the back
// buffer, then the shared text surface's first w pixels over them.
void patch_and_text(int px, int py, int pw, int w) {
    const int x = hw_msg_pos[0][0] + px, y = hw_msg_pos[0][1] + py;
    if (hand_write_surface.surface != nullptr)
        vga_copy(&hand_write_surface.surface, px, py, &g_surface_tbuf, x, y, pw, BOX);
    adv_blend_text(&g_surface_tbuf, x, y, w < pw ? w : pw, false);
    update_disp(x, y, pw, BOX);
}

void redraw_text() {
    char text[sizeof g_HWMsg_Input];
    snprintf(text, sizeof text, "%s", g_HWMsg_Input);
    patch_and_text(LINE_X, LINE_Y, LINE_W, str_to_buf(32, text, 0xFFFFFFFF, 0xFF0000FF, '1'));
}

void append(const char* piece) {
    const size_t len = strlen(g_HWMsg_Input), add = strlen(piece);
    if (add == 0 || len + add > TEXT_MAX) return;  // the text never grows past its 40 bytes
    memcpy(g_HWMsg_Input + len, piece, add + 1);
}

void delete_last() {
    size_t at = 0, last = 0;
    const size_t len = strlen(g_HWMsg_Input);
    while (at < len) {
        last = at;
        at += (unsigned char)g_HWMsg_Input[at] >= 0x81 && at + 1 < len ? 2 : 1;
    }
    g_HWMsg_Input[last] = '\0';
}
}  // namespace

void VGA_3th_Check_HandWrite_Time(void) { UNBUILT(); }

void VGA_3th_Search_shouxie_input(int xmode) {
    if (g_handwrite_words_count == 0) return;
    if (!blessing_page()) {
        UNBUILT();
        return;
    }
    char piece[3] = "";
    if (xmode == 0 && g_HWMsg_Input[0] != '\0') {
        append(" ");
    } else if (xmode == 1) {
        delete_last();
    } else if (xmode == 2) {
        g_HWMsg_Input[0] = '\0';
    } else if (xmode == 3) {
        candidate_text(0, piece);
        append(piece);
    } else if (xmode >= 5 && xmode <= 9) {
        const int i = candidate_page * 5 + xmode - 5;
        if (i >= g_handwrite_words_count || i >= 10) return;
        candidate_text(i, piece);
        append(piece);
    }
    redraw_text();
}

void VGA_3th_Search_shouxie_disp(int xmode) {
    if (!blessing_page()) {
        UNBUILT();
        return;
    }
    if (xmode == 1 || xmode == 2) candidate_page = candidate_page == 0 && g_handwrite_words_count > 5 ? 1 : 0;
    for (int k = 0; k < 5; k++) {
        const int i = candidate_page * 5 + k;
        char glyph[3] = "";
        if (i < g_handwrite_words_count && i < 10) candidate_text(i, glyph);
        const int w = glyph[0] != '\0' ? str_to_buf(32, glyph, 0xFFFFFFFF, 0xFF0000FF, '1') : 0;
        patch_and_text(hw_msg_word_pos_x[k], hw_msg_word_pos_y, BOX, w);
    }
}
