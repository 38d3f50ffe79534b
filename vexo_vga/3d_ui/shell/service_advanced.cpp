// The advanced service page in the panel's place: an exit-route icon without action, the touch
// calibration with its prompt, and the notes picture over the whole screen. Its icons act at
// the press; every way out closes the whole panel.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int EV_DOWN = 9, EV_UP = 8, EV_RIGHT = 10;
constexpr int PANEL_W = 695, PANEL_H = 324, PROMPT_H = 48;
constexpr int SCREEN_W = 1280, SCREEN_H = 720;
constexpr Rect NOTES_CLOSE = {1180, 0, 100, 100};

// Indexed by row - 10, so the order has to follow rows 10..13 of g_fuwu_d; row 13 is the close
// box.
void (*const kAction[4])(void) = {VGA_3th_FUWU_adv_exitroute, VGA_3th_FUWU_adv_touch_, VGA_3th_FUWU_adv_tip,
                                  VGA_3th_FUWU_adv_back};

// Rows 10..12 drawn with their pressed picture (main thread, kept between passes).
char icon_state[14];

int advance_zoom_sleep(int) { return 10; }

// The calibration prompt under row: 24 pixels a byte of its text, 48 high.
Rect prompt_rect(int row) {
    // The width counts bytes, not characters, and the strip is centred under the icon. A 12-byte
    // text under row 12 (x 756, w 169) gives w 288, x 756 + 84 - 144 = 696 and y 225 + 225 + 10 =
    // 460.
    const int w = 24 * (int)strlen(TouchScreen_Adjust[0]);
    const Rect& r = g_fuwu_d[row];
    return Rect{r.x + r.w / 2 - w / 2, r.y + r.h + 10, w, PROMPT_H};
}

void publish(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

// Icon rectangles are screen coordinates while the base picture starts at the panel's corner, so
// row 10 at 342, 225 reads from 50, 65. The base goes down first and wipes the old look; without a
// picture only the base remains.
void draw_icon(int row, const Surface& picture) {
    const Rect& d = g_fuwu_d[row];
    const Rect& p = g_fuwu_base_rect;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_fuwu_base.surface, d.x - p.x, d.y - p.y, d.w, d.h, &g_surface_tbuf,
                     d.x, d.y, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopySource);
    if (picture.surface != nullptr) {
        NEXUS_SurfaceHandle s = picture.surface;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &s, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, d.y, d.w, d.h,
                         &g_surface_tbuf, d.x, d.y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCopyDest);
    }
    publish(d);
}

// icon_state lets a picture go out only when its look changes, so repeated passes draw nothing. A
// row's pressed picture lies 14 buffers further on (row 10: buffer 24). With under at -1 or 13 all
// three icons return to the normal look.
void pressed_look(int under) {
    for (int row = 10; row <= 12; row++) {
        if (row == under && icon_state[row] != 1) {
            icon_state[row] = 1;
            draw_icon(row, g_fuwu_buf[row + 14]);
        } else if (row != under && icon_state[row] != 0) {
            icon_state[row] = 0;
            draw_icon(row, g_fuwu_buf[row]);
        }
    }
}

// The notes picture is closed by a touch in the top right corner or by any mouse press.
void notes_input(int e) {
    const bool touch_close = g_tpflag == 1 && e == EV_DOWN && pointer_in(NOTES_CLOSE);
    const bool mouse_close = g_tpflag == 2 && (e == EV_DOWN || g_msflag == EV_RIGHT);
    if (touch_close || mouse_close) {
        g_fuwu_adv_disp = 0;
        vga_lend_screen(false);
        // show_notes wrote into the visible surface only and g_surface_tbuf still holds the page,
        // so publishing the whole screen brings the page back without drawing it again.
        update_disp(0, 0, SCREEN_W, SCREEN_H);
    }
    g_tpflag = 0;
}

// Counterpart of VGA_3th_FUWU_adv_touch_: the strip saved there at 0, 0 of the base picture goes
// back to its place. Both must use the same row for prompt_rect.
void remove_prompt() {
    g_WaitForTouchScreenData_flag = 0;
    g_WaitForTouchScreenData = 0;
    const Rect r = prompt_rect(12);
    vga_copy(&g_fuwu_base.surface, 0, 0, &g_surface_tbuf, r.x, r.y, r.w, r.h);
    publish(r);
}

// A calibration that another page started is dropped with its prompt under row 11; the part of
// that strip below the base picture is left as it is.
void cancel_foreign_calibration() {
    g_WaitForTouchScreenData = 0;
    Rect r = prompt_rect(11);
    const Rect& p = g_fuwu_base_rect;
    // The strip starts at y 460 and the base picture ends at 160 + 324 = 484, so 24 of the 48 rows
    // are restored.
    r.h = std::min(r.h, p.y + PANEL_H - r.y);
    if (r.h <= 0) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_fuwu_base.surface, r.x - p.x, r.y - p.y, r.w, r.h, &g_surface_tbuf,
                     r.x, r.y, r.w, r.h, &g_surface_tbuf, r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopySource);
    publish(r);
}

// Rows of the notes picture straight into the visible surface, never past its memory.
bool show_notes() {
    char path[64];
    snprintf(path, sizeof path, "%s/tip.pcx", "/mnt/vod_tolm/vexo");
    DPRINTF(1, "%s", path);
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) return false;
    NEXUS_SurfaceMemory mem{};
    if (g_surface_VGA != nullptr && NEXUS_Surface_GetMemory(g_surface_VGA, &mem) == NEXUS_SUCCESS && mem.pitch > 0) {
        auto* rows = static_cast<unsigned char*>(g_VGA_surface_addr != nullptr ? g_VGA_surface_addr : mem.buffer);
        // The file is read as bare rows of 1280 x 4 = 5120 bytes from its first byte. With a
        // narrower pitch only the start of each row is taken and the fseek below skips the rest,
        // which keeps the next row aligned.
        const size_t row_bytes = std::min<size_t>(SCREEN_W * 4, mem.pitch);
        const size_t count = std::min<size_t>(SCREEN_H, mem.bufferSize / mem.pitch);
        for (size_t y = 0; y < count; y++) {
            if (fread(rows + y * mem.pitch, 1, row_bytes, fp) != row_bytes) break;
            if (row_bytes < SCREEN_W * 4) fseek(fp, (long)(SCREEN_W * 4 - row_bytes), SEEK_CUR);
        }
    }
    fclose(fp);
    NEXUS_Surface_Flush(g_surface_VGA);
    return true;
}
}  // namespace

// Only the drawing and the mouse handler change here; the escape handler set when the panel opened
// stays, so leaving goes through VGA_3th_FUWU_esc. The pictures of rows 10..12 were already read
// at that opening.
void VGA_3th_FUWU_advance(void) {
    const Rect b = POPUP_BAND;
    popup_band_over_background();
    update_disp(b.x, b.y, b.w, b.h);
    char path[128];
    fuwu_pack_path(path, sizeof path, "fuwu_gaoji.pcx", true);
    DPRINTF(1, "%s", path);
    IconPack pack(path);
    if (!pack.ok()) {
        pack_log_missing(path, true);
        return;
    }
    Surface page{};
    pack.picture(&page, PANEL_W, PANEL_H);
    const Rect& p = g_fuwu_base_rect;
    if (page.surface != nullptr) popup_blend(&page.surface, 0, 0, &g_surface_tbuf, p.x, p.y, p.w, p.h);
    pack_free(&page);
    // The icons are drawn in their normal look: a pressed look left from an earlier opening
    // would otherwise never be drawn again.
    for (int row = 10; row <= 12; row++) {
        fuwu_picture(g_fuwu_buf[row], g_fuwu_d[row].w, g_fuwu_d[row].h, g_fuwu_d[row]);
        icon_state[row] = 0;
    }
    fuwu_zoom(g_fuwu_d[1], p, advance_zoom_sleep);
    VEXO_CUR_PROC_MOUSE = VGA_3th_FUWU_advance_proc;
}

void VGA_3th_FUWU_advance_proc(void) {
    const int e = g_msflag & 0xF;
    if (g_fuwu_adv_disp == 1) {
        notes_input(e);
        return;
    }
    if (g_WaitForTouchScreenData_flag == 2) remove_prompt();
    int under = -1;
    if (e == EV_DOWN) {
        // press_flag stays set until a release, so a held press acts once, whether it hits an icon
        // or closes the panel from outside.
        if (!valid_range(g_fuwu_base_rect)) {
            if (press_flag) return;
            press_flag = true;
            VGA_3th_FUWU_adv_back();
            return;
        }
        for (int row = 10; row <= 13; row++) {
            if (!valid_range(g_fuwu_d[row])) continue;
            under = row;
            if (!press_flag) {
                press_flag = true;
                kAction[row - 10]();
            }
            break;
        }
    } else if (e == EV_UP) {
        press_flag = false;
        for (int row = 10; row <= 12; row++)
            if (valid_range(g_fuwu_d[row])) {
                under = row;
                break;
            }
    }
    // VGA_3th_FUWU_adv_back and an opened notes picture both leave g_msflag at 0, which stops the
    // drawing here: after the first the icon pictures are freed, after the second an icon would be
    // published over the notes.
    if (g_msflag != 0) pressed_look(under);
}

void VGA_3th_FUWU_adv_exitroute(void) {}

void VGA_3th_FUWU_adv_touch_(void) {
    DPRINTF(1, "%d", g_WaitForTouchScreenData);
    g_WaitForTouchScreenData = 1;
    g_WaitForTouchScreenData_flag = 1;
    char text[64];
    snprintf(text, sizeof text, "%s", TouchScreen_Adjust[0]);
    const int tw = str_to_buf(32, text, 0xFFFFFF00, 0xFF0000FF, '1');
    const Rect r = prompt_rect(12);
    // The strip is saved in the top 48 rows of the base picture. Icons 10..12 are restored from
    // row 65 down (225 - 160), so the borrowed rows do not show under them.
    vga_copy(&g_surface_tbuf, r.x, r.y, &g_fuwu_base.surface, 0, 0, r.w, r.h);
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    if (surface != nullptr && tw > 0)
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, surface, 0, 0, tw, 32, &g_surface_tbuf, r.x, r.y, tw * 48 / 32,
                         PROMPT_H, &g_surface_tbuf, r.x, r.y, tw * 48 / 32, PROMPT_H,
                         NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    publish(r);
}

void VGA_3th_FUWU_adv_tip(void) {
    if (g_WaitForTouchScreenData_flag == 0 && g_WaitForTouchScreenData == 1) cancel_foreign_calibration();
    // The screen is lent before the visible surface is written and given back at once when the
    // file does not open; otherwise notes_input does it on closing.
    vga_lend_screen(true);
    if (!show_notes()) {
        vga_lend_screen(false);
        return;
    }
    // The press that opened the notes is dropped: a mouse press still in g_msflag would meet the
    // closing condition of notes_input on the next pass.
    g_tpflag = 0;
    g_msflag = 0;
    g_fuwu_adv_disp = 1;
}
