// Checked reading of the USB pages' icon packs.
#include "library/usb/usb_page_pack.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"

// Reads a pack front to back, rectangles as text lines and pictures as raw 32-bit pixels; each
// call starts where the last one stopped, so callers must ask in the file's order. rect and
// picture share the open file, the count of unread bytes and good_, which nothing sets back to
// true: after one fault every later read fails, and a caller may test good() once at the end. This
// constructor keeps the 1280x720 limits, the other takes its own.
UsbPagePack::UsbPagePack(const char* name) : f_(nullptr) {
    snprintf(path_, sizeof path_, "%s/vexo/karpo/lang_%d/%s", "/mnt/vod_tolm", g_Language_Index, name);
    open();
}

UsbPagePack::UsbPagePack(const char* path, int screen_w, int screen_h)
    : f_(nullptr), screen_w_(screen_w), screen_h_(screen_h) {
    snprintf(path_, sizeof path_, "%s", path);
    open();
}

void UsbPagePack::open() {
    f_ = plat_fopen(path_, "rb");
    if (f_ == nullptr) {
        DPRINTF(1, "Reading Picture:%s ", path_);
        DPRINTF(1, "Open file ERR:%s", strerror(errno));
        return;
    }
    DPRINTF(4, "Reading Picture:%s ", path_);
    struct stat st;
    // An unknown size counts as 0 bytes left, so every picture is then refused.
    left_ = fstat(fileno(f_), &st) == 0 ? (long long)st.st_size : 0;
}

UsbPagePack::~UsbPagePack() {
    if (f_ != nullptr) fclose(f_);
}

bool UsbPagePack::rect(Rect* r, int ox, int oy, bool on_screen) {
    *r = Rect{};
    char line[256];
    if (!good() || fgets(line, sizeof line, f_) == nullptr) return good_ = false;
    left_ -= (long long)strlen(line);
    int x, y, w, h;
    if (sscanf(line, "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0) return good_ = false;
    // Added in 64 bits, so a huge number in the file cannot wrap round and pass the tests; x 10
    // with ox 100 gives 110.
    const long long ax = (long long)x + ox, ay = (long long)y + oy;
    if (on_screen && (ax < 0 || ay < 0 || ax + w > screen_w_ || ay + h > screen_h_)) return good_ = false;
    if (!on_screen && (w > screen_w_ || h > screen_h_)) return good_ = false;
    *r = Rect{(int)ax, (int)ay, w, h};
    return true;
}

bool UsbPagePack::picture(NEXUS_SurfaceHandle* out, int w, int h) {
    *out = nullptr;
    const long long bytes = (long long)w * h * 4;
    if (!good() || w <= 0 || h <= 0 || bytes > left_) return good_ = false;
    NEXUS_SurfaceHandle s = usb_page_surface(w, h);
    NEXUS_SurfaceMemory mem{};
    if (s == nullptr || NEXUS_Surface_GetMemory(s, &mem) != NEXUS_SUCCESS || mem.buffer == nullptr) {
        usb_page_free(&s);
        return good_ = false;
    }
    const size_t row = (size_t)w * 4;
    // Row by row, because the surface's pitch may be larger than the w * 4 bytes a row has in the
    // file.
    for (int y = 0; y < h; y++) {
        if (fread(static_cast<unsigned char*>(mem.buffer) + (size_t)y * mem.pitch, 1, row, f_) != row) {
            usb_page_free(&s);
            return good_ = false;
        }
    }
    left_ -= bytes;
    NEXUS_Surface_Flush(s);
    *out = s;
    return true;
}

NEXUS_SurfaceHandle usb_page_surface(int w, int h) {
    // The settings take 16-bit sizes: 65536 would be cut to 0.
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return nullptr;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
    cs.width = (uint16_t)w;
    cs.height = (uint16_t)h;
    return NEXUS_Surface_Create(&cs);
}

void usb_page_free(NEXUS_SurfaceHandle* h) {
    if (*h != nullptr) NEXUS_Surface_Destroy(*h);
    *h = nullptr;
}
