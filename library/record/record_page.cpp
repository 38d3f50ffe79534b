// The page pictures, the page-region save buffer and the detail page's text cursor of the
// recording and deletion tools. Main thread.
#include "library/record_page.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/record/detail_layout.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/frame/vga_frame.h"

// Draws whole page pictures on the TV surface and later repairs small parts of a page without
// loading its picture again. A picture is read into a temporary surface, blitted over the full TV
// surface and passed on to the HD surface. A save then copies a region into a buffer, and restores
// copy rectangles back, which is how the cursor is erased. The buffer holds bare pixels, so a
// restore must know the origin and row length used by the save.
const char* const record_page_names[RECORD_PAGE_COUNT] = {"review",      "record_select", "fast_record", "detail_input",
                                                          "fast_status", "detail_status", "record_list"};

namespace {
// OSD_W also serves as the row length for direct access: pixel x, y is at y * 720 + x, so the
// surface must have no padding between rows.
constexpr int OSD_W = 720, OSD_H = 480;

// Where a restore reads the buffer: the saved region's origin and its row length.
struct Layout {
    int x, y, row;
};

bool inside_osd(int x, int y, int width, int height) {
    return x >= 0 && x < OSD_W && y >= 0 && y < OSD_H && width >= 1 && height >= 1 && x + width <= OSD_W &&
           y + height <= OSD_H;
}

void range_error(int x, int y, int width, int height) {
    DPRINTF(2, "FILL ERROR!!! %d, %d => %d X %d", x, y, width, height);
}

uint32_t* save_buffer(void) { return static_cast<uint32_t*>(Preview_original_OSD); }

// Every index the rectangle reads through layout lies in the buffer. A rectangle beside the
// saved region is read as the layout says (pixels of the neighbouring rows), as it always was.
bool inside_buffer(const Layout& l, int x, int y, int width, int height, long pixels) {
    // The row length is positive, so the two corner pixels bound all others. With origin 115, 110
    // and row 470, a 16 by 4 rectangle at 195, 176 spans 66 * 470 + 80 = 31100 to 69 * 470 + 95 =
    // 32525.
    const long first = (long)(y - l.y) * l.row + (x - l.x);
    const long last = (long)(y + height - 1 - l.y) * l.row + (x + width - 1 - l.x);
    return first >= 0 && last < pixels;
}

// Reads the rectangle back from buffer (pixels long; the page save buffer by default).
void restore(const Layout& l, short sx, short sy, short sw, short sh, uint32_t* buffer = save_buffer(),
             long pixels = RECORD_SAVE_PIXELS) {
    const int x = sx, y = sy, width = sw, height = sh;
    uint32_t* osd = static_cast<uint32_t*>(g_TV_surface_addr);
    if (!inside_osd(x, y, width, height) || !inside_buffer(l, x, y, width, height, pixels) || buffer == nullptr ||
        osd == nullptr) {
        range_error(x, y, width, height);
        return;
    }
    {
        // The inner block ends the draw turn before the HD surface is updated. The turn's name
        // hides the pixel count, which is needed only by the test above.
        OsdDrawTurn pixels(g_osd_draw_mutex);
        for (int r = 0; r < height; r++)
            memcpy(osd + (size_t)(y + r) * OSD_W + x, buffer + (size_t)(y + r - l.y) * l.row + (x - l.x),
                   (size_t)width * 4);
        NEXUS_Surface_Flush(g_surface_TV);
    }
    Shwo_TVContentOnHDSurface();
}

// Reads the picture file into a new 640x480 surface: null when it is short or unreadable.
NEXUS_SurfaceHandle read_picture(FILE* f) {
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = RECORD_PICTURE_W;
    cs.height = RECORD_PICTURE_H;
    NEXUS_SurfaceHandle pic = NEXUS_Surface_Create(&cs);
    if (pic == nullptr) return nullptr;
    NEXUS_SurfaceMemory mem;
    // Rows follow each other with no gap (4 bytes a pixel), as in the file.
    if (NEXUS_Surface_GetMemory(pic, &mem) != 0 || mem.pitch != RECORD_PICTURE_W * 4 ||
        fread(mem.buffer, 1, RECORD_PICTURE_BYTES, f) != RECORD_PICTURE_BYTES) {
        NEXUS_Surface_Destroy(pic);
        return nullptr;
    }
    NEXUS_Surface_Flush(pic);
    return pic;
}
}  // namespace

// The given path goes into out first and stays there for another language or an unlisted page.
// Language '2' turns the review page into review_e.pd, '1' into review_cht.pd.
void record_page_file(const char* pcx_path, char* out, size_t out_size) {
    snprintf(out, out_size, "%s", pcx_path);
    const char lang = setting_load(g_SetupData.Language);
    if (lang != '1' && lang != '2') return;
    for (const char* name : record_page_names) {
        char page[64];
        snprintf(page, sizeof page, "%s%s.pd", RECORD_PAGE_DIR, name);
        if (strcmp(page, pcx_path) != 0) continue;
        snprintf(out, out_size, "%s%s%s.pd", RECORD_PAGE_DIR, name, lang == '2' ? "_e" : "_cht");
        return;
    }
}

// Returns 1 once drawn, or -1 when the file cannot be opened or read in full; the TV surface then
// keeps its old contents.
int MTShowPictureInTv(const char* pcx_path) {
    char path[64];
    record_page_file(pcx_path, path, sizeof path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "Can not open %s\n", path);
        return -1;
    }
    DPRINTF(3, "open %s", path);
    NEXUS_SurfaceHandle pic = read_picture(f);
    fclose(f);
    if (pic == nullptr) {
        DPRINTF(2, "read pix error");
        return -1;
    }
    {
        OsdDrawTurn pixels(g_osd_draw_mutex);
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &pic, 0, 0, RECORD_PICTURE_W, RECORD_PICTURE_H, nullptr, 0, 0, 0, 0,
                         &g_surface_TV, 0, 0, OSD_W, OSD_H, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
    }
    NEXUS_Surface_Destroy(pic);
    Shwo_TVContentOnHDSurface();
    return 1;
}

// Rows are packed without gaps, so width becomes the buffer's row length. A refused save leaves
// the previous contents in the buffer.
void Record_Review_Org_Save_OSD(short sx, short sy, short sw, short sh) {
    const int x = sx, y = sy, width = sw, height = sh;
    uint32_t* buffer = save_buffer();
    const uint32_t* osd = static_cast<const uint32_t*>(g_TV_surface_addr);
    if (!inside_osd(x, y, width, height) || (long)width * height > RECORD_SAVE_PIXELS || buffer == nullptr ||
        osd == nullptr) {
        range_error(x, y, width, height);
        return;
    }
    OsdDrawTurn pixels(g_osd_draw_mutex);
    for (int r = 0; r < height; r++)
        memcpy(buffer + (size_t)r * width, osd + (size_t)(y + r) * OSD_W + x, (size_t)width * 4);
}

// The layout must match the save made for the page on screen; the disc list, for example, saves
// from 70, 81 with width 315. With new_delete_flag 1 the rectangle is its own layout, read from
// the buffer's start, so it must be exactly the one saved.
void Record_Review_Org_Restore_OSD(short x, short y, short width, short height) {
    if (usb_copy_flag != 0)
        restore({60, 81, 315}, x, y, width, height);
    else if (new_delete_flag == 1)
        restore({x, y, width}, x, y, width, height);
    else
        restore({70, 81, 315}, x, y, width, height);
}

void Record_Detail_Restore_OSD(short x, short y, short width, short height) {
    if (record_layout->own_save)
        restore({DVD_SAVE_X, DVD_SAVE_Y, DVD_SAVE_W}, x, y, width, height, dvd_detail_save, (long)DVD_SAVE_W * DVD_SAVE_H);
    else
        restore({115, 110, 470}, x, y, width, height);
}

// Without own_save this overwrites the region the review page saved in the shared buffer.
// Record_Detail_Restore_OSD picks its buffer by the same flag, so the flag must not change between
// save and restore.
void record_detail_save(void) {
    if (!record_layout->own_save) {
        Record_Review_Org_Save_OSD(115, 110, 470, 315);
        return;
    }
    const uint32_t* osd = static_cast<const uint32_t*>(g_TV_surface_addr);
    if (dvd_detail_save == nullptr || osd == nullptr) {
        range_error(DVD_SAVE_X, DVD_SAVE_Y, DVD_SAVE_W, DVD_SAVE_H);
        return;
    }
    OsdDrawTurn pixels(g_osd_draw_mutex);
    for (int r = 0; r < DVD_SAVE_H; r++)
        memcpy(dvd_detail_save + (size_t)r * DVD_SAVE_W, osd + (size_t)(DVD_SAVE_Y + r) * OSD_W + DVD_SAVE_X,
               (size_t)DVD_SAVE_W * 4);
}

// Erasing works out the position anew from the current input state. Erase before changing the
// counts or the state, as next_input_method does, or the wrong cell is restored.
void MTCopy_Show_Cursor(int display, int use_font) {
    int x, y;
    if (roman_sec > 0 || eng_input_count != 0) {
        if (INPUTMODE_SELECT_STATUS != 0) return;  // only the pinyin letters have a cursor
        const int n = eng_input_count;
        x = record_x(221) + 16 * (n == 6 ? n - 1 : n);
        y = 385;
    } else if (USER_INPUT_STATUS == 2 || USER_INPUT_STATUS == 3) {
        // At a full field the cursor stays under the last character.
        const int full = USER_INPUT_STATUS == 2 ? 20 : 10;
        const int n = (int)Enter_Count;
        // Cells are 16 pixels wide: in state 2, 3 characters give an offset of 48, and a full 20
        // give 19 * 16 = 304.
        x = record_x(195) + 16 * (n == full ? n - 1 : n);
        y = USER_INPUT_STATUS == 2 ? 145 : 180;
    } else {
        return;
    }
    // Erasing restores only a strip 16 by 4 pixels, 31 rows below y, so the drawn cursor has to
    // stay inside it.
    if (display == 1)
        MTCursor(x, y, 0xFFFF0000, use_font);
    else
        Record_Detail_Restore_OSD((short)x, (short)(y + 31), 16, 4);
}
