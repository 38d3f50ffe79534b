// A touch screen on the 3-D skin with its work surfaces and a page of the test's own that
// follows the skin's page model: its handler and back action count their calls.
#pragma once
#include "core/vexo_uart.h"
#include "playback/vexo_player_tv.h"
#include "support/manual_clock.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/3d_ui/vga_3th_shell.h"
#include "vexo_vga/frame/touch_fixture.h"
#include "vexo_vga/vga_pages.h"

inline int g_page_handler_calls, g_page_back_calls;
inline void shell_test_page(void) { g_page_handler_calls++; }
inline void shell_test_back(int) { g_page_back_calls++; }
inline void shell_test_idle(void) {}

class ShellScreen : public TouchScreen {
protected:
    void SetUp() override {
        TouchScreen::SetUp();
        g_SetupData.VGA_BG = 2;
        Vexo_Create_Tmp_Vga_Surface(0);
        g_page_handler_calls = g_page_back_calls = 0;
        VEXO_CUR_PROC_MOUSE = shell_test_page;
        VEXO_CUR_PROC = shell_test_idle;
        VEXO_ESC_PROC = shell_test_back;
        VEXO_CUR_INIT_PROC = nullptr;
        g_pip_status = 0;
        g_BG_play_flag = 1;
        g_vga_preview_flag = 3;  // the background video plays: the dispatcher leaves it
        g_BG_save_flag = 0;
        g_proc_preview_flag = 0;
        g_preview_width_step = 80;
        g_registration_flag_prev = 0;
        comm.vol_disp_step = 0;
        press_flag = false;
        DataX = DataY = 0xFFFF;
        DataFlag = DataFlag1 = DataFlag2 = 0;
    }
    void TearDown() override {
        VEXO_CUR_PROC_MOUSE = nullptr;
        VEXO_CUR_PROC = nullptr;
        VEXO_ESC_PROC = nullptr;
        g_vga_preview_flag = 0;
        g_BG_play_flag = 0;
        g_basic_setting.VGA_BG_Video_index = 0;
        free_switch_surface();  // made when a test's page goes back to the main page
        TouchScreen::TearDown();
    }
};
