// The main page's path and the pictures of its path modes ("firstpath.bin", "First_pcx.png",
// "First_mode.pcx"), and the preview button's caption surface.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"

// Entries 0 to 129 hold the item pictures cut by load_items, and entry 130 holds the mode picture.
Surface g_First_Surface[131];
Surface g_preview_tip_surface;
short* First_Path;
// Counted in bytes, not in points: 400 here means 200 shorts in First_Path.
int First_path_size;

namespace {
constexpr int kPictures = 130, kSide = 250, kPictureBytes = kSide * kSide * 4;

void rotation_path(char* out, size_t size, const char* name, bool language) {
    if (language) {
        vga_path_l(out, size, "rotation/", name);
        return;
    }
    char sub[64];
    snprintf(sub, sizeof sub, "rotation/%s", name);
    vga_path_s(out, size, sub);
}

// Zeroes the size along with the path, so the two never disagree after a release.
void free_all() {
    rotation::release(reinterpret_cast<void**>(&First_Path));
    First_path_size = 0;
    for (Surface& s : g_First_Surface) rotation::drop(&s);
}

// The whole path file; false when it cannot be opened or measured.
bool load_path() {
    char path[256];
    rotation_path(path, sizeof path, "firstpath.bin", false);
    FILE* f = plat_fopen(path, "rb");
    // Stays -1 if the open, the seek or the measuring fails, so one test below covers all three; f
    // may be null there.
    long size = -1;
    if (f != nullptr && fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    if (size < 0) {
        fprintf(stderr, "file %s operation err: at:%s,%d\n", path, __FILE_NAME__, __LINE__);
        if (f != nullptr) fclose(f);
        return false;
    }
    printf("First_path_size = %d\n", (int)size);
    // A failed allocation still ends in true with size 0, so the pictures are loaded even without
    // a path.
    First_Path = static_cast<short*>(rotation::alloc((size_t)size));
    // Measuring left the position at the end of the file, where fread would return nothing.
    rewind(f);
    // The size is what was read: a file that shrank gives fewer points, never unread ones.
    First_path_size = First_Path != nullptr ? (int)fread(First_Path, 1, (size_t)size, f) : 0;
    fclose(f);
    return true;
}

// A picture of the work surface into a new surface of the rectangle's size.
void cut(Surface* work, Surface* into, int x, int y, int w, int h) {
    rotation::make(into, w, h);
    vga_copy(&work->surface, x, y, &into->surface, 0, 0, w, h);
}

void load_items(FILE* f, Surface* work) {
    for (int i = 0; i < kPictures; i++) {
        // Records are read one after another through the same work surface. A short read
        // overwrites it with 0xFF, otherwise the previous item's pixels would be cut again.
        if (rotation::read_into(f, work, kPictureBytes) != (size_t)kPictureBytes) vga_fill_surface(work->surface, 0xFF);
        // Items 0, 26, 52, 78 and 104 get the wide cut. Both cuts are centred in the 250-pixel
        // square: 25 + 200 + 25 across and 70 + 110 + 70 down, or 50 + 150 + 50 and 40 + 170 + 40.
        if (i % 26 == 0)
            cut(work, &g_First_Surface[i], 25, 70, 200, 110);
        else
            cut(work, &g_First_Surface[i], 50, 40, 150, 170);
    }
}

void load_mode_picture(Surface* work) {
    char path[256];
    rotation_path(path, sizeof path, "First_mode.pcx", false);
    // Clears the last item's picture, so a missing file gives a blank entry 130.
    vga_fill_surface(work->surface, 0);
    if (FILE* f = plat_fopen(path, "rb")) {
        if (rotation::read_into(f, work, kPictureBytes) != (size_t)kPictureBytes) vga_fill_surface(work->surface, 0);
        fclose(f);
    } else {
        rotation::report(__FILE_NAME__, __LINE__, path);
    }
    cut(work, &g_First_Surface[130], 18, 81, 207, 59);
}
}  // namespace

// Flag 1 only frees; any other value frees and then rebuilds, so repeated calls do not pile up
// surfaces.
void Vexo_Create_First(int create_flag) {
    free_all();
    if (create_flag == 1) return;
    g_First_direction = 1;
    if (!load_path()) return;
    char path[256];
    rotation_path(path, sizeof path, "First_pcx.png", true);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        rotation::report(__FILE_NAME__, __LINE__, path);
        return;
    }
    Surface work{};
    rotation::make(&work, kSide, kSide);
    load_items(f, &work);
    fclose(f);
    g_First_mode_index = g_basic_setting.VGA_First_index;
    load_mode_picture(&work);
    rotation::drop(&work);
}

// Flag 1 drops the surface, 0 makes and fills it, and other values refill the one that exists.
void preview_tip_surface(int create_flag) {
    if (create_flag == 1) {
        rotation::drop(&g_preview_tip_surface);
        return;
    }
    if (create_flag == 0) rotation::make(&g_preview_tip_surface, 256, 64);
    Surface& s = g_preview_tip_surface;
    if (s.surface == nullptr) return;
    vga_fill_surface(s.surface, 0x7F);
    char path[256];
    vga_path_s(path, sizeof path, "preview_tip.pcx");
    size_t got = 0;
    if (FILE* f = plat_fopen(path, "rb")) {
        got = rotation::read_into(f, &s, 32768);
        fclose(f);
    }
    // A missing file leaves got at 0, so it falls back to the drawn text just as a short one does.
    if (got == 32768) return;
    const char* text = preview_str[0] != nullptr ? preview_str[0] : "";
    DPRINTF(2, "No preview_tip.pcx \n");
    DPRINTF(2, "Use string:%s \n", text);
    const bool skin2 = vga_skin_number() == 2;
    show_str32v_string(skin2 ? 0xFF000000 : 0xFFFFFFFF, skin2 ? 0xFFFF0000 : 0xFF0000FF, text,
                       static_cast<uint32_t*>(s.mem.buffer), nullptr, 256);
    // The text was written through the CPU's pointer, so the cache must be flushed before the
    // graphics hardware reads the surface.
    NEXUS_Surface_Flush(s.surface);
}
