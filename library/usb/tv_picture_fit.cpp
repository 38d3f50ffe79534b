// Placement of the TV's pictures.
#include "library/usb/tv_picture_fit.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "core/boot/platform_init.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/vga_frame.h"

namespace {
// Whole steps of ax x ay while both stay below the limits; one step back unless only one fits.
PictureSize steps(int ax, int ay, int max_w, int max_h, bool keep_one) {
    PictureSize s{ax, ay};
    // Stops at the first size that reaches a limit, so the step back below lands under both. 3 x 2
    // within 720 x 480 runs to 720 x 480 and returns 717 x 478.
    while (s.w < max_w && s.h < max_h) {
        s.w += ax;
        s.h += ay;
    }
    // When ax or ay already reaches its limit the loop never runs; keep_one then keeps that one
    // step, as a size of 0 would make fine_scale divide by zero.
    if (!keep_one || s.w > ax) {
        s.w -= ax;
        s.h -= ay;
    }
    return s;
}

PictureSize fine_scale(PictureSize s, int ax, int ay, int max_w, int max_h) {
    // The factor is in 1/1024ths, from the width for wide pictures, else from the height: 717 x
    // 478 gets 1028 and becomes 719 x 479. The minimum holds the other side to its limit.
    const long f = ay < ax ? (long)max_w * 1024 / s.w : (long)max_h * 1024 / s.h;
    return {(int)std::min<long>(s.w * f / 1024, max_w), (int)std::min<long>(s.h * f / 1024, max_h)};
}
}  // namespace

// Works from the reduced aspect alone, so 60 x 40 and 600 x 400 get the same size and small
// pictures are enlarged. Both sides must be above 0.
PictureSize tv_picture_size(int w, int h, bool scale_after_fit) {
    const int g = std::gcd(w, h);
    const int ax = w / g, ay = h / g;
    if (ax < 720 && ay < 480) return fine_scale(steps(ax, ay, 720, 480, false), ax, ay, 720, 480);
    // Compares the aspects by cross-multiplying: 1000 x 667 is slightly too tall for 720 x 480, so
    // the height is 480 and the width 719.
    const PictureSize fit = (long)ay * 720 < (long)ax * 480 ? PictureSize{720, (int)((long)ay * 720 / ax)}
                                                            : PictureSize{(int)((long)ax * 480 / ay), 480};
    return scale_after_fit ? fine_scale(fit, ax, ay, 720, 480) : fit;
}

PictureSize adv_picture_size(int w, int h) {
    if (w <= 960 && h <= 540) return {w, h};
    const int g = std::gcd(w, h);
    const int ax = w / g, ay = h / g;
    return fine_scale(steps(ax, ay, 960, 540, true), ax, ay, 960, 540);
}

void tv_picture_show(NEXUS_SurfaceHandle picture, int w, int h, PictureSize size) {
    printf("%d : %d => %d x %d\n", w, h, size.w, size.h);
    // Held to the end, so that the fill, the blit and the mirroring are one turn. The black fill
    // clears what a smaller picture would leave around it.
    OsdDrawTurn turn(g_osd_draw_mutex);
    TV_FillSurface(0, 0, 720, 480, 0xFF000000);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, w, h, nullptr, 0, 0, 0, 0, &g_surface_TV,
                     (720 - size.w) / 2, (480 - size.h) / 2, size.w, size.h, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
    Shwo_TVContentOnHDSurface();
}
