// The singer page's controls: the category panel, the letter bar with its pop-ups, the input box
// with its backspace and clear buttons, and the tiles that light up and open a singer. Each
// handler takes the pass's event (g_msflag) and pointer. Main thread only.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "gl/render_mode.h"
#include "gl/render_requests.h"
#include "vexo_vga/3d_ui/browse/singer_page.h"
#include "vexo_vga/3d_ui/browse/song_list_page.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_text.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Compared only with the low four bits of g_msflag, so whatever sits in the higher bits does not
// disturb the match.
constexpr int EV_DOWN = 9, EV_UP = 8;
constexpr int kIdle = -3;
constexpr int kCategories = 8;
// Five letters are the most the input holds; the same cap picks the input box's picture and the
// letter count a pop-up is drawn for.
constexpr int kLetters = 26, kMaxTyped = 5;
constexpr int kBackspaceW = 117, kClearW = 50;  // of the input box, from its left edge
// Rows within a tile: the strip covers rows 137 to 171, and the 24-row name drawn at 143 stays
// inside it, so restoring the strip wipes the whole name.
constexpr int kStripY = 137, kStripH = 35, kNameY = 143;
constexpr uint32_t kNameWhite = 0xFFFFFFFFu, kNameLit = 0xFFFFFF00u;

int event() { return g_msflag & 0x0F; }
int typed() { return (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input); }

// What the controls keep between passes (main thread).
int hover_count = 1;        // letters the pop-up was drawn for
int box_button = -1;        // input-box button pressed: 1 backspace, 2 clear

void blend_in_place(Surface& s, const Rect& r) { list_page_blend(&s.surface, 0, 0, r.w, r.h, r.x, r.y, true); }
void blend_over_page(Surface& s, const Rect& r) { list_page_blend(&s.surface, 0, 0, r.w, r.h, r.x, r.y); }
void publish(const Rect& r) { update_disp(r.x, r.y, r.w, r.h); }

// ---- category panel ----
void draw_panel(int h) {
    const Rect& panel = singer.opt_s[10];
    if (singer.opt_flag < 0) {
        vga_copy(&g_tmp_tbuf.surface[0], panel.x, panel.y, &g_surface_tbuf, panel.x, panel.y, panel.w, panel.h);
    } else {
        // The whole panel is drawn first; this wipes the highlight of the entry the pointer has
        // left.
        blend_over_page(singer.opt_bufs[10], panel);
        if (h < kCategories) {
            blend_in_place(singer.opt_bufs[h], singer.opt_s[h]);
            DPRINTF(1, "tmp_index=%d,y:%d \n", h, singer.opt_s[h].y);
        }
        // The chosen category stays lit beside the hovered one, and is skipped when both are the
        // same so that it is not blended twice.
        const int sel = singer.opt_select;
        if (sel != h && sel >= 0 && sel < kCategories) blend_in_place(singer.opt_bufs[sel], singer.opt_s[sel]);
    }
    publish(panel);
}

// ---- letter bar ----
int letter_under_pointer() {
    // Returns the first letter whose cell holds the pointer, or -1 when it is over none.
    Rect r;
    for (int k = 0; k < kLetters; k++)
        if (Singer_pingyin_proc_Rect(k, &r) == 0 && pointer_in(r)) return k;
    return -1;
}

void remove_popup() {
    // An x or y of zero means that no pop-up is up, so a second call does nothing. Otherwise the
    // pixels saved by show_popup go back to where they came from.
    Rect& d = singer.pingyin_d[0];
    if (d.x <= 0 || d.y <= 0) return;
    vga_copy(&singer.pingyin_buf[0].surface, 0, 0, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    publish(d);
    d.x = d.y = 0;
}

void show_popup(int k) {
    // The screen under the pop-up must be saved before the blend. There is one save buffer, so
    // callers run remove_popup first; otherwise the earlier pop-up's background is overwritten and
    // it can no longer be taken off.
    Rect& d = singer.pingyin_d[0];
    d = singer.pingyin_s[k];
    vga_copy(&g_surface_tbuf, d.x, d.y, &singer.pingyin_buf[0].surface, 0, 0, d.w, d.h);
    blend_in_place(singer.pingyin_bufs[k], d);
    publish(d);
}

// A touch release still queued in the serial input while a press waits; the queue holds at most
// sixteen samples, so the draining stops after a bounded number of reads.
bool release_queued() {
    bool released = false;
    for (int n = 0; n < 64; n++) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 1);
        // Tested before the end marker, so a release reported by the last read still counts. The
        // loop goes on after a release to empty the queue.
        if (DataFlag2 != 0) released = true;
        if (DataX == 0xFFFF && DataY == 0xFFFF) break;
    }
    return released;
}

// ---- input box ----
int box_button_under_pointer() {
    const Rect& box = pingyin.del_icon_c[0];
    if (!pointer_in(box)) return -1;
    const int dx = g_cur_mousex - box.x;
    // Offsets 0 to 116 are backspace, 117 to 166 clear, and from 167 on there is no button.
    return dx < kBackspaceW ? 1 : dx < kBackspaceW + kClearW ? 2 : -1;
}

void hide_box() {
    const Rect& d = pingyin.del_icon_d[0];
    vga_copy(&g_tmp_tbuf.surface[0], d.x, d.y, &g_surface_tbuf, d.x, d.y, d.w, d.h);
    publish(d);
    pingyin.display = false;
}

// ---- tiles ----
int tile_under_pointer(int limit) {
    // Tile rectangles are relative to the page area, hence the added origin. A miss returns limit,
    // not -1, so callers test for a hit with h < limit.
    const Rect& a = singer.area;
    for (int j = 0; j < limit; j++) {
        const Rect& c = singer.pic_c[j];
        if (pointer_in(Rect{a.x + c.x, a.y + c.y, c.w, c.h})) return j;
    }
    return limit;
}

// Tile j's name in the current page picture and on the screen, white or lit.
void redraw_name(int j, bool lit) {
    // Position in the search result: with 12 tiles a page, tile 3 of page 2 is entry 27. The last
    // page may be short, so the position is checked against the list's count before it is used.
    const int p = singer.total * VGA_SingerCurrent_Page + j;
    if (g_SingerData == nullptr || p < 0 || p >= VGA_SingerListCount) return;
    // Ten bytes are copied into eleven zeroed ones, so a name that fills its field is still
    // terminated.
    char name[11] = {};
    memcpy(name, g_SingerData[search_singer_result[p]].sname, 10);
    remove_str_space(name);
    const int bytes = (int)strlen(name);
    NEXUS_SurfaceHandle text = g_songname_surface.surface;
    NEXUS_SurfaceHandle* page = &g_SingerPicture_Surface[1];
    NEXUS_SurfaceMemory m;
    if (bytes == 0 || text == nullptr || *page == nullptr || NEXUS_Surface_GetMemory(text, &m) != 0) return;
    // The scratch surface is shared by all names; without the clear, the end of a longer earlier
    // name would show behind this one.
    vga_fill(text, 0, 0, 640, 32, 0, NEXUS_FillOp_eCopy);
    show_str32v_string(lit ? kNameLit : kNameWhite, 0xFF000000u, name, static_cast<uint32_t*>(m.buffer), nullptr, (int)(m.pitch / 4));
    // The text was written by the CPU, so it has to be flushed to memory before the blitter reads
    // it.
    NEXUS_Surface_Flush(text);
    const Rect& c = singer.pic_c[j];
    // The plain strip goes back first, or the edges of the name in its former colour would remain
    // under the new one.
    if (g_SingerBase_Surface != nullptr)
        vga_copy(&g_SingerBase_Surface, 0, kStripY, page, c.x, c.y + kStripY, c.w, kStripH);
    // Text is scaled from 16 x 32 to 12 x 24 per byte and centred: six bytes are 72 wide and start
    // 30 pixels into a 132-pixel tile. Ten bytes give 120, so the longest name still fits.
    const int w = 12 * bytes, x = c.x + (c.w - w) / 2, y = c.y + kNameY;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &text, 0, 0, 16 * bytes, 32, page, x, y, w, 24, page, x, y, w, 24,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    const Rect at{singer.area.x + c.x, singer.area.y + c.y + kNameY, c.w, 24};
    // The screen is composed from the page picture over the saved background, not over what is
    // displayed, so the old colour cannot show through.
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, page, c.x, c.y + kNameY, c.w, 24, &g_tmp_tbuf.surface[2], at.x, at.y,
                     at.w, at.h, &g_surface_tbuf, at.x, at.y, at.w, at.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
    publish(at);
}
}  // namespace

void singer_controls_reset(void) {
    hover_count = 1;
    box_button = -1;
}

void Singer_opt_proc(void) {
    // Index just past the entries tested, and also the value of h that means a miss: nine loaded
    // pictures give 8, so entries 0 to 7 can be hit.
    const int last = std::min(singer.opt_total, kCategories + 1) - 1;
    if (last < 1) return;  // no panel loaded
    int h = last;
    for (int i = 0; i < last; i++)
        if (pointer_in(singer.opt_s[i])) {
            h = i;
            break;
        }
    const bool hit = h < last;
    int remake = 0;
    if (event() == EV_DOWN) {
        // A press outside the entries is stored too, as last, so sliding onto a category and
        // letting go there does not choose it.
        singer.opt_click_state = h;
        if (hit) g_chang_mouse_flag = 1;
    } else if (event() == EV_UP && singer.opt_click_state >= 0) {
        if (hit) {
            g_chang_mouse_flag = 1;
            // Forces the redraw below even though the pointer has not moved to another entry; the
            // command runs before it, so the panel shows the new choice.
            singer.opt_disp_i = -1;
            if (h == singer.opt_click_state) remake = vga_3th_singer_opt_cmd(h);
        }
        singer.opt_click_state = -1;
    }
    // Drawn only when the entry under the pointer changes. Leaving the panel draws it once more
    // without a hover, after which opt_disp_update is 0 and the passes outside cost nothing.
    if (singer.opt_disp_i != h && (hit || (singer.opt_disp_update == 1 && g_msflag != 0))) {
        singer.opt_disp_i = h;
        singer.opt_disp_update = hit ? 1 : 0;
        draw_panel(h);
    }
    if (remake != 1) return;
    g_VGA_Spare_Input[0] = '\0';
    // The type is a digit character counted from one: category 3 is stored as '4'.
    g_VGA_Current_Singer_Type = (char)('1' + singer.opt_select);
    VGA_3th_show_tip(1);
    VGA_Make_SingerList_3th();
}

int vga_3th_singer_opt_cmd(int i) {
    // This entry switches opt_flag between 0 and -1, shown and folded for draw_panel, and returns
    // 0 so that the caller makes no new list.
    if (i + 1 == singer.opt_total) {
        singer.opt_disp_i = -1;
        singer.opt_flag = singer.opt_flag == 0 ? -1 : 0;
        return 0;
    }
    if (i < 0 || i >= kCategories) return 0;
    singer.opt_select = i;
    memset(g_VGA_Spare_Input, 0, 11);
    return 1;
}

int Singer_pingyin_proc_Rect(int i, Rect* rect) {
    if (rect == nullptr || i < 0 || i >= kLetters) return -1;
    Rect B{};
    get_pinyin_bar_rect(&B);
    // Two columns of thirteen: letter 15 is column 1, row 2. The row is multiplied by the height
    // before the division, which spreads the remainder: in a bar 400 high, row 12 starts at 369,
    // not 360.
    const int column = i / 13, row = i % 13;
    *rect = Rect{B.x + column * (B.w / 2), B.y + row * B.h / 13, B.w / 2, B.h / 13};
    return 0;
}

void Singer_pingyin_proc(void) {
    if (g_msflag != 0) {
        int ev = event();
        // The serial queue is drained only while a press waits; a release found there ends the
        // press in this pass.
        if (singer.py_click_state >= 0 && release_queued()) ev = EV_UP;
        const int len = typed();
        int under = -1;
        if (ev == EV_DOWN && singer.py_click_state < 0) {
            singer.py_click_state = 1;
            under = letter_under_pointer();
            if (under >= 0) singer.py_flag = under;
        } else if (ev == EV_UP && singer.py_click_state >= 0) {
            singer.py_click_state = -1;
            under = letter_under_pointer();
            // With letters already typed, only those whose bit is set in g_spare_mask_bit are
            // taken (bit 2 for c); the first letter is free.
            const bool allowed = under >= 0 && (((g_spare_mask_bit >> under) & 1) != 0 || len == 0);
            if (allowed && !press_flag) {
                singer.py_flag = under;
                // The pop-up goes before the command redraws the page, or its saved pixels would
                // later be put back over the new list.
                remove_popup();
                vga_3th_singer_py_cmd(under);
                return;
            }
            press_flag = false;
        } else {
            singer.py_flag = -1;
            under = letter_under_pointer();
            if (under >= 0) singer.py_flag = under;
        }
        // The pop-up is drawn again when the count of letters it stands for changes.
        const int n = under >= 0 ? std::min(len + 1, kMaxTyped) : 1;
        // Two letters typed make n 3 over a letter, five keep it at 5, and off the bar it is 1.
        // The -2 matches neither a letter nor -1, so the comparison below fails and the pop-up is
        // renewed.
        if (n != hover_count) {
            hover_count = n;
            singer.py_click = -2;
        }
    }
    if (singer.py_click == singer.py_flag) return;
    singer.py_click = singer.py_flag;
    remove_popup();
    if (singer.py_flag >= 0 && singer.py_flag < kLetters) show_popup(singer.py_flag);
}

// A negative i deletes the last letter, 0 to 25 types one, and larger values are ignored.
void vga_3th_singer_py_cmd(int i) {
    int len = typed();
    if (i < 0) {
        if (g_vga_navigation_flag != 2 || len < 1) return;
        g_VGA_Spare_Input[len - 1] = '\0';
    } else if (i >= kLetters) {
        return;
    } else if (g_vga_navigation_flag == 2) {
        DPRINTF(1, "select py: %c g_VGA_Current_Singer_Type:%c \n", 'a' + i, g_VGA_Current_Singer_Type);
        // A full input has its last letter replaced: typing f after abcde writes at index 4 and
        // gives abcdf.
        const int at = std::min(len, kMaxTyped - 1);
        g_VGA_Spare_Input[at] = (char)('a' + i);
        g_VGA_Spare_Input[at + 1] = '\0';
        DPRINTF(1, "%s", g_VGA_Spare_Input);
    } else {
        // Any other navigation mode is left here: the input starts afresh with this letter, and
        // mode 2 makes later letters append.
        g_VGA_Spare_Input[0] = (char)('a' + i);
        g_VGA_Spare_Input[1] = '\0';
        g_vga_navigation_flag = 2;
    }
    pingyin_icon_disp();
    VGA_Make_SingerList_3th();
    bool trimmed = false;
    // Letters are dropped from the end until the list has a singer or the input is empty. The list
    // is made again for each shorter input, and the loop ends because the length falls every time.
    while (VGA_SingerListCount == 0 && (len = typed()) > 0) {
        g_VGA_Spare_Input[len - 1] = '\0';
        VGA_Make_SingerList_3th();
        trimmed = true;
    }
    // The box shows the letters that stayed.
    if (trimmed) pingyin_icon_disp();
}

void pingyin_icon_disp(void) {
    const int n = g_vga_navigation_flag == 2 ? typed() : 0;
    // Picture 0 is the box without buttons. With them, the picture follows the letter count: none
    // typed gives 1, four give 5, and five stay at 5.
    const int k = pingyin.del_state ? std::min(n + 1, kMaxTyped) : 0;
    const Rect& d = pingyin.del_icon_d[k];
    blend_over_page(pingyin.del_buf[k], d);
    TextCanvas canvas = vga_3th_text_canvas();
    if (n > 0 && canvas.handle != nullptr) {
        char text[sizeof g_VGA_Spare_Input] = {};
        // Capitals are for display only; the stored input stays in lower case. The cast keeps
        // toupper defined for bytes above 127.
        for (int c = 0; c < n; c++) text[c] = (char)toupper((unsigned char)g_VGA_Spare_Input[c]);
        const int w = str_to_buf(32, text, 0xFFFFFFFFu, 0xFF0000FFu, '1');
        // The text shrinks with its height from 32 to 24 rows, so 80 pixels become 60. A text
        // wider than the box allows is squeezed to fit, not cut.
        const int sw = std::min(w * 24 / 32, d.w - 40);
        if (w > 0 && sw > 0)
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, canvas.handle, 0, 0, w, 32, &g_surface_tbuf, d.x + 10,
                             d.y + d.h / 2 - 7, sw, 24, &g_surface_tbuf, d.x + 10, d.y + d.h / 2 - 7, sw, 24,
                             NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    }
    publish(d);
}

void Pingyin_del_proc(void) {
    if (g_msflag == 0) return;
    const int hit = box_button_under_pointer();
    bool wanted = false;
    if (event() == EV_DOWN) {
        if (!press_flag) {
            box_button = hit;
            wanted = hit > 0;
        }
    } else if (event() == EV_UP) {
        press_flag = false;
        // Taken before the commands below change the input, so the test after them still sees
        // whether there was anything to delete.
        const int len = typed();
        // The button that was pressed decides, wherever the pointer is at release.
        if (box_button == 1 && len > 0) {
            vga_3th_singer_py_cmd(-1);
        } else if (box_button == 2 && len > 0) {
            memset(g_VGA_Spare_Input, 0, 11);
            // A one-character placeholder lets clear use the backspace path, which deletes it and
            // makes the list for an empty input.
            g_VGA_Spare_Input[0] = 1;
            vga_3th_singer_py_cmd(-1);
            // Another input method keeps the placeholder: the list is made without input then.
            if (g_VGA_Spare_Input[0] == 1) {
                g_VGA_Spare_Input[0] = '\0';
                VGA_Make_SingerList_3th();
            }
        }
        box_button = -1;
        if (pointer_in(pingyin.del_icon_c[0])) {
            if (len > 0)
                wanted = true;
            else
                g_chang_mouse_flag = 0;
        }
    }
    // The box is redrawn only when its buttons appear or go, or when it was hidden; it is hidden
    // once the pointer is over neither a letter nor a button.
    if (wanted && !pingyin.del_state) {
        pingyin.del_state = true;
        pingyin_icon_disp();
        pingyin.display = true;
    } else if (!wanted && pingyin.del_state) {
        pingyin.del_state = false;
        pingyin_icon_disp();
        pingyin.display = true;
    } else if (singer.py_flag < 0 && hit < 0) {
        if (pingyin.display) hide_box();
    } else if (!pingyin.display) {
        pingyin_icon_disp();
        pingyin.display = true;
    }
}

void Singer_select_proc(void) {
    const int limit = std::clamp(VGA_SingerCLimit, 0, std::min(singer.total, 12));
    int h = tile_under_pointer(limit);
    if (event() == EV_DOWN && !press_flag) {
        singer.pic_click = h;
        if (h < limit) g_chang_mouse_flag = 1;
    } else if (event() == EV_UP && singer.pic_click >= 0) {
        press_flag = false;
        const bool same = h < limit && h == singer.pic_click;
        // Reset before the singer opens, so one press cannot open two. The return then skips the
        // name lighting below, which would draw into a page being left.
        singer.pic_click = -1;
        if (same) return vga_3th_singer_sel_cmd(h);
    }
    // A finger's release opens no singer here (its press went elsewhere: a search keypad it
    // closed, or another name) and so lights none; a mouse's release or hover lights the name
    // it is over.
    if (event() == EV_UP && !vga_3th_pointer_hovers()) h = limit;
    // Names are touched only on an event, with no 3-D rendering or frame sequence running, and
    // while this page still owns the pointer.
    if (g_msflag == 0 || render_3d_on == 1 || frame_count != kIdle || VEXO_CUR_PROC_MOUSE != VGA_3th_Singer_Proc)
        return;
    for (int j = 0; j < limit; j++) {
        int& state = singer.list_state[j];
        if (j == h) {
            if (state < 2) {
                // Values from 2 up mean lit and lower ones white, so the exact number does not
                // matter: x 503 gives 5. A name is redrawn only when it crosses that border, not
                // on every move.
                state = 2 + g_cur_mousex % 5;
                redraw_name(j, true);
            }
        } else if (state > 1) {
            state = 1;
            redraw_name(j, false);
        }
    }
}

void vga_3th_singer_sel_cmd(int i) {
    DPRINTF(1, "setlect singer: %d", i);
    const int p = singer.total * VGA_SingerCurrent_Page + i;
    // A tile past the list (the list changed under the page) opens nothing.
    if (g_SingerData == nullptr || i < 0 || i >= singer.total || p >= VGA_SingerListCount) return;
    // The name is copied out and terminated before the page changes, as the ten-byte field may
    // have no terminator of its own.
    memcpy(g_VGA_NSinger, g_SingerData[search_singer_result[p]].sname, 10);
    g_VGA_NSinger[10] = '\0';
    DPRINTF(1, "Select singer: %s, singer_position = %d, VGA_SingerCurrent_Page = %d \n", g_VGA_NSinger, p,
            VGA_SingerCurrent_Page);
    SingerPage_TransitionEffect((char)render_mode, (char)i);
    save_search_terms();
    VGA_3th_Init_Singer_Song_List(0);
}
