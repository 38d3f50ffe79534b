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

namespace {
// One axis from the raw values at two dot centres span pixels apart, the first at screen
// coordinate first: the raw value at 0 and the raw step per pixel (16.16), and the direction.
void calibrate_axis(int a, int b, int span, int first, int* offset, int* scale, int* type) {
    const int low = a <= b ? a : b;
    const int step = (a <= b ? b - a : a - b) * 65536 / span;
    *offset = low * 65536 - step * first;
    *scale = step;
    *type = a <= b ? 0 : 1;
}
}  // namespace

bool touch_calibration_compute(int left, int right, int top, int bottom) {
    if (left == right || top == bottom) return false;
    calibrate_axis(left, right, 640, 320, &Rs232_touch_x, &Rs232_touch_x_x, &Rs232_touch_type1);
    calibrate_axis(top, bottom, 240, 240, &Rs232_touch_y, &Rs232_touch_y_y, &Rs232_touch_type);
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
