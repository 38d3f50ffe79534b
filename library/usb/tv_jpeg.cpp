// Pictures of the advertisement gallery and of the TV's USB picture mode, through libjpeg.
#include "library/usb/tv_jpeg.h"

#include <algorithm>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "gl/pictures/picture_loader.h"
#include "library/disc.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/3d_ui/shell/adv_page.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
struct Size {
    int w, h;
};

// The picture's size, kept when it fits the box, else scaled down (aspect kept) to fit it.
Size fit(Size pic, Size box) {
    if (pic.w <= box.w && pic.h <= box.h) return pic;
    if ((long)pic.w * box.h >= (long)pic.h * box.w) return {box.w, std::max(1, (int)((long)pic.h * box.w / pic.w))};
    return {std::max(1, (int)((long)pic.w * box.h / pic.h)), box.h};
}

void copy_scaled(NEXUS_SurfaceHandle* pic, Size from, NEXUS_SurfaceHandle* to, int x, int y, Size size) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, pic, 0, 0, from.w, from.h, nullptr, 0, 0, 0, 0, to, x, y, size.w, size.h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}
}  // namespace

int TVShow_JPEG(char* pszFilename) {
    // Decoded within the screen; larger files come halved by the decoder, then the blit fits them.
    NEXUS_SurfaceHandle pic = jpeg_to_argb_surface(pszFilename, 1280, 720);
    if (pic == nullptr) {
        DPRINTF(2, "cannot decode %s", pszFilename);
        return 0;
    }
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(pic, &cs);
    const Size size{(int)cs.width, (int)cs.height};
    if (g_SetupData.VGA_BG == 2 && g_USB_Mode == 0) {
        Fill_ADV_BG();
        const Size shown = fit(size, {960, 540});
        copy_scaled(&pic, size, &g_surface_tbuf, (1280 - shown.w) / 2 - 30, (720 - shown.h) / 2 - 15, shown);
    } else {
        const Size shown = fit(size, {720, 480});
        OsdDrawTurn pixels(g_osd_draw_mutex);
        TV_FillSurface(0, 0, 720, 480, 0xFF000000);
        copy_scaled(&pic, size, &g_surface_TV, (720 - shown.w) / 2, (480 - shown.h) / 2, shown);
        Shwo_TVContentOnHDSurface();
    }
    NEXUS_Surface_Destroy(pic);
    return 1;
}
