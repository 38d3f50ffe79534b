// What the calibration screen and its tests share of the touch calibration.
#pragma once
#include <cstddef>

// "/mnt/vod_tolm/ts/ts<SN>.txt".
void touch_calibration_path(char* out, size_t size);
// One axis of the calibration in 64 bits, from the averaged raw readings at two dot centres span
// pixels apart: first_edge is the first centre's distance from the near edge, second_edge the
// second's from the far edge, ref the pixel at which the offset is estimated (320 for x, 240 for
// y). Rising readings give type 0, falling ones type 1 with a positive scale. false, nothing
// written, when a divisor or the scale is 0 or a result leaves the int range.
bool touch_calibration_axis(int first, int second, int span, int first_edge, int second_edge, int ref, int* offset,
                            int* scale, int* type);
// Both axes at once: the averaged readings and the targets' geometry (spans and edge distances
// as touch_calibration_axis takes them).
struct touch_calibration_axes {
    int left, right, x_span, x_first_edge, x_second_edge;
    int top, bottom, y_span, y_first_edge, y_second_edge;
};
// Computes both axes and puts the six values in force; false, nothing changed, when either axis
// is refused.
bool touch_calibration_set(const touch_calibration_axes& axes);
// The six values from the raw samples at the dot centres (x left, right; y top, bottom) at x 320
// and 960, y 240 and 480; false and nothing changed when two taps on an axis gave the same raw
// value (touch_calibration_axis refused it).
bool touch_calibration_compute(int left, int right, int top, int bottom);
// Creates the directory (0755) and replaces the file whole with the six values: false when it
// could not (the writer logged why; the old file stays).
[[nodiscard]] bool touch_calibration_save(void);
// Takes the newest touch sample into DataX/DataY (the serial input; a test scripts the panel).
extern void (*touch_calibration_input)(void);
