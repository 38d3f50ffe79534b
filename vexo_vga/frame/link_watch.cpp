// The Wi-Fi watch of the strip thread and the starter of the link job.
#include <cstdio>
#include <cstring>

#include "core/drives/drives.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_main.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/wifi_link.h"
#include "tv_ui/tv_menu.h"
#include "vexo_vga/frame/vga_strip.h"

namespace {
constexpr unsigned CHECK_EVERY_MS = 10000;
// Strip thread only: the time of the last check.
unsigned g_last_check_ms;

bool link_down() {
    FILE* fp = plat_fopen("/sys/class/net/wlan0/operstate", "r");
    if (!fp) return false;  // checked again at the next mark
    char buf[16] = {};
    size_t n = fread(buf, 1, 15, fp);
    buf[n] = '\0';
    fclose(fp);
    DPRINTF(1, "buf = %s", buf);
    return strncmp(buf, "up", 2) != 0;
}
}  // namespace

void vga_strip_link_watch_start(unsigned now_ms) { g_last_check_ms = now_ms; }

void vga_strip_link_watch(unsigned now_ms) {
    if (now_ms - g_last_check_ms <= CHECK_EVERY_MS) return;
    g_last_check_ms = now_ms;
    if (!wlan_exist_flag || g_basic_setting.RT62_onoff_flag != 0 || SetupIChoiceCountSub == 1 || thread_flag != 1 ||
        wifi_link_job_busy())
        return;
    if (!link_down()) return;
    thread_flag = 0;
    if (vexo_create_thread_check_link_status() != 0) {
        printf("vexo_create_thread_check_link_status false\n");
        fflush(stdout);
    }
}

int vexo_create_thread_check_link_status(void) {
    return wifi_link_job_start();
}
