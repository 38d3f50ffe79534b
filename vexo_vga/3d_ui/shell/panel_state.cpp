// State of the shell's panels that the frame dispatcher and the skin's reload read (main thread).
#include "vexo_vga/3d_ui/vga_3th.h"

int g_fuwu_adv_disp;
NEXUS_SurfaceHandle ADV_Surface[9];
