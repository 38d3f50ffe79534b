// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/screen_stack.h"

// The advertisement window's size, set by the touch setup pages once they are built.
int adv_window_w = 1280, adv_window_h = 720;
int unpack_cloud_ad(void) { UNBUILT(); return 0; }
// The record's plain reading and writing, until the setup pages that own it are built.
int read_cloud_ad_ver_file(cloud_ad_ver_stru* data) {
    FILE* fp = plat_fopen("/mnt/vod_tolm/cloud_ad_ver_krpo.txt", "rb");
    if (fp == nullptr) return -1;
    const size_t got = fread(data, sizeof *data, 1, fp);
    fclose(fp);
    return got == 1 ? 0 : -1;
}
void write_cloud_ad_ver_file(const cloud_ad_ver_stru* data) {
    write_file("/mnt/vod_tolm/cloud_ad_ver_krpo.txt", data, (int)sizeof *data);
}

// Pages, gestures and drawing the pointer dispatcher calls.

// State the page painter reads and resets, owned by the pages that set it (main thread).
char* g_VGA_Current_tips;
int g_needed_show_playered, g_need_show_cancell;

// Touch setup screens the service panel pushes: until they are built, an empty screen of its id.
namespace {
int unbuilt_screen_entry(SCR_ENTRY_FLAG_ENUM, void*, void*) { return 0; }
int unbuilt_screen_exit(SCR_EXIT_FLAG_ENUM, void*) { return 0; }
int unbuilt_screen_action(void*, int) { return 0; }
void unbuilt_screen(screen_stru* scr, SCREEN_ID_ENUM id) {
    *scr = screen_stru{unbuilt_screen_entry, unbuilt_screen_exit, unbuilt_screen_action, nullptr, id, nullptr};
}
}  // namespace
void init_adv_screen_para(screen_stru* scr) {
    UNBUILT();
    unbuilt_screen(scr, SCREEN_ID_ADVERTISEMENT);
}
void init_info_feedback_screen_para(screen_stru* scr) {
    UNBUILT();
    unbuilt_screen(scr, SCREEN_ID_INFO_FEEDBACK);
}
