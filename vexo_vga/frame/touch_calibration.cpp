// Calibration of the serial touch panel: the per-machine file, the mapping of raw samples, and
// the four-dot calibration screen. Main thread.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/touch_calibration.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

int Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y;
int Rs232_touch_type1 = 2, Rs232_touch_type = 2;
int g_WaitForTouchScreenData_flag;

long long vga_now_ms() {
    struct timeval tv;
    plat_gettimeofday(&tv);
    return (long long)tv.tv_sec * 1000 + tv.tv_usec / 1000;
}

namespace {
// One axis: raw x 65536 from the offset in steps of the divisor; direction 1 counts from the
// far edge. A divisor of 0 never reaches here (the file and the calibration refuse it).
void map_axis(unsigned raw, int offset, int divisor, int type, int size, int* out) {
    const int r = (int)(raw * 65536u);
    if (r < offset || divisor == 0) return;
    const int p = (r - offset) / divisor;
    *out = type == 0 ? p : size - p;
}
}  // namespace

void vga_map_touch(unsigned raw_x, unsigned raw_y, int* x, int* y) {
    if (Rs232_touch_type1 == 2 && Rs232_touch_type == 2) {
        *x = (int)(raw_x * 128000u / 409600u);
        *y = (int)(raw_y * 72000u / 409600u);
        return;
    }
    map_axis(raw_x, Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_type1, 1280, x);
    map_axis(raw_y, Rs232_touch_y, Rs232_touch_y_y, Rs232_touch_type, 720, y);
}

void touch_calibration_path(char* out, size_t size) { snprintf(out, size, "/mnt/vod_tolm/ts/ts%s.txt", SN); }

void Vexo_Read_Touch_Data(void) {
    char path[128];
    touch_calibration_path(path, sizeof path);
    FILE* f = plat_fopen(path, "r");
    if (f == nullptr) {
        Rs232_touch_type1 = Rs232_touch_type = 2;
        return;
    }
    const int n = fscanf(f, "%d %d %d %d %d %d", &Rs232_touch_x, &Rs232_touch_x_x, &Rs232_touch_y, &Rs232_touch_y_y,
                         &Rs232_touch_type1, &Rs232_touch_type);
    fclose(f);
    // A scale of 0 cannot map anything: such a file counts as no calibration.
    if (n >= 4 && (Rs232_touch_x_x == 0 || Rs232_touch_y_y == 0)) {
        DPRINTF(1, "%s holds a scale of 0 (%d %d): uncalibrated", path, Rs232_touch_x_x, Rs232_touch_y_y);
        Rs232_touch_type1 = Rs232_touch_type = 2;
    }
}

bool touch_calibration_compute(int left, int right, int top, int bottom) {
    if (left == right || top == bottom) return false;
    if (left <= right) {
        Rs232_touch_x_x = (right - left) * 65536 / 640;
        Rs232_touch_x = left * 65536 - Rs232_touch_x_x * 320;
        Rs232_touch_type1 = 0;
    } else {
        const int d = (left - right) * 65536 / 640;
        Rs232_touch_x = right * 65536 - d * 320;
        Rs232_touch_x_x = d;
        Rs232_touch_type1 = 1;
    }
    if (top <= bottom) {
        Rs232_touch_y_y = (bottom - top) * 65536 / 240;
        Rs232_touch_y = top * 65536 - Rs232_touch_y_y * 240;
        Rs232_touch_type = 0;
    } else {
        const int d = (top - bottom) * 65536 / 240;
        Rs232_touch_y = bottom * 65536 - d * 240;
        Rs232_touch_y_y = d;
        Rs232_touch_type = 1;
    }
    return true;
}

void touch_calibration_save(void) {
    if (plat_mkdir("/mnt/vod_tolm/ts", 0755) != 0 && errno != EEXIST)
        DPRINTF(1, "[%s,%d] %s", __FILE_NAME__, __LINE__, strerror(errno));
    char path[128];
    touch_calibration_path(path, sizeof path);
    FILE* f = plat_fopen(path, "w");
    if (f == nullptr) {
        DPRINTF(1, "[%s,%d] %s: %s", __FILE_NAME__, __LINE__, path, strerror(errno));
        return;
    }
    fprintf(f, "%d %d %d %d %d %d", Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y, Rs232_touch_y_y,
            Rs232_touch_type1, Rs232_touch_type);
    fclose(f);
    sync();
}
