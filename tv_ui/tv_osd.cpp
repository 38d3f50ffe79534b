// Primitives of the TV on-screen display: fills, boxes, frames, the cursor, save and restore.
#include "tv_ui/tv_osd.h"

#include <mutex>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"

std::recursive_mutex g_osd_draw_mutex;
// Made once by the first save (any drawing thread), then only read.
NEXUS_SurfaceHandle TV_original_OSD;

namespace {
constexpr int kWidth = 720, kHeight = 480;

bool inside(int x, int y, int width, int height) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight && width >= 1 && height >= 1 && x + width <= kWidth &&
           y + height <= kHeight;
}

bool corners_inside(int x1, int y1, int x2, int y2) {
    return x1 >= 0 && x1 < kWidth && y1 >= 0 && y1 < kHeight && x2 > x1 && y2 > y1 && x2 <= kWidth && y2 <= kHeight;
}

// The OSD is drawn from several threads while the touch screen blits through the same
// engine: each operation and its wait hold the blit lock, so no one's wait ends on another's
// half-done work.
class EngineTurn {
public:
    EngineTurn() : held_(g_graphics2d_mutex) {
        if (held_ != nullptr) BKNI_AcquireMutex(held_);
    }
    ~EngineTurn() {
        if (held_ != nullptr) BKNI_ReleaseMutex(held_);
    }
    EngineTurn(const EngineTurn&) = delete;
    EngineTurn& operator=(const EngineTurn&) = delete;

private:
    BKNI_MutexHandle held_;
};

// Busy poll, no pause: the operations are small.
void wait_engine() {
    while (NEXUS_Graphics2D_Checkpoint(g_graphics2d, nullptr) == NEXUS_GRAPHICS2D_BUSY) {
    }
}

// Only called with rectangles checked to lie inside the OSD.
NEXUS_Rect rect(int x, int y, int width, int height) {
    return NEXUS_Rect{(int16_t)x, (int16_t)y, (uint16_t)width, (uint16_t)height};
}

void fill(int x, int y, int width, int height, uint32_t color) {
    NEXUS_Graphics2DFillSettings fs;
    NEXUS_Graphics2D_GetDefaultFillSettings(&fs);
    fs.surface = g_surface_TV;
    fs.rect = rect(x, y, width, height);
    fs.color = color;
    fs.colorOp = NEXUS_FillOp_eCopy;
    fs.alphaOp = NEXUS_FillOp_eCopy;
    OsdDrawTurn pixels(g_osd_draw_mutex);
    {
        EngineTurn turn;
        NEXUS_Graphics2D_Fill(g_graphics2d, &fs);
        wait_engine();
    }
    NEXUS_Surface_Flush(g_surface_TV);
}

// Copies a rectangle between the OSD and its backup, same place on both.
void copy(NEXUS_SurfaceHandle from, NEXUS_SurfaceHandle to, int x, int y, int width, int height) {
    NEXUS_Graphics2DBlitSettings bs;
    NEXUS_Graphics2D_GetDefaultBlitSettings(&bs);
    bs.source.surface = from;
    bs.source.rect = rect(x, y, width, height);
    bs.output.surface = to;
    bs.output.rect = bs.source.rect;
    bs.colorOp = NEXUS_BlitColorOp_eCopySource;
    bs.alphaOp = NEXUS_BlitAlphaOp_eCopySource;
    // Waiting here means the caller may draw into the rectangle with the processor at once.
    OsdDrawTurn pixels(g_osd_draw_mutex);
    EngineTurn turn;
    NEXUS_Graphics2D_Blit(g_graphics2d, &bs);
    wait_engine();
}

void make_backup() {
    static std::mutex m;
    std::lock_guard<std::mutex> lk(m);
    if (TV_original_OSD != nullptr) return;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = kWidth;
    cs.height = kHeight;
    TV_original_OSD = NEXUS_Surface_Create(&cs);
}

void fill_error(int x, int y, int width, int height) {
    DPRINTF(2, "FILL ERROR!!! %d, %d => %d X %d", x, y, width, height);
}
}  // namespace

void TV_FillSurface(int x, int y, int width, int height, uint32_t color) {
    if (!inside(x, y, width, height)) {
        fill_error(x, y, width, height);
        return;
    }
    fill(x, y, width, height, color);
    Shwo_TVContentOnHDSurface();
}

void MTBox(int x1, int y1, int x2, int y2, uint32_t color) {
    if (!corners_inside(x1, y1, x2, y2)) {
        fill_error(x1, y1, x2 - x1, y2 - y1);
        return;
    }
    TV_FillSurface(x1, y1, x2 - x1, y2 - y1, color);
}

void MTBox_vol(int x1, int y1, int x2, int y2, uint32_t color) {
    if (!corners_inside(x1, y1, x2, y2)) {
        fill_error(x1, y1, x2 - x1, y2 - y1);
        return;
    }
    fill(x1, y1, x2 - x1, y2 - y1, color);
}

void TV_save_OSD(int x, int y, int width, int height) {
    make_backup();
    if (!inside(x, y, width, height)) {
        DPRINTF(2, "SURFACE RANGE ERROR!!! %d, %d => %d X %d", x, y, width, height);
        return;
    }
    copy(g_surface_TV, TV_original_OSD, x, y, width, height);
}

void TV_restore_OSD(int x, int y, int width, int height) {
    make_backup();  // a rectangle never saved comes back as the backup holds it: zero at first
    if (!inside(x, y, width, height)) {
        fill_error(x, y, width, height);
        return;
    }
    copy(TV_original_OSD, g_surface_TV, x, y, width, height);
    NEXUS_Surface_Flush(g_surface_TV);
    Shwo_TVContentOnHDSurface();
}

void TV_DrawRectangle(int x, int y, int width_byte, int hight_byte, uint32_t color) {
    int w = 24 * width_byte, h = 46 * hight_byte;
    TV_FillSurface(x, y, w, 3, color);
    TV_FillSurface(x, y + h, w, 3, color);
    TV_FillSurface(x, y, 3, h, color);
    TV_FillSurface(x + w - 3, y, 3, h, color);
}

void MTCursor(int x, int y, uint32_t color, int mode) {
    if (mode == 0) {
        TV_FillSurface(x, y + 31, 16, 4, color);
    } else {
        TV_FillSurface(x, y + 46, 24, 4, color);
    }
}
