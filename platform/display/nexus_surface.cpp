#include <atomic>

#include "platform/display/nexus_display_impl.h"

namespace {
std::atomic<bool> g_fail{false};
}

void plat_surface_set_fail(bool fail) { g_fail.store(fail); }

void NEXUS_Surface_GetDefaultCreateSettings(NEXUS_SurfaceCreateSettings* settings) {
    *settings = NEXUS_SurfaceCreateSettings{};
    settings->pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
}

NEXUS_SurfaceHandle NEXUS_Surface_Create(const NEXUS_SurfaceCreateSettings* settings) {
    if (settings == nullptr || g_fail.load()) return nullptr;
    if (settings->pixelFormat != NEXUS_PixelFormat_eA8_R8_G8_B8 &&
        settings->pixelFormat != NEXUS_PixelFormat_eA8_B8_G8_R8)
        return nullptr;
    if (settings->width == 0 || settings->height == 0) return nullptr;
    size_t bytes = (size_t)settings->width * settings->height * 4u;
    void* memory = nullptr;
    // Platform memory is zero-filled: a new surface is transparent black.
    if (NEXUS_Memory_Allocate(bytes, nullptr, &memory) != NEXUS_SUCCESS) return nullptr;
    auto* s = new NEXUS_Surface;
    s->create = *settings;
    s->pixels = static_cast<uint32_t*>(memory);
    s->pitch = settings->width * 4u;
    return s;
}

void NEXUS_Surface_Destroy(NEXUS_SurfaceHandle surface) {
    if (surface == nullptr) return;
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
    memory->bufferSize = (size_t)surface->pitch * surface->create.height;
    return NEXUS_SUCCESS;
}

void NEXUS_Surface_Flush(NEXUS_SurfaceHandle) {}
