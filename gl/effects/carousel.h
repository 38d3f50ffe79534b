// The carousels' arithmetic and the picture files, apart from GL so tests can check them.
#pragma once
#include <cstddef>

#include "gl/gl_3d.h"

// Screen and source rectangle of a main-page carousel icon.
constexpr GL_rect kMainIconRect = {531, 213, 218, 293};
constexpr GL_rect kMainIconSource = {0, 0, 218, 293};

// Drag amount of the main carousel from start x to pointer x: 1280 for each slot passed,
// negative to the left.
int main_drag_amount(int savex, int mousex);
// The carousel's rotation (0..6) after a released drag of amount d from rotation iocn.
int main_turn(int iocn, int d);
// The icon (0..6) shown at slot position p (-1..6) during a drag of amount d.
int main_drag_icon(int iocn, int p, int d);

// Half-width a and half-depth b of the chart carousel from "/tmp/top_xxx" ("%f,%f"); the
// default 600 x 150 without the file, or for an a that leaves no place (below 465) or values
// that are not finite numbers.
void chart_read_ellipse(float* a, float* b);
// Entrance targets and starts of the nine chart disks (GL_Object[0..8]); step_index,
// iocn_pos_index and top_index start again.
void chart_entrance_places(void);

// The picture file of object index in the current render mode, under the data directory; false
// when the mode reads no file or the number is 0 or less.
bool gl_picture_path(int index, char* path, size_t size);
