// The effects' picture files: headerless 32-bit pixel dumps, blue-green-red-alpha in the file.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "gl/effects/carousel.h"
#include "gl/effects/effects.h"
#include "gl/render_mode.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/vga_3th.h"

namespace {
// Finds and reads the picture for an object: gl_picture_path builds the name from mode, skin,
// language and index, gl_picture_pixels gives the size, and load_image_bounded reads the file and
// puts the colours in GL's order. A mode without pictures, a refused index or a file that does not
// open leaves the buffer as it was, and the caller is not told.
const char kDataDir[] = "/mnt/vod_tolm";

int skin_number() {
    // As unsigned, a negative setting becomes a large number and gets skin 0 like any other value
    // out of range.
    unsigned i = g_SetupData.VGA_BG;
    return i < (unsigned)VGA_BG_MAX ? VGA_BG[i] : 0;
}
}  // namespace

// Counts pixels, not bytes: mode 9 gives 471 x 568 = 267528, which takes 1070112 bytes. The sizes
// must match the source rectangles that init_Object_Es2 uses.
int gl_picture_pixels(void) {
    switch (render_mode) {
    case 4: return 200 * 200;
    case 8: return 357 * 232;
    case 9: return 471 * 568;
    case 10: return main_3th.cur_cate == 0 ? 218 * 293 : 291 * 236;
    default: return 0;
    }
}

bool gl_picture_path(int index, char* path, size_t size) {
    int n = skin_number();
    char language = g_SetupData.Language;
    int mode = render_mode;
    // In mode 9 the index is 16 above the picture number, so 17 means 1 and anything up to 16 is
    // refused.
    int number = mode == 9 ? index - 16 : index;
    if (number <= 0) return false;
    switch (mode) {
    case 4:
        if (language == '2') snprintf(path, size, "%s/vexo/img%d/english/special/%02d.raw", kDataDir, n, index);
        else if (language == '3') snprintf(path, size, "%s/vexo/img%d_german/special/%02d.raw", kDataDir, n, index);
        else snprintf(path, size, "%s/vexo/img%d/special/%02d.raw", kDataDir, n, index);
        return true;
    case 8:
        if (language == '2') snprintf(path, size, "%s/vexo/img%d/english/top_disk/top_disk%02d.pcx", kDataDir, n, index);
        else if (language == '3') snprintf(path, size, "%s/vexo/img%d_german/top_disk/top_disk%02d.pcx", kDataDir, n, index);
        else snprintf(path, size, "%s/vexo/img%d/top_disk/newtop_disk%02d.pcx", kDataDir, n, index);
        return true;
    case 9: {
        // The first flag wins when both are set.
        const char* side = up_down.icon_state[0] ? "_L" : up_down.icon_state[1] ? "_R" : "";
        snprintf(path, size, "%s/vexo/img%d/top_disk/top_disk_sl_%d%s.pcx", kDataDir, n, number, side);
        return true;
    }
    case 10: {
        // These pictures depend on neither skin nor language.
        if (main_3th.cur_cate != 0) {
            snprintf(path, size, "%s/vexo/img_new/main_hot%d.pcx", kDataDir, index);
            return true;
        }
        if (language == '3') {
            snprintf(path, size, "%s/vexo/img%d_german/main%d.pcx", kDataDir, n, index);
            return true;
        }
        // The range test guards the array. Index 3 with main_req_icon[2] at 5 and skin 0 ends in
        // img0/main_5_3.pcx, with cht/ before the name for language '1'.
        int pair = index >= 1 && index <= 7 ? main_3th.main_req_icon[index - 1] : 0;
        const char* sub = language == '2' ? "english/" : language == '1' ? "cht/" : "";
        snprintf(path, size, "%s/vexo/img%d/%smain_%d_%d.pcx", kDataDir, n, sub, pair, index);
        return true;
    }
    default: return false;
    }
}

void load_image_bounded(int index, char* p, int capacity) {
    char path[256];
    int pixels = gl_picture_pixels();
    if (p == nullptr || pixels <= 0 || !gl_picture_path(index, path, sizeof path)) return;
    // The smaller count limits both the read and the swap below.
    if (pixels > capacity) pixels = capacity;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        DPRINTF(2, "load [%s] fail !!", path);
        return;
    }
    size_t got = fread(p, 4, (size_t)pixels, f);
    fclose(f);
    (void)got;  // a short file leaves the rest as it was
    // Swaps blue and red in place, since load_texture hands the buffer to GL as RGBA.
    for (int i = 0; i < pixels; i++) {
        char t = p[i * 4];
        p[i * 4] = p[i * 4 + 2];
        p[i * 4 + 2] = t;
    }
}

// The capacity is the mode's full size, so p must have room for that many pixels.
void load_Image(int index, char* p) { load_image_bounded(index, p, gl_picture_pixels()); }
