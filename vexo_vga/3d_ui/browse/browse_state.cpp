// Page state of the browsing pages that the shell and the renderer read (main thread writes).
#include "vexo_vga/3d_ui/vga_3th.h"

NEXUS_SurfaceHandle g_SingerPicture_Surface[3];
NEXUS_SurfaceHandle g_SingerBase_Surface;
Singer_Slide* g_Song_Page_Current;
Singer_Slide* g_Song_Page_Up;
Singer_Slide* g_Song_Page_Dn;
Surface g_fancier_buf[8];
