// The classic skin's page painter: composes a whole page on the work surface (background, video
// hole, title, keypad, common bar, the main page's base and carousel), shows it with the cursor,
// places the video window and resets the pages' per-page state. Main thread.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/vexo_rtc.h"
#include "core/setup.h"
#include "playback/vexo_player_tv.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

int g_entry_or_leave_main_flag;  // main thread
// The page title and the keypad's played and cancel buttons: set by the pages, read and reset
// by the painter (main thread).
char* g_VGA_Current_tips;
int g_needed_show_playered, g_need_show_cancell;
const short VGA_Input_Position[4] = {244, 28, 52, 30};
const short VGA_Played[4] = {532, 78, 85, 32};
const short VGA_Cacell[4] = {532, 78, 85, 32};
const short common_bar_tip[10][2] = {{82, 681},  {198, 681}, {321, 680}, {445, 679}, {554, 682},
                                     {663, 681}, {778, 681}, {901, 682}, {1023, 679}, {1139, 680}};

namespace {
constexpr int kW = 1280, kH = 720, kTitleMax = 12;
constexpr size_t kIconBytes = 80u * 80u * 4u, kBaseBytes = 606u * 225u * 4u;
bool g_bar_read, g_base_read;  // the first paint of the run read them

NEXUS_SurfaceHandle* work() { return &g_tmp_tbuf.surface[0]; }

// A picture of the skin's "common" directory: its bytes, or -1 when it did not open.
long read_common(NEXUS_SurfaceHandle surface, const char* name, size_t bytes) {
    char path[256];
    snprintf(path, sizeof path, "%s/vexo/img%d/common/%s", "/mnt/vod_tolm", vga_skin_number(), name);
    return vga_read_reported(surface, path, bytes, true);
}

// The ten buttons and their labels over the work surface; -1 when a button did not open.
int common_bar_icons(void) {
    static const char* const kNames[10] = {"common01.png", "common021.png", "common03.png", "common041.png",
                                           "common05.png", "common06.png",  "common07.png", "common08.png",
                                           "common09.png", "common10.png"};
    int result = 0;
    if (!g_bar_read || g_first_show_vga_flag == 0) {
        g_bar_read = true;
        for (int k = 0; k < 10; k++)
            if (read_common(g_common_ico[k].surface, kNames[k], kIconBytes) < 0) result = -1;
    }
    for (int k = 0; k < 10; k++) {
        vga_blend(&g_common_ico[k].surface, 0, 0, 80, 80, work(), common_bar[k][0], common_bar[k][1], 80, 80, false);
        vga_blend(&g_common_ico_tip[k].surface, 0, 0, 53, 32, work(), common_bar_tip[k][0], common_bar_tip[k][1], 53,
                  32, false);
    }
    return result;
}

// The base picture into g_base 0 with its faint lower half cleared; false when it did not open.
bool read_base(void) {
    const long got = read_common(g_base[0].surface, "base.png", kBaseBytes);
    if (got < 0) return false;
    reset_base_alpha((int)got);
    NEXUS_Surface_Flush(g_base[0].surface);
    return true;
}

// The main page's base: shown at once on the first paint after start-up or a skin change, flown
// in from the top left later. -1 when the base picture did not open.
int main_page_base(bool* window_placed) {
    int result = 0;
    const short* b = common_bar[10];
    if (!g_base_read || g_first_show_vga_flag == 0) {
        g_base_read = true;
        DPRINTF(1, "%s/vexo/img%d/common/base.png", "/mnt/vod_tolm", vga_skin_number());
        if (!read_base()) result = -1;
        vga_copy(work(), b[0], b[1], &g_base[1].surface, 0, 0, b[2], b[3]);
    }
    if (g_first_show_vga_flag == 0) {
        g_first_show_vga_flag = 1;
    } else {
        vga_flight_in();
        *window_placed = true;
    }
    vga_blend(&g_base[0].surface, 0, 0, b[2], b[3], work(), b[0], b[1], b[2], b[3], true);
    return result;
}

// The carousel frame of the main page over the work surface into the back buffer (the work
// surface keeps the page without it). A missing or short frame shows white.
void main_page_carousel(void) {
    if (g_First_mode_index != 0) {
        Vexo_VGA_Main_Mode23();
        return;
    }
    const int* r = g_rotation_range;
    const int frame = g_pic_name_index < 0 ? 249 : g_pic_name_index;
    char name[32], path[256];
    snprintf(name, sizeof name, "aa1_00%03d.png", frame);
    vga_path_l(path, sizeof path, "rotation/", name);
    NEXUS_SurfaceHandle& carousel = g_rotation_tbuf.surface[0];
    const long bytes = (long)r[2] * r[3] * 4;
    const long got = vga_read_reported(carousel, path, (size_t)bytes, false);
    if (got < 0) fprintf(stderr, "[%s,%d \n%s]", __FILE_NAME__, __LINE__, path);
    if (got != bytes) vga_fill_surface(carousel, 0xFF);
    NEXUS_Surface_Flush(carousel);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &carousel, 0, 0, r[2], r[3], work(), r[0], r[1], r[2], r[3],
                     &g_surface_tbuf, r[0], r[1], r[2], r[3], NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
}

void place_video_window(int index) {
    const short* v = VGA_Pip_Position[index == 3 ? 1 : 0];
    Vexo_Set_Pip_Position(v[0], v[1], v[2], v[3], 0);
    g_pip_status = index == 3 ? 1 : 0;
    if (index == 3) g_first_show_song_list_effect_flag = 1;
}

// What a page leaves behind is cleared: no pen points, filters, candidates or animations.
void reset_page_state(void) {
    g_preview_needed_auto_slide = 0;
    g_save_background_flag1 = g_save_background_flag2 = g_save_background_flag3 = g_save_background_flag4 = 0;
    g_show_page_save_background_flag = 0;
    g_search_singer_flag = 0;
    g_show_song_list_type = 0;
    g_entry_or_leave_main_flag = 0;
    g_element_flag = 0;
    g_time_mouse = 0;
    g_words_count = 0;
    g_handwrite_words_count = 0;
    g_Rotation_Element_Flag = 0;
    g_tip_time_out = 0;
    for (int i = 0; i < 10; i++) {
        g_mouse_effect[i] = 0;
        g_mouse_effect_time_out[i] = 0;
    }
}
}  // namespace

void vga_draw_page_title(int x, int y, bool also_back) {
    const char* title = g_VGA_Current_tips;
    if (title == nullptr || title[0] == '\0' || strlen(title) >= kTitleMax) return;
    Show_Strings& s = g_show_strings;
    vga_copy(work(), x, y, &s.surface[1], 0, 0, 160, 32);
    NEXUS_Surface_Flush(s.surface[1]);
    if (s.mem[0].buffer == nullptr || s.mem[1].buffer == nullptr) return;
    show_str32v_string(0xFFFFFFFF, 0xFF000000, title, static_cast<uint32_t*>(s.mem[0].buffer),
                       static_cast<const uint32_t*>(s.mem[1].buffer), 324);
    NEXUS_Surface_Flush(s.surface[0]);
    const int w = (int)strlen(title) * 16;
    vga_blend(&s.surface[0], 0, 0, w, 32, work(), x, y, w, 32, true);
    if (also_back) vga_blend(&s.surface[0], 0, 0, w, 32, &g_surface_tbuf, x, y, w, 32, true);
}

int Show_VGA(int index) {
    g_DataIndex = 0;
    bool stop_video_after = false;
    if (g_vga_preview_flag == 3 && index == 3 && g_vga_picture_index != 3) stop_video_after = true;
    else if (g_vga_picture_index == 3) VGA_BG_Video_set(index, 3, 3);
    vga_strip_pause();
    g_chang_msg_index = index == 3 ? 1 : 0;
    g_msg_back_index = index == 3 ? 3 : 1;
    if (g_entry_or_leave_main_flag == 2) vga_flight_out();
    if (index < 1 || index > 3) {
        DPRINTF(2, "show picture index error %d", index);
        vga_strip_resume();
        return -1;
    }
    vga_copy(&g_tmp_tbuf.surface[index + 1], 0, 0, work(), 0, 0, kW, kH);
    const short* hole = VGA_Pip_Position[index == 3 ? 1 : 0];
    vga_clear_alpha(*work(), hole[0], hole[1], hole[2], hole[3]);
    NEXUS_Surface_Flush(*work());
    const int old = g_vga_picture_index;
    g_vga_picture_index = index;
    VGA_BG_Video_set(index, old, 0);
    // The title has its own place, left of the field where a list page shows the typed text.
    vga_draw_page_title(VGA_Input_Position[2], VGA_Input_Position[3], false);
    show_system_time(1);
    if (index == 3) vga_paint_keypad();
    int result = common_bar_icons();
    bool window_placed = false;
    if (VEXO_ESC_PROC == nullptr && main_page_base(&window_placed) < 0) result = -1;
    vga_copy(work(), 0, 0, &g_surface_tbuf, 0, 0, kW, kH);
    if (g_rotation_main_flag == 0) {
        g_rotation_main_flag = 1;
        const int* r = g_rotation_range;
        vga_copy(work(), r[0], r[1], &g_rotation_tbuf.surface[1], 0, 0, r[2], r[3]);
        vga_copy(&g_surface_tbuf, 1065, 57, &g_earth1[1].surface, 0, 0, 107, 111);
    }
    if (VEXO_ESC_PROC == nullptr) main_page_carousel();
    if (!window_placed) place_video_window(index);
    vga_publish_with_cursor(0, 0, kW, kH);
    if (g_Rotation_Element_Flag != 0) {
        Vexo_Element_Move(0);
        Vexo_Element_Move(1);
        g_first_show_element = 1;
    }
    reset_page_state();
    if (index == 3)
        for (int k = 0; k < 9; k++)
            vga_copy(&g_surface_tbuf, VGA_SongListP[k][0], VGA_SongListP[k][1], &g_song_list[3].surface[k], 0, 0, 512,
                     32);
    g_need_chang_msg = 1;
    vga_strip_resume();
    if (stop_video_after) VGA_BG_Video_set(index, g_vga_picture_index, 3);
    return result;
}
