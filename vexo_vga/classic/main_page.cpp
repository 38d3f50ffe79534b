// The home page of the classic skin: five ways of finding songs on the carousel or along the
// path, the mode button at the top right and the background-video corner at the top left.
#include <cstdio>

#include "core/settings/settings_store.h"
#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

const short g_First_Bottom[3][4] = {{1170, 0, 1270, 40}, {1170, 45, 1270, 90}, {1170, 95, 1270, 140}};

namespace {
constexpr int kModeItem = 5, kVideoItem = 9;
constexpr int kOriginX = 396, kOriginY = 212;

void hit(int index) {
    g_chang_mouse_flag = 1;
    g_item_range = 1;
    g_item_index = index;
}

// The tick steps g_pic_name_index once it has read its frame, so these are the rectangles of the
// frame after the one on the screen: a 250th of a turn ahead. The carousel turns only while
// nobody touches the screen, so it stands still through a tap.
bool carousel_hit(int x, int y) {
    int f = g_pic_name_index == -1 ? 249 : g_pic_name_index;
    if (f < 0 || f > 249) return false;
    for (int i = 0; i < 5; i++) {
        const short* r = VGA_Main[f * 5 + i];
        if (r[0] + kOriginX < x && x < r[2] + kOriginX && r[1] + kOriginY < y && y < r[3] + kOriginY) {
            hit(i);
            return true;
        }
    }
    return false;
}

// The tick moves First_Pos_index before it draws: the items are tested where the screen shows
// them (a press held on one keeps them there, see the tick).
bool path_hit(int x, int y) {
    const int n = First_path_size / 4;
    if (n < 1 || First_Path == nullptr) return false;
    for (int i = 0; i < 5; i++) {
        // Drags move the position without wrapping it: keep the point on the path.
        int k = (First_Pos_index + i * (First_path_size / 20)) % n;
        if (k < 0) k += n;
        const int px = First_Path[2 * k], py = First_Path[2 * k + 1];
        if (px - 70 < x && x < px + 55 && py - 55 < y && y < py + 90) {
            hit(i);
            return true;
        }
    }
    return false;
}

// A mode the settings file did not take: in use until the restart, and said on the tip line.
void unsaved_tip() {
    char text[48];
    snprintf(text, sizeof text, "[%s]", setting_unsaved_in_use_text());
    vga_tip_line(text);
}

void next_mode() {
    if (++g_First_mode_index > 2) {
        g_First_mode_index = 0;
        DPRINTF(1, "g_First_mode_index=%d", g_First_mode_index);
        Vexo_Rotation_Main();
        // What the path items left below the carousel.
        vga_copy(&g_tmp_tbuf.surface[0], 340, 510, &g_surface_tbuf, 340, 510, 640, 20);
        update_disp(340, 510, 640, 20);
    }
    g_basic_setting.VGA_First_index = (unsigned char)g_First_mode_index;
    if (Save_BasicSetting() != 0) unsaved_tip();
}

void switch_background_video() {
    setting_store(g_basic_setting.VGA_BG_Video_flag, (unsigned char)(g_basic_setting.VGA_BG_Video_flag == 0 ? 1 : 0));
    DPRINTF(1, "VGA_BG_Video_flag: %d \n", (int)g_basic_setting.VGA_BG_Video_flag);
    if (Save_BasicSetting() != 0) unsaved_tip();
    VGA_BG_Video_set(g_vga_picture_index, g_vga_picture_index, 1);
}
}  // namespace

void Vexo_VGA_Init_Main(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    VEXO_ESC_PROC = nullptr;
    g_entry_or_leave_main_flag = 1;
    g_VGA_Current_tips = nullptr;
    Show_VGA(1);
    g_entry_or_leave_main_flag = 2;
    VEXO_CUR_INIT_PROC = Vexo_VGA_Init_Main;
    VEXO_CUR_PROC = Vexo_VGA_Proc_Main;
    VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Main_Mouse;
}

void Vexo_VGA_Proc_Main(void) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    if (Box_Key_Borad != 0) {
        Box_Key_Borad = 0;
        return;
    }
    if (g_item_range != 1) return;
    printf("[%s] __FILE__=%s,__LINE__=%d ITEM %d\n", __func__, __FILE_NAME__, __LINE__, g_item_index);
    switch (g_item_index) {
    case 0: Vexo_VGA_Init_Spare(0); break;
    case 1: Vexo_VGA_Init_Singer(0); break;
    case 2: Vexo_VGA_Init_Language(0); break;
    case 3: Vexo_VGA_Init_Advance(0); break;
    case 4: Vexo_VGA_Init_Top(0); break;
    case kModeItem: next_mode(); break;
    case kVideoItem: switch_background_video(); break;
    default: break;
    }
}

void Vexo_VGA_Proc_Main_Mouse(void) {
    const int x = g_cur_mousex, y = g_cur_mousey;
    bool matched = false;
    if (g_First_mode_index == 0)
        matched = carousel_hit(x, y);
    else if (g_First_mode_index == 1 || g_First_mode_index == 2)
        matched = path_hit(x, y);
    else
        return;
    if (matched) return;
    if (0 < x && x < 100 && 0 < y && y < 100 && g_BG_File_flag != g_SetupData.VGA_BG) {
        hit(kVideoItem);
        return;
    }
    if (g_First_Bottom[0][0] < x && x < g_First_Bottom[1][2] && g_First_Bottom[0][1] < y && y < g_First_Bottom[1][3])
        hit(kModeItem);
    if (200 < x && x < 1000 && 300 < y && y < 600) g_slide_area_flag = 1;
}
