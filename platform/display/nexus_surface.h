// Graphics surfaces of the platform library: pictures in platform memory that the 2-D engine,
// the displays and the processor draw into.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/nexus_platform.h"

typedef struct NEXUS_Surface* NEXUS_SurfaceHandle;

// 32-bit pixels, rows 4 x width bytes apart: ARGB is one word A, R, G, B from the high byte
// down; ABGR is A, B, G, R from the high byte down (in memory R, G, B, A, as picture files and
// GL read-backs hold them). The 2-D engine works in these two and converts between them: every
// blit and fill works in the output's format. The other formats exist for the picture loaders
// only: such surfaces can be created and written by the processor, but the 2-D engine refuses
// them (NEXUS_NOT_SUPPORTED), but for the YCbCr 4:2:2 format as a blit's source, which it
// converts to ARGB on the way in (JFIF full range), and a display shows nothing of them. Their rows are packed (palette
// 2/4/8 bits a pixel rounded up to a byte, R5G6B5, A1R5G5B5 and R4G4B4A4 2 bytes, A8 1 byte, the YCbCr 4:2:2 format 2 bytes a
// pixel, Y0 Cb Y1 Cr for each pair).
enum NEXUS_PixelFormat {
    NEXUS_PixelFormat_eUnknown = 0,
    NEXUS_PixelFormat_eA8_R8_G8_B8,
    NEXUS_PixelFormat_eA8_B8_G8_R8,
    NEXUS_PixelFormat_ePalette2,
    NEXUS_PixelFormat_ePalette4,
    NEXUS_PixelFormat_ePalette8,
    NEXUS_PixelFormat_eR5_G6_B5,
    NEXUS_PixelFormat_eY08_Cb8_Y18_Cr8,
    NEXUS_PixelFormat_eA1_R5_G5_B5,
    NEXUS_PixelFormat_eR4_G4_B4_A4,
    NEXUS_PixelFormat_eA8,
};

struct NEXUS_SurfaceCreateSettings {
    NEXUS_PixelFormat pixelFormat;
    uint16_t width;
    uint16_t height;
    NEXUS_HeapHandle heap;  // ignored: every surface lives in heap 0
};

struct NEXUS_SurfaceMemory {
    void* buffer;       // first pixel of the first row
    unsigned pitch;     // bytes from one row to the next (4 x width for ARGB)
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
