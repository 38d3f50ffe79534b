// JPEG pictures on the TV and in the advertisement frame of the 3-D skin. The decoder reduces
// big photos by powers of two and keeps YCbCr as it is; the blitter converts and scales the rest.
#include "library/usb/tv_jpeg.h"

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "gl/pictures/picture_loader.h"
#include "library/disc.h"
#include "library/usb/tv_picture_fit.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/frame/vga_frame.h"

int TVShow_JPEG(char* pszFilename) {
    const bool skin_3d = g_SetupData.VGA_BG == 2;
    unsigned w = 0, h = 0;
    NEXUS_SurfaceHandle pic = jpeg_decode_surface(pszFilename, skin_3d ? 960 : 720, skin_3d ? 540 : 480, &w, &h);
    if (pic == nullptr) return 0;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(pic, &cs);
    if (skin_3d && g_USB_Mode == 0) {
        const PictureSize size = adv_picture_size((int)w, (int)h);
        Fill_ADV_BG();
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &pic, 0, 0, (int)(w & ~1u), (int)h, nullptr, 0, 0, 0, 0,
                         &g_surface_tbuf, (1280 - size.w) / 2 - 30, (720 - size.h) / 2 - 15, size.w, size.h,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    } else {
        tv_picture_show(pic, (int)cs.width, (int)h, tv_picture_size((int)w, (int)h, false));
    }
    NEXUS_Surface_Destroy(pic);
    return 1;
}
