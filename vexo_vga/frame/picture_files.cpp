// The skin's picture files: raw ARGB dumps read straight into surface memory, ".dat" packs of
// them, and the cursor files with their own byte order and alpha.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_surface.h"

namespace {
constexpr const char* kDataDir = "/mnt/vod_tolm";

// Language holds a digit character, not a number. The named directories end in their own slash
// because vga_path_l joins the parts without adding one.
const char* language_dir() {
    if (g_SetupData.Language == '1') return "cht/";
    if (g_SetupData.Language == '2') return "english/";
    return "";
}

// Gives null for a null surface or when the platform refuses its memory. bytes is written only on
// success, so callers set it to 0 first.
void* memory_of(NEXUS_SurfaceHandle surface, size_t* bytes) {
    NEXUS_SurfaceMemory mem;
    if (surface == nullptr || NEXUS_Surface_GetMemory(surface, &mem) != NEXUS_SUCCESS) return nullptr;
    *bytes = mem.bufferSize;
    return mem.buffer;
}

// Reads up to bytes into a surface's memory, never past its end; the count read, or -1 without
// a file.
long read_into(NEXUS_SurfaceHandle surface, const char* path, size_t bytes) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return -1;
    size_t room = 0;
    void* buffer = memory_of(surface, &room);
    size_t got = buffer != nullptr ? fread(buffer, 1, bytes < room ? bytes : room, f) : 0;
    fclose(f);
    // The processor wrote the pixels through its cache. Without the flush the graphics hardware
    // could still blit the old memory.
    if (surface != nullptr) NEXUS_Surface_Flush(surface);
    // A surface without memory gives 0 here, so -1 keeps the single meaning that the file did not
    // open.
    return (long)got;
}

void report_missing(int line) {
    fprintf(stderr, "[%s,%d]", __FILE_NAME__, line);
    fprintf(stderr, "%s\n", strerror(errno));
}

// One cursor file into a cursor surface: bytes alpha, red, green, blue; the alpha byte counts
// transparency, so it is turned round. A short file leaves the rest of the picture.
bool read_cursor(NEXUS_SurfaceHandle surface, const char* path) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return false;
    size_t room = 0;
    auto* words = static_cast<uint32_t*>(memory_of(surface, &room));
    unsigned char px[4];
    // The file is read last in the condition, so a pixel is taken only when it has a place among
    // the 1024 of the cursor and in the surface's memory.
    for (size_t i = 0; words != nullptr && i < 32 * 32 && (i + 1) * 4 <= room && fread(px, 1, 4, f) == 4; i++) {
        // The top bit of the file's byte is dropped and the rest doubled: 0 gives 254, 100 gives
        // 54 and 127 gives 0, while 128 counts as 0 again.
        uint32_t alpha = 254u - 2u * (px[0] % 128u);
        words[i] = alpha << 24 | (uint32_t)px[1] << 16 | (uint32_t)px[2] << 8 | px[3];
    }
    fclose(f);
    NEXUS_Surface_Flush(surface);
    return true;
}
}  // namespace

// The setting is an index into VGA_BG, not the skin number itself. The remainder brings a value of
// VGA_BG_MAX back to entry 0.
int vga_skin_number() { return VGA_BG[g_SetupData.VGA_BG % VGA_BG_MAX]; }

void vga_path_s(char* out, size_t size, const char* name) {
    snprintf(out, size, "%s/vexo/img%d/%s", kDataDir, vga_skin_number(), name);
}

// sub may be null; otherwise it must end in its own slash. Skin 3 with Language '2', no sub and
// the name "a.dat" gives /mnt/vod_tolm/vexo/img3/english/a.dat.
void vga_path_l(char* out, size_t size, const char* sub, const char* name) {
    snprintf(out, size, "%s/vexo/img%d/%s%s%s", kDataDir, vga_skin_number(), language_dir(), sub ? sub : "", name);
}

void vga_path_b(char* out, size_t size, const char* name) {
    // This tests the raw setting, not the skin number that vga_skin_number looks up from it.
    if (*language_dir() == '\0' && g_SetupData.VGA_BG == 2)
        snprintf(out, size, "%s/vexo/img4/%s", kDataDir, name);
    else
        vga_path_l(out, size, nullptr, name);
}

// The one byte goes into all four channels: 0xFF makes opaque white, 0 makes clear pixels.
void vga_fill_surface(NEXUS_SurfaceHandle surface, int byte) {
    size_t bytes = 0;
    void* buffer = memory_of(surface, &bytes);
    if (buffer != nullptr) memset(buffer, byte, bytes);
    if (surface != nullptr) NEXUS_Surface_Flush(surface);
}

// The caller owns the returned platform memory. Null means the allocation failed; a file that
// can't be opened still gives a buffer, so only the log tells of it.
void* vga_read_picture_buffer(const char* path, size_t bytes) {
    void* buffer = nullptr;
    // Platform memory comes zeroed: a short or missing file leaves the rest clear.
    if (NEXUS_Memory_Allocate(bytes, nullptr, &buffer) != NEXUS_SUCCESS || buffer == nullptr) return nullptr;
    printf("%s open\n", path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        printf("%s open error\n", path);
        return buffer;
    }
    if (fread(buffer, 1, bytes, f) != bytes) printf("%s short\n", path);
    fclose(f);
    return buffer;
}

// Returns 1 for a whole picture, 0 for a partial one and -1 without a file. An 80 by 80 picture
// needs 25600 bytes; a surface with less memory gives 0 even if the file is complete.
int vga_read_picture(NEXUS_SurfaceHandle surface, const char* path, int width, int height) {
    printf("%s open\n", path);
    long got = read_into(surface, path, (size_t)width * height * 4);
    if (got < 0) {
        printf("%s open error\n", path);
        return -1;
    }
    return got == (long)width * height * 4 ? 1 : 0;
}

// The pack is read without any header or size table: each picture takes as many bytes as its
// surface's memory holds. Surfaces must therefore have the sizes and order used in the pack.
int vga_read_pack(Surface* surfaces, int first, int count, const char* path) {
    printf("%s open\n", path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        printf("%s open error\n", path);
        return -1;
    }
    bool whole = true;
    for (int i = first; i < first + count; i++) {
        size_t room = 0;
        void* buffer = memory_of(surfaces[i].surface, &room);
        if (buffer == nullptr) continue;
        // A short pack fills what it holds; the pictures after it stay as they were.
        if (fread(buffer, 1, room, f) != room) whole = false;
        NEXUS_Surface_Flush(surfaces[i].surface);
        if (!whole) break;
    }
    fclose(f);
    return whole ? 1 : 0;
}

// A missing file is always reported, a short one only on request. The count is returned either
// way, so callers choose their own fallback.
long vga_read_reported(NEXUS_SurfaceHandle surface, const char* path, size_t bytes, bool report_short) {
    fprintf(stderr, "%s\n", path);
    long got = read_into(surface, path, bytes);
    if (got < 0 || (report_short && (size_t)got != bytes)) report_missing(__LINE__);
    return got;
}

void vga_read_background(NEXUS_SurfaceHandle surface, const char* name) {
    char path[256];
    vga_path_b(path, sizeof path, name);
    // A missing file (-1) and a short one both fail this test, so a partly read background is
    // painted over in white.
    if (vga_read_reported(surface, path, 1280u * 720u * 4u, false) != 1280L * 720L * 4L) vga_fill_surface(surface, 0xFF);
}

void vga_read_framed(Surface* s, const char* name, int width, int height, bool keep_missing) {
    char path[256];
    vga_path_s(path, sizeof path, name);
    long got = vga_read_reported(s->surface, path, (size_t)width * height * 4, false);
    // keep_missing spares the old picture only when no file opened. After a short read part of it
    // is already overwritten, so the surface turns white regardless.
    if (got < 0 && keep_missing) return;
    if (got != (long)width * height * 4) vga_fill_surface(s->surface, 0xFF);
}

void vga_read_cursors(bool at_creation) {
    int n = vga_skin_number();
    // Other skins leave both cursor surfaces as they are. Skin 1 has its own pair of files, skins
    // 2 and 3 share the second pair.
    if (n < 1 || n > 3) return;
    const char* file_a = n == 1 ? "/mnt/vod_tolm/vexo/data/mouse" : "/mnt/vod_tolm/vexo/data/mouse2";
    const char* file_b = n == 1 ? "/mnt/vod_tolm/vexo/data/mouse1" : "/mnt/vod_tolm/vexo/data/mouse3";
    // These names serve the log only; at_creation likewise changes the logged text, not which
    // files are read.
    const char* name_a = n == 1 ? "mnt/vod_tolm/mouse" : "mnt/vod_tolm/mouse2";
    const char* name_b = n == 1 ? "mnt/vod_tolm/mouse1" : "mnt/vod_tolm/mouse3";
    if (read_cursor(g_mouse_surface, file_a))
        fprintf(stderr, "open file:%s\n", at_creation ? "mnt/vod_tolm/mouse" : name_a);
    else
        fprintf(stderr, "can't open file:%s\n", at_creation ? "mnt/vod_tolm/mouse" : name_a);
    if (read_cursor(g_mouse_surface1, file_b))
        fprintf(stderr, "open file:%s\n", n == 1 || at_creation ? "mnt/vod_tolm/mouse" : name_b);
    else
        fprintf(stderr, "can't open file:%s\n", at_creation ? "mnt/vod_tolm/mouse1" : name_b);
}
