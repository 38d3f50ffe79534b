// What the touch USB pages share: an icon shown in its first or second picture over the page's
// background, and the way back to the 3-D main page. Main thread only.
#pragma once
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"
#include "vexo_vga/frame/vga_frame.h"

// Icon i of a page record (bg_pos, icon_pos[], icon_buf[2][], state[], bg_buf, recover_buf) in
// the picture its state names, published on the screen when publish.
template <class Page>
void usb_page_draw_icon(Page* p, int i, bool publish) {
    VGA_3th_AlphaBG_Icon_Show(p->bg_pos, p->icon_pos[i], p->icon_buf[p->state[i] ? 1 : 0][i], p->bg_buf,
                              p->recover_buf);
    if (publish) update_disp(p->icon_pos[i].x, p->icon_pos[i].y, p->icon_pos[i].w, p->icon_pos[i].h);
}
// The icon in its second picture or its first, drawn only when that changes.
template <class Page>
void usb_page_set_icon(Page* p, int i, bool second) {
    if (p->state[i] == second) return;
    p->state[i] = second;
    usb_page_draw_icon(p, i, true);
}
// The page on top closed by its own exit, then the 3-D main page opened.
void usb_page_leave_to_main(void);
