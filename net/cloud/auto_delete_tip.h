// The automatic deletion's warning on the 3-D touch screen (Auto_Del_Vga_Tip, declared with the
// pages in vexo_vga/3d_ui/vga_3th_pages.h): where it goes on the current page. Main thread.
#pragma once

// The page on which the warning's area was saved last. Main thread.
extern void (*VEXO_CUR_INIT_PROC_record)(int);

struct AutoDelTipPlace {
    int x, y;
    bool over_parent;     // placed over the page under a pop-up: no new save for it
    bool restore_first;   // an area is put back from the saved screen before drawing
    int restore_x, restore_y;
};
// The warning's place for a text w pixels wide on the current page.
AutoDelTipPlace auto_del_tip_place(int w);
