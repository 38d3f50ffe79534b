// The pack reader shared by every icon pack loader.
#include "vexo_vga/3d_ui/shell/icon_pack.h"

#include <cstdarg>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"

namespace {
constexpr const char* kDataDir = "/mnt/vod_tolm";
constexpr long long kMaxSide = 65535;  // the surface's sides are 16-bit

// Checked before a side is narrowed to uint16_t: 65536 would wrap to 0 there.
bool side_ok(int v) { return v > 0 && v <= kMaxSide; }
}  // namespace

void pack_path(char* out, size_t size, const char* name, bool german_variant) {
    pack_path_of_skin(out, size, vga_skin_number(), name, german_variant);
}

// Only languages '1' and '2' use skin number n; '3' and the default read from img_new and ignore
// it, and german_variant matters for '3' alone. With language '2', n = 2 and name "a" the path is
// /mnt/vod_tolm/vexo/img2/english/a.
void pack_path_of_skin(char* out, size_t size, int n, const char* name, bool german_variant) {
    switch (g_SetupData.Language) {
    case '1': snprintf(out, size, "%s/vexo/img%d/cht/%s", kDataDir, n, name); break;
    case '2': snprintf(out, size, "%s/vexo/img%d/english/%s", kDataDir, n, name); break;
    case '3':
        snprintf(out, size, "%s/vexo/img_new/%s%s", kDataDir, german_variant ? "german/" : "", name);
        break;
    default: snprintf(out, size, "%s/vexo/img_new/%s", kDataDir, name); break;
    }
}

// The english and german parts go in as they are, so each must bring its own slashes at both ends.
void pack_path_skin(char* out, size_t size, const char* name, const char* english, const char* german) {
    const char* sub = g_SetupData.Language == '1'   ? "/cht/"
                      : g_SetupData.Language == '2' ? english
                      : g_SetupData.Language == '3' ? german
                                                    : "/";
    snprintf(out, size, "%s/vexo/img%d%s%s", kDataDir, vga_skin_number(), sub, name);
}

// A bad side or a failed creation gives a null handle. If only the memory lookup fails, the
// surface stays but mem is empty, and fill then skips the pixels. The caller frees the result with
// pack_free.
Surface pack_surface(int w, int h) {
    Surface s{};
    if (!side_ok(w) || !side_ok(h)) return s;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = (uint16_t)w;
    cs.height = (uint16_t)h;
    s.surface = NEXUS_Surface_Create(&cs);
    if (s.surface != nullptr && NEXUS_Surface_GetMemory(s.surface, &s.mem) != NEXUS_SUCCESS) s.mem = {};
    return s;
}

// Clearing the struct makes a second call harmless.
void pack_free(Surface* s) {
    if (s->surface != nullptr) NEXUS_Surface_Destroy(s->surface);
    *s = Surface{};
}

void pack_free(NEXUS_SurfaceHandle* h) {
    if (*h != nullptr) NEXUS_Surface_Destroy(*h);
    *h = nullptr;
}

void pack_free(Singer_Slide* s) {
    if (s->surface != nullptr) NEXUS_Surface_Destroy(s->surface);
    *s = Singer_Slide{};
}

IconPack::IconPack(const char* path) : f_(plat_fopen(path, "rb")) {
    // Until a first line is read the buffer holds the path, so with a file that did not open
    // line() parses this text.
    snprintf(line_, sizeof line_, "%s", path);
}

IconPack::~IconPack() {
    if (f_ != nullptr) fclose(f_);
}

// Returns vsscanf's count; fields that do not match keep their old values. Text lines and pixels
// share one file position, so calls must follow the pack's order.
int IconPack::line(const char* fmt, ...) {
    if (f_ != nullptr) fgets(line_, sizeof line_, f_);  // at the end the buffer keeps the last line
    va_list ap;
    va_start(ap, fmt);
    int got = vsscanf(line_, fmt, ap);
    va_end(ap);
    return got;
}

void IconPack::rect(Rect* r) { line("%d,%d,%d,%d", &r->x, &r->y, &r->w, &r->h); }

void IconPack::rects(Rect* a, Rect* b) {
    line("%d,%d,%d,%d,%d,%d,%d,%d", &a->x, &a->y, &a->w, &a->h, &b->x, &b->y, &b->w, &b->h);
}

void IconPack::skip(int w, int h) {
    if (f_ == nullptr || w <= 0 || h <= 0) return;
    // Widened before multiplying, as four bytes per pixel can overflow an int.
    long long bytes = (long long)w * h * 4;
    fseeko(f_, (off_t)bytes, SEEK_CUR);
}

// Moves the file past the whole w by h picture even when the surface holds less, so the next read
// starts in the right place.
void IconPack::fill(const Surface& s, int w, int h) {
    auto* row = static_cast<unsigned char*>(s.mem.buffer);
    if (row == nullptr || !side_ok(w) || !side_ok(h)) {
        skip(w, h);
        return;
    }
    size_t row_bytes = (size_t)w * 4;
    size_t rows = (size_t)h;
    // Never past the surface: its rows may be fewer or narrower than the picture says.
    size_t keep = row_bytes < s.mem.pitch ? row_bytes : s.mem.pitch;
    size_t have_rows = s.mem.pitch ? s.mem.bufferSize / s.mem.pitch : 0;
    if (f_ != nullptr) {
        // Without row padding the picture is one block and needs a single read.
        if (keep == row_bytes && s.mem.pitch == row_bytes && rows <= have_rows) {
            fread(row, 1, row_bytes * rows, f_);
        } else {
            for (size_t y = 0; y < rows; y++) {
                if (y < have_rows) {
                    if (fread(row + y * s.mem.pitch, 1, keep, f_) != keep) break;
                    // With w = 100 and a pitch of 384, 384 of the row's 400 bytes are read and 16
                    // skipped.
                    if (keep < row_bytes) fseeko(f_, (off_t)(row_bytes - keep), SEEK_CUR);
                } else {
                    fseeko(f_, (off_t)row_bytes, SEEK_CUR);
                }
            }
        }
    }
    NEXUS_Surface_Flush(s.surface);
}

// Overwrites s without freeing it, so release an earlier surface first.
void IconPack::picture(Surface* s, int w, int h) {
    *s = pack_surface(w, h);
    fill(*s, w, h);
}

void IconPack::picture(NEXUS_SurfaceHandle* h, const Rect& size) {
    Surface s;
    picture(&s, size);
    *h = s.surface;
}

void pack_log_end() { DPRINTF(4, "======================="); }

// Call it straight after the failed open, since perror reports the current errno.
void pack_log_missing(const char* path, bool with_path) {
    if (with_path)
        DPRINTF(1, "Open file ERR:%s", path);
    else
        DPRINTF(1, "Open file ERR:");
    perror("");
}
