// What the scene panel's icons do: effect clips with their picture on the TV, light modes and
// lights off through the key box, and scene sounds that the player plays instead of the song.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/serial/key_box.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/popup_page.h"
#include "vexo_vga/3d_ui/shell/scene_panel.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

unsigned g_scene_touch_wait_ms = 10000;

namespace {
constexpr uint32_t GREEN = 0xFF00FE00u, WHITE = 0xFFFFFFFFu, BLACK = 0xFF000000u;
constexpr int TV_PICTURE = 220;

void effect_clip(int n) {
    if (g_SceneMode != 0) return;  // a scene sound plays instead of the song
    VGA_3tg_ChangJing_ShowTVPS(n);
    proc_qifen_3th(n);
}

bool nine_digits(const char* s) {
    if (strlen(s) != 9) return false;
    for (int i = 0; i < 9; i++)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The light file of this machine goes when a light mode is chosen by hand.
void remove_light_file() {
    if (!nine_digits(SN)) {
        DPRINTF(1, "serial number [%s] is not nine digits: light file kept", SN);
        return;
    }
    char path[128];
    snprintf(path, sizeof path, "/mnt/vod_tolm/boot_log/light%s.txt", SN);
    plat_remove(path);
}

void arm_banner(char kind) {
    Clean_SecEC = 5000;
    JOBStepEC = 0;
    JOBFlagEC = kind;
}

// Reads touch reports until the finger is lifted, within the limit.
void wait_for_no_touch() {
    const uint64_t until = plat_clock_ms() + g_scene_touch_wait_ms;
    for (;;) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        if (DataX == 0xFFFF && DataY == 0xFFFF) return;
        if (plat_clock_ms() >= until) {
            DPRINTF(1, "the touch panel still reports a touch after %u ms", g_scene_touch_wait_ms);
            return;
        }
        BKNI_Sleep(1);
    }
}
}  // namespace

void proc_qifen_3th(int index) { proc_qifen(index); }

void VGA_3th_ChangJing_hecai(void) { effect_clip(1); }
void VGA_3th_ChangJing_dancai(void) { effect_clip(2); }
void VGA_3th_ChangJing_huanhu(void) { effect_clip(3); }
void VGA_3th_ChangJing_donggan(void) { VGA_3th_ChangJing_Light(0); }
void VGA_3th_ChangJing_rouhe(void) { VGA_3th_ChangJing_Light(1); }
void VGA_3th_ChangJing_mingliang(void) { VGA_3th_ChangJing_Light(2); }
void VGA_3th_ChangJing_biaozhun(void) { VGA_3th_ChangJing_Light(3); }
void VGA_3th_ChangJing_zidong(void) { VGA_3th_ChangJing_Light(4); }
void VGA_3th_ChangJing_huiyi(void) { VGA_3th_ChangJing_deal(1); }
void VGA_3th_ChangJing_chezhan(void) { VGA_3th_ChangJing_deal(2); }
void VGA_3th_ChangJing_gongdi(void) { VGA_3th_ChangJing_deal(5); }
void VGA_3th_ChangJing_majiang(void) { VGA_3th_ChangJing_deal(4); }
void VGA_3th_ChangJing_maru(void) { VGA_3th_ChangJing_deal(3); }
void VGA_3th_ChangJing_exit(void) { VGA_3th_CHANGJING_esc(0); }

void VGA_3tg_ChangJing_ShowTVPS(int type) {
    if (g_file_effect != nullptr) return;
    MTClean_tv_screen_job_ec(JOBFlagEC);
    static const char* const NAME[4] = {nullptr, "hecai", "daocai", "huanhu"};
    if (type < 1 || type > 3) return;
    char path[128];
    snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/img_new/changjing_tv/%s.pcx", NAME[type]);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(1, "Open error");
        return;
    }
    fclose(f);
    NEXUS_SurfaceHandle picture = vexo_surface_create(TV_PICTURE, TV_PICTURE);
    if (picture == nullptr) return;
    vga_read_picture(picture, path, TV_PICTURE, TV_PICTURE);
    {
        OsdDrawTurn pixels(g_osd_draw_mutex);
        vga_copy(&picture, 0, 0, &g_surface_TV, 500, 120, TV_PICTURE, TV_PICTURE);
    }
    NEXUS_Surface_Destroy(picture);
    Shwo_TVContentOnHDSurface();
    arm_banner(4);
}

void VGA_3th_ChangJing_Light(int index) {
    if (index < 0 || index > 4) return;
    if (index <= 3) remove_light_file();
    // Automatic: the playing song's own mode. A song without one sends nothing, not a lone 0xD8,
    // which would make the next byte the box gets its mode.
    const int mode = index <= 3 ? index : g_Play_List[g_cur_point % PLAY_LIST_ROWS].Reserved[1] - '0';
    if (mode >= 0 && mode <= 3) key_box_light((unsigned)mode);
    MTClean_tv_screen_job_ec(JOBFlagEC);
    BKNI_Delay(100);
    TV_FillSurface(470, 110, index <= 3 ? 154 : 138, 38, GREEN);
    show_str32(index <= 3 ? 475 : 511, 113, WHITE, BLACK, g_VGA_String_Tip1[index + 2][g_Language_Index]);
    arm_banner(1);
}

void VGA_3th_ChangJing_closelight(void) {
    const Rect& p = g_changjing_base_rect;
    if (g_changjing_base.surface != nullptr) {
        vga_copy(&g_changjing_base.surface, 100, 15, &g_surface_tbuf, p.x + 100, p.y + 15, 300, 24);
        update_disp(p.x + 100, p.y + 15, 300, 24);
    }
    key_box_light(5);  // off
}

void VGA_3th_ChangJing_deal(int index) {
    // The tablet passes the number: only the five scenes are played.
    if (index < 1 || index > 5) {
        DPRINTF(1, "no scene %d", index);
        return;
    }
    const char* path = scene_audio_path(index);
    DPRINTF(1, "%s", path);
    struct stat st;
    // Without its sound the scene is not taken: the player would drop every key for nothing.
    if (plat_stat(path, &st) != 0) return;
    g_SceneMode = (signed char)index;
    MTClean_tv_screen_job_ec(JOBFlagEC);
    JOBStepEC = 0;
    JOBFlagEC = 0;
    SendIR(1);
    wait_for_no_touch();
}
