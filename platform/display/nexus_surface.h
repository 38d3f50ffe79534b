// Graphics surfaces of the platform library: pictures in platform memory that the 2-D engine,
// the displays and the processor draw into.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/nexus_platform.h"

typedef struct NEXUS_Surface* NEXUS_SurfaceHandle;

// 32-bit pixels, rows 4 x width bytes apart. ARGB: one 32-bit word A, R, G, B from the high
// byte down. A8_B8_G8_R8: A, B, G, R from the high byte down, so bytes R, G, B, A in memory (the
// order GL reads and uploads); the 2-D engine converts between the two.
enum NEXUS_PixelFormat {
    NEXUS_PixelFormat_eUnknown = 0,
    NEXUS_PixelFormat_eA8_R8_G8_B8,
    NEXUS_PixelFormat_eA8_B8_G8_R8,
};

struct NEXUS_SurfaceCreateSettings {
    NEXUS_PixelFormat pixelFormat;
    uint16_t width;
    uint16_t height;
    NEXUS_HeapHandle heap;  // ignored: every surface lives in heap 0
};

struct NEXUS_SurfaceMemory {
    void* buffer;       // first pixel of the first row
    unsigned pitch;     // bytes from one row to the next (4 x width)
    size_t bufferSize;  // pitch x height
};

void NEXUS_Surface_GetDefaultCreateSettings(NEXUS_SurfaceCreateSettings* settings);
// A zero-filled surface (transparent black), or null when the format is unknown, a side is
// 0, platform memory runs out or creation was made to fail.
NEXUS_SurfaceHandle NEXUS_Surface_Create(const NEXUS_SurfaceCreateSettings* settings);
// Also unbinds the surface from any display that shows it.
void NEXUS_Surface_Destroy(NEXUS_SurfaceHandle surface);
void NEXUS_Surface_GetCreateSettings(NEXUS_SurfaceHandle surface, NEXUS_SurfaceCreateSettings* settings);
// Fills memory with the pixels' address; a null surface gives a null buffer and an error.
NEXUS_Error NEXUS_Surface_GetMemory(NEXUS_SurfaceHandle surface, NEXUS_SurfaceMemory* memory);
// Makes processor writes visible to the engine and displays (nothing to do on this host).
void NEXUS_Surface_Flush(NEXUS_SurfaceHandle surface);

// --- host stand-in controls, for tests ---
// While on, NEXUS_Surface_Create returns null.
void plat_surface_set_fail(bool fail);
