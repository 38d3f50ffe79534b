// Calibration of the serial touch panel: the per-machine file, the mapping of raw samples, and
// the four-dot calibration screen. Main thread.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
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

bool touch_calibration_axis(int first, int second, int span, int first_edge, int second_edge, int ref, int* offset,
                            int* scale, int* type) {
    // 64 bits: a reading near the edge times 65536 and a small span overflow 32.
    const bool inverted = second < first;
    const int64_t edge = inverted ? second_edge : first_edge;
    if (span == 0 || edge == 0) return false;
    const int64_t s = ((int64_t)(inverted ? first - second : second - first) * 65536) / span;
    const int64_t near = inverted ? second : first;
    const int64_t o = ((near * ref) / edge) * 65536 - s * ref;
    if (s == 0 || s > INT32_MAX || s < INT32_MIN || o > INT32_MAX || o < INT32_MIN) return false;
    *offset = (int)o;
    *scale = (int)s;
    *type = inverted ? 1 : 0;
    return true;
}

bool touch_calibration_set(const touch_calibration_axes& a) {
    int x, x_x, type1, y, y_y, type;
    if (!touch_calibration_axis(a.left, a.right, a.x_span, a.x_first_edge, a.x_second_edge, 320, &x, &x_x, &type1))
        return false;
    if (!touch_calibration_axis(a.top, a.bottom, a.y_span, a.y_first_edge, a.y_second_edge, 240, &y, &y_y, &type))
        return false;
    Rs232_touch_x = x;
    Rs232_touch_x_x = x_x;
    Rs232_touch_type1 = type1;
    Rs232_touch_y = y;
    Rs232_touch_y_y = y_y;
    Rs232_touch_type = type;
    return true;
}

bool touch_calibration_compute(int left, int right, int top, int bottom) {
    // The dot centres at x 320 and 960, y 240 and 480.
    return touch_calibration_set({left, right, 640, 320, 320, top, bottom, 240, 240, 240});
}

bool touch_calibration_save(void) {
    if (plat_mkdir("/mnt/vod_tolm/ts", 0755) != 0 && errno != EEXIST)
        DPRINTF(1, "[%s,%d] %s", __FILE_NAME__, __LINE__, strerror(errno));
    char path[128];
    touch_calibration_path(path, sizeof path);
    // Replaced whole: a cut-off write must not leave half a calibration for the next start.
    char line[96];
    const int n = snprintf(line, sizeof line, "%d %d %d %d %d %d", Rs232_touch_x, Rs232_touch_x_x, Rs232_touch_y,
                           Rs232_touch_y_y, Rs232_touch_type1, Rs232_touch_type);
    const bool saved = safe_replace_file(path, line, (size_t)n) == SAFE_FILE_OK;  // the writer logged why
    sync();
    return saved;
}
