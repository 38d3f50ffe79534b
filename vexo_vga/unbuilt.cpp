// Touch-screen services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "core/catalogue/song_data.h"
#include "platform/host/plat_fs.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/classic/list_family.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/frame/screen_stack.h"


// Pages, gestures and drawing the pointer dispatcher calls.

// State the page painter reads and resets, owned by the pages that set it (main thread).
char* g_VGA_Current_tips;
int g_needed_show_playered, g_need_show_cancell;

