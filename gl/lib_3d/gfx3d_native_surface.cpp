// Native surfaces of the GFX3D layer: surfaces in the layer's pixel formats, BMP pictures, palettes
// and the one scratch surface that blits between differently sized inputs go through.
#include <cstdio>
#include <cstring>
#include <vector>

#include "gl/lib_3d/gfx3d_native.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "vexo_vga/frame/vga_surface.h"

static NEXUS_SurfaceHandle g_scratchSurface;  // owner of the native display only
// Size of the scratch surface, both zero while there is none. They must change together with the
// handle, because GetScratchSurface decides from them whether to grow.
static int g_iScratchWidth, g_iScratchHeight;

// A surface of a size the platform's 16-bit fields hold, or null.
static NEXUS_SurfaceHandle sized_surface(NEXUS_PixelFormat format, int w, int h) {
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return nullptr;
    return vexo_surface_create(w, h, format);
}

// ppvMemory works both ways. A non-null pointer on entry names pixels to copy into the new
// surface; on return it points at the surface's own memory, which is gone once the surface is
// destroyed. Callers without pixels must set it to null first.
NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_Create(GFX3D_NATIVE_Display, int iWidth, int iHeight, int iAlpha, int iRed,
                                                void** ppvMemory) {
    NEXUS_SurfaceHandle surface = sized_surface(GFX3D_NATIVE_P_GetPixelFormat(iAlpha, iRed), iWidth, iHeight);
    if (surface == nullptr) return nullptr;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    // The host's surfaces own their memory: caller memory is filled from the surface instead.
    if (ppvMemory != nullptr && *ppvMemory != nullptr) memcpy(mem.buffer, *ppvMemory, mem.bufferSize);
    if (ppvMemory != nullptr) *ppvMemory = mem.buffer;
    return surface;
}

NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_LoadImage(GFX3D_NATIVE_Display, const char*, int*, int*, void**) {
    return nullptr;
}

namespace {
// Built byte by byte, so neither alignment nor host byte order matters: 36 04 00 00 in hex gives
// 1078. The cast keeps a top byte of 0x80 or more from shifting into the sign bit of an int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

// A file that cannot be opened and an empty one both give an empty vector, which LoadBitmap turns
// away by its size check.
std::vector<unsigned char> read_file(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return bytes;
    unsigned char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}
}  // namespace

NEXUS_SurfaceHandle GFX3D_NATIVE_Surface_LoadBitmap(GFX3D_NATIVE_Display Display, const char* pszFilename,
                                                    int* piWidth, int* piHeight, void** ppvMemory,
                                                    uint32_t** ppulPalette) {
    const std::vector<unsigned char> file = read_file(pszFilename);
    // Bytes 28 and 29 are the last header bytes read below, so 30 is the least that keeps those
    // reads in bounds.
    if (file.size() < 30) return nullptr;
    const uint32_t offset = le32(&file[10]);
    const int w = (int)le32(&file[18]), h = (int)le32(&file[22]);
    const int bpp = file[28] | file[29] << 8;
    // A height stored as negative, which marks a top-down BMP, is refused here too; the row loop
    // relies on bottom-up order.
    if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF || (bpp != 8 && bpp != 24 && bpp != 32)) return nullptr;
    // BMP rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16. The test after
    // this compares the offset with the file size first, so its subtraction cannot wrap.
    const size_t stride = ((size_t)w * (bpp / 8) + 3) & ~(size_t)3;
    // The header's sizes come from outside: the rows must lie inside the file.
    if (offset > file.size() || stride * (size_t)h > file.size() - offset) return nullptr;
    const bool palette = bpp == 8;
    NEXUS_SurfaceHandle surface =
        sized_surface(palette ? NEXUS_PixelFormat_ePalette8 : NEXUS_PixelFormat_eA8_R8_G8_B8, w, h);
    if (surface == nullptr) return nullptr;
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    for (int row = 0; row < h; row++) {
        // With 3 rows, surface row 0 comes from file row 2. Source rows step by the file's stride
        // and target rows by the surface's pitch, which may differ.
        const unsigned char* src = &file[offset + stride * (size_t)(h - 1 - row)];  // bottom-up rows
        unsigned char* dst = static_cast<unsigned char*>(mem.buffer) + (size_t)row * mem.pitch;
        if (palette) {
            memcpy(dst, src, (size_t)w);
            continue;
        }
        for (int x = 0; x < w; x++) {
            const unsigned char* p = src + (size_t)x * (bpp / 8);
            // The file stores blue, green, red, so bytes 10 20 30 in hex become 0xFF302010. Alpha
            // is forced to opaque, and the fourth byte of a 32-bit pixel is ignored.
            reinterpret_cast<uint32_t*>(dst)[x] = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        }
    }
    if (palette && ppulPalette != nullptr) {
        void* table = nullptr;
        if (NEXUS_Memory_Allocate(256 * 4, nullptr, &table) == NEXUS_SUCCESS) *ppulPalette = (uint32_t*)table;
        GFX3D_NATIVE_Surface_UpdatePalette(Display, *ppulPalette);
    }
    *piWidth = w;
    *piHeight = h;
    if (ppvMemory != nullptr) *ppvMemory = mem.buffer;
    return surface;
}

void GFX3D_NATIVE_Surface_UpdatePalette(GFX3D_NATIVE_Display, uint32_t*) {}  // the host needs no flush
void GFX3D_NATIVE_Surface_DestroyPalette(GFX3D_NATIVE_Display, uint32_t*) {}

// The pitch is in bytes and may exceed width times pixel size, so callers must step from row to
// row by it.
void GFX3D_NATIVE_Surface_GetAddress(GFX3D_NATIVE_Display, NEXUS_SurfaceHandle Surface, void** ppvAddress,
                                     int* piPitch) {
    NEXUS_SurfaceMemory mem{};
    NEXUS_Surface_GetMemory(Surface, &mem);
    *ppvAddress = mem.buffer;
    *piPitch = (int)mem.pitch;
}

// Hands out the one shared scratch surface, which only grows: after 100 by 50, a request for 60 by
// 80 makes it 100 by 80, and 90 by 70 then reuses that. The surface may exceed the request, so
// callers must keep to pScratchRect. Growing drops the old contents and makes earlier handles
// invalid.
NEXUS_SurfaceHandle GFX3D_NATIVE_P_GetScratchSurface(const GFX3D_Rect* pCreateRect, GFX3D_Rect* pScratchRect) {
    const int w = pCreateRect->iWidth > g_iScratchWidth ? pCreateRect->iWidth : g_iScratchWidth;
    const int h = pCreateRect->iHeight > g_iScratchHeight ? pCreateRect->iHeight : g_iScratchHeight;
    if (g_scratchSurface == nullptr || w != g_iScratchWidth || h != g_iScratchHeight) {
        // The larger surface is created before the old one is destroyed, so a failure leaves the
        // old one and its size in place.
        NEXUS_SurfaceHandle grown = GFX3D_NATIVE_Surface_Create(nullptr, w, h, 8, 1, nullptr);
        if (grown == nullptr) return nullptr;
        if (g_scratchSurface != nullptr) NEXUS_Surface_Destroy(g_scratchSurface);
        g_scratchSurface = grown;
        g_iScratchWidth = w;
        g_iScratchHeight = h;
    }
    *pScratchRect = GFX3D_Rect{0, 0, pCreateRect->iWidth, pCreateRect->iHeight};
    return g_scratchSurface;
}

void GFX3D_NATIVE_P_FreeScratchSurface(void) {
    if (g_scratchSurface != nullptr) NEXUS_Surface_Destroy(g_scratchSurface);
    g_scratchSurface = nullptr;
    // Without this reset the next request would be raised to the old size.
    g_iScratchWidth = g_iScratchHeight = 0;
}
