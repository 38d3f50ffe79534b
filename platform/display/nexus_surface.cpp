/*
 * Creates and destroys pixel surfaces whose memory comes from the platform heap. A create request
 * becomes a packed row length, then a byte count, then one zeroed heap block that the new surface
 * record points to; the settings and memory queries read that record back. Destruction takes the
 * surface off the displays before it gives back the block and the record. A flag shared by the
 * whole process can make creation return null.
 */
#include <atomic>

#include "platform/display/nexus_display_impl.h"

namespace {
std::atomic<bool> g_fail{false};
}

void plat_surface_set_fail(bool fail) { g_fail.store(fail); }

// Bytes of one packed row; 0 for a format this host does not know.
static unsigned row_bytes(NEXUS_PixelFormat format, unsigned width) {
    // Formats below one byte a pixel round up: a width of 5 gives (10 + 7) / 8 = 2 bytes for 2-bit
    // pixels and (20 + 7) / 8 = 3 for 4-bit ones.
    switch (format) {
        case NEXUS_PixelFormat_eA8_R8_G8_B8:
        case NEXUS_PixelFormat_eA8_B8_G8_R8: return width * 4u;
        case NEXUS_PixelFormat_ePalette2: return (width * 2u + 7u) / 8u;
        case NEXUS_PixelFormat_ePalette4: return (width * 4u + 7u) / 8u;
        case NEXUS_PixelFormat_ePalette8:
        case NEXUS_PixelFormat_eA8: return width;
        case NEXUS_PixelFormat_eA1_R5_G5_B5:
        case NEXUS_PixelFormat_eR4_G4_B4_A4:
        case NEXUS_PixelFormat_eR5_G6_B5:
        case NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8: return width * 2u;
        default: return 0;
    }
}

void NEXUS_Surface_GetDefaultCreateSettings(NEXUS_SurfaceCreateSettings* settings) {
    *settings = NEXUS_SurfaceCreateSettings{};
    settings->pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
}

NEXUS_SurfaceHandle NEXUS_Surface_Create(const NEXUS_SurfaceCreateSettings* settings) {
    if (settings == nullptr || g_fail.load()) return nullptr;
    unsigned pitch = row_bytes(settings->pixelFormat, settings->width);
    // A width of 0 also gives a pitch of 0, so it needs no test of its own.
    if (pitch == 0 || settings->height == 0) return nullptr;
    // Whole words, so the engine's word view of an ARGB surface and a packed row share one rule.
    size_t bytes = ((size_t)pitch * settings->height + 3u) & ~(size_t)3u;
    void* memory = nullptr;
    // Platform memory is zero-filled: a new surface is transparent black.
    if (NEXUS_Memory_Allocate(bytes, nullptr, &memory) != NEXUS_SUCCESS) return nullptr;
    auto* s = new NEXUS_Surface;
    s->create = *settings;
    s->pixels = static_cast<uint32_t*>(memory);
    s->pitch = pitch;
    return s;
}

void NEXUS_Surface_Destroy(NEXUS_SurfaceHandle surface) {
    if (surface == nullptr) return;
    // Must come before the two frees, or a display could still point at released pixels.
    plat_displays_forget_surface(surface);
    NEXUS_Memory_Free(surface->pixels);
    delete surface;
}

void NEXUS_Surface_GetCreateSettings(NEXUS_SurfaceHandle surface, NEXUS_SurfaceCreateSettings* settings) {
    if (surface == nullptr) {
        *settings = NEXUS_SurfaceCreateSettings{};
        return;
    }
    *settings = surface->create;
}

NEXUS_Error NEXUS_Surface_GetMemory(NEXUS_SurfaceHandle surface, NEXUS_SurfaceMemory* memory) {
    if (memory == nullptr) return NEXUS_INVALID_PARAMETER;
    *memory = NEXUS_SurfaceMemory{};
    if (surface == nullptr) return NEXUS_INVALID_PARAMETER;
    memory->buffer = surface->pixels;
    memory->pitch = surface->pitch;
    // Without the rounding done at creation: an A8 surface 5 wide and 3 high reports 15 bytes,
    // while 16 were allocated.
    memory->bufferSize = (size_t)surface->pitch * surface->create.height;
    return NEXUS_SUCCESS;
}

void NEXUS_Surface_Flush(NEXUS_SurfaceHandle) {}
