// What an opener of the setup screens leaves behind, for the tests of the screen stack and of
// the return to the page below it: the page's handlers saved, the stack's own installed, the
// language noted, and the marquee's strips standing in for its thread so that the return's
// marquee restart draws at once. Made after the surfaces' rig is set up, dropped before it ends.
#pragma once
#include "core/setup.h"
#include "tv_ui/osd/marquee_stand_in.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

struct SetupStackOpened {
    SetupStackOpened(void (*back)(int), void (*init)(int), void (*mouse)(void)) {
        VEXO_ESC_PROC_bak = back;
        VEXO_CUR_INIT_PROC_bak = init;
        VEXO_CUR_PROC_MOUSE_bak = mouse;
        VEXO_ESC_PROC = esc_func;
        VEXO_CUR_INIT_PROC = init_func;
        VEXO_CUR_PROC_MOUSE = proc_mouse;
        sys_lang_bak = g_SetupData.Language;
        vga_setup_flag = 1;
        g_control_msg = 0;
    }
    ~SetupStackOpened() {
        VEXO_ESC_PROC = nullptr;
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        vga_setup_flag = 0;
    }
    SetupStackOpened(const SetupStackOpened&) = delete;
    SetupStackOpened& operator=(const SetupStackOpened&) = delete;
    MarqueeStandIn marquee;
};
