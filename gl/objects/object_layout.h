// Layout shared by the GFX3D page objects and their hover redraws (main thread).
#pragma once
#include "gl/lib_3d/gfx3d.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace qob {
// The singer row and the frame of the singer page (mode 2).
constexpr Rect kSingerRowArea{0, 190, 1000, 450};
constexpr Rect kSingerFrameArea{990, 210, 210, 320};

// The space between two main-page icon slots.
inline int icon_gap() { return main_3th.pos_c[1].x - main_3th.pos_c[0].x - main_3th.pos_c[0].w; }
// Width and height of main-page object k's picture (its icon pair).
inline int icon_w(int k) { return 2 * (main_3th.pos_c[k].w + icon_gap()); }
inline int icon_h(int k) { return main_3th.pos_c[k].h; }
// Tile i of mode 0 (0..8).
GFX3D_Object& tile_object(int i);
// The band of the main page that the three icon objects cover.
inline Rect main_band() { return Rect{0, (720 - icon_h(0)) / 2 - 100, 1280, 2 * (icon_h(0) + 30)}; }
}  // namespace qob
