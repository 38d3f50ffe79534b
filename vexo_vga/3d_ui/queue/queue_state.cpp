// Page state of the queue and favourites pages that the shell reads or resets (main thread).
#include "vexo_vga/3d_ui/vga_3th.h"

COLLECTION_S collection;
int g_registration_flag_prev;
int g_mtv_pip_flag;
Rect g_second_pip[3];
Surface g_second_pip_base;
int g_second_pip_x, g_second_pip_y, g_second_pip_w, g_second_pip_h;
