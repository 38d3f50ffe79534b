// Network services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "net/zav_thread_communication.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"

