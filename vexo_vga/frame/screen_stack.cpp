// The screen stack of the touch screen and the return from it to the page it covered.
#include "vexo_vga/frame/screen_stack.h"

#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "net/tablet/palm.h"
#include "net/zav_thread_communication.h"
#include "platform/nexus_platform.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/widgets/vexo_control_common.h"

// Main thread only, like the whole stack.
screen_stru* cur_screen_ptr;
char sys_lang_bak;
int Ftp_Pause_Start_Flag_bak;

namespace {
// Takes the top off: the first one removed leaves for good (EXIT), screens that were covered
// only free their context (POP_ONLY). Returns the exit result.
int remove_top(bool first) {
    screen_stru* top = cur_screen_ptr;
    const int r = top->exit_func(first ? SCR_EXIT_EXIT_FLAG : SCR_EXIT_POP_ONLY_FLAG, &top->para);
    cur_screen_ptr = top->pre_screen;
    NEXUS_Memory_Free(top);
    return r;
}

// After removals: the uncovered screen is entered again with the result block, or the stack
// emptied and the page below comes back.
int uncover(void* ptr, int exit_result) {
    if (cur_screen_ptr != nullptr) return cur_screen_ptr->entry_func(SCR_ENTRY_POP_FLAG, &cur_screen_ptr->para, ptr);
    exit_restore();
    return exit_result;
}

void restore_page_handlers() {
    VEXO_ESC_PROC = VEXO_ESC_PROC_bak;
    VEXO_CUR_INIT_PROC = VEXO_CUR_INIT_PROC_bak;
    VEXO_CUR_PROC_MOUSE = VEXO_CUR_PROC_MOUSE_bak;
}

void restore_saved_page() {
    vga_copy(&g_tmp_tbuf.surface[2], 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
    update_disp(0, 0, 1280, 720);
    vga_fill_surface(g_tmp_tbuf.surface[2], 0);
    restore_page_handlers();
}

// The new language needs the 3-D skin's pictures again; a notice covers the wait.
void rebuild_skin() {
    char* text = const_cast<char*>(SaveAllSettingInfoMsg[0]);
    const int width = 24 * (int)strlen(text);
    const int x = (1280 - width) / 2;
    draw_text_2_tbuf(text, x, 336, width, 48, 0xFFFF0000u, 0);
    update_disp(x, 336, width, 48);
    vga_3th_init(1);
    vga_3th_init(0);
    VGA_3th_Update_Cloud_Downlist_Count(0);
}

}  // namespace

int screen_push(screen_stru* scr, void* ptr) {
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(sizeof(screen_stru), nullptr, &memory) != NEXUS_SUCCESS || memory == nullptr) {
        DPRINTF(1, "no memory for screen %d", (int)scr->id);
        return -1;
    }
    auto* entry = static_cast<screen_stru*>(memory);
    *entry = *scr;
    entry->pre_screen = cur_screen_ptr;
    if (cur_screen_ptr != nullptr) cur_screen_ptr->exit_func(SCR_EXIT_PUSH_FLAG, &cur_screen_ptr->para);
    cur_screen_ptr = entry;
    return entry->entry_func(SCR_ENTRY_NEW_FLAG, &entry->para, ptr);
}

int screen_pop(void* ptr) { return uncover(ptr, remove_top(true)); }

int screen_pop1(void* ptr) {
    const int r = remove_top(true);
    if (cur_screen_ptr != nullptr) return cur_screen_ptr->entry_func(SCR_ENTRY_POP_FLAG, &cur_screen_ptr->para, ptr);
    restore_page_handlers();
    return r;
}

int screen_pop_all(void) {
    int r = 0;
    for (bool first = true; cur_screen_ptr != nullptr; first = false) r = remove_top(first);
    exit_restore();
    return r;
}

int screen_pop_n(int n, void* ptr) {
    int r = 0;
    for (int i = 0; i < n && cur_screen_ptr != nullptr; i++) r = remove_top(i == 0);
    return uncover(ptr, r);
}

int screen_pop_to_scr_id(void* ptr, SCREEN_ID_ENUM id) {
    int r = 0;
    for (bool first = true; cur_screen_ptr != nullptr && cur_screen_ptr->id != id; first = false)
        r = remove_top(first);
    return uncover(ptr, r);
}

int reset_screen(screen_stru* push_scr_ptr, void* ptr) {
    screen_stru* top = cur_screen_ptr;
    top->exit_func(SCR_EXIT_EXIT_FLAG, &top->para);
    top->entry_func = push_scr_ptr->entry_func;
    top->exit_func = push_scr_ptr->exit_func;
    top->action = push_scr_ptr->action;
    top->id = push_scr_ptr->id;
    return top->entry_func(SCR_ENTRY_NEW_FLAG, &top->para, ptr);
}

int screen_not_null(void) { return cur_screen_ptr != nullptr ? 1 : 0; }

void esc_func(int) { screen_pop(nullptr); }
void esc_func1(int) { screen_pop1(nullptr); }
void init_func(int) {}

void proc_mouse(void) {
    const int low = g_msflag & 0x0F;
    const int event = low == 9 ? 1 : low == 8 ? 2 : 0;
    if (cur_screen_ptr != nullptr) cur_screen_ptr->action(&cur_screen_ptr->para, event);
}

void exit_restore(void) {
    Ftp_Pause_Start_Flag = Ftp_Pause_Start_Flag_bak;
    if (g_SetupData.Language == sys_lang_bak)
        restore_saved_page();
    else
        rebuild_skin();
    TV_FillSurface(0, 0, 720, 480, 0);
    vga_setup_flag = 0;
    // Only a paused song is resumed: one that ended meanwhile has a playing song after it. A
    // guest's order made meanwhile ends it instead.
    if (g_paused_flag && !palm_order_waiting()) SendIR(89);
    g_paused_flag = false;
    // The system tab said a record it could not write as it closed; this writes it once more.
    if (Save_Setup(0) != 0) DPRINTF(1, "the touch setup's settings are in use until the restart");
    marquee_restart_in_mode();
    g_control_msg = 2;  // the strip may scroll again
    palm_order_start();
}
