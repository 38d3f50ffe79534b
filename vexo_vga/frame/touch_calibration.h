// What the calibration screen and its tests share of the touch calibration.
#pragma once
#include <cstddef>

// "/mnt/vod_tolm/ts/ts<SN>.txt".
void touch_calibration_path(char* out, size_t size);
// The six values from the raw samples at the dot centres (x left, right; y top, bottom); false
// and nothing changed when two taps on an axis gave the same raw value.
bool touch_calibration_compute(int left, int right, int top, int bottom);
// Creates the directory (0755) and writes the six values; a failure is logged.
void touch_calibration_save(void);
// Takes the newest touch sample into DataX/DataY (the serial input; a test scripts the panel).
extern void (*touch_calibration_input)(void);
