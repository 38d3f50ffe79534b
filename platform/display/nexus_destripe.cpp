/*
 * Copies a captured picture row by row into an ARGB8888 surface, without scaling. Handles and
 * pixel format are checked first, so a refused call leaves the target untouched.
 */
#include "platform/display/nexus_destripe.h"

#include <algorithm>
#include <cstring>

#include "platform/display/nexus_surface.h"

NEXUS_Error NEXUS_Graphics2D_DestripeToSurface(NEXUS_Graphics2DHandle graphics, NEXUS_StripedSurfaceHandle striped,
                                               NEXUS_SurfaceHandle target, const NEXUS_Rect* targetRect) {
    if (graphics == nullptr || striped == nullptr || target == nullptr) return NEXUS_INVALID_PARAMETER;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(target, &cs);
    if (cs.pixelFormat != NEXUS_PixelFormat_eA8_R8_G8_B8) return NEXUS_INVALID_PARAMETER;
    unsigned width = 0, height = 0;
    const uint32_t* pixels = plat_striped_surface_pixels(striped, &width, &height);
    if (pixels == nullptr) return NEXUS_INVALID_PARAMETER;
    NEXUS_Rect rect = targetRect ? *targetRect : NEXUS_Rect{0, 0, cs.width, cs.height};
    NEXUS_SurfaceMemory mem;
    if (NEXUS_Surface_GetMemory(target, &mem) != NEXUS_SUCCESS) return NEXUS_INVALID_PARAMETER;
    int x0 = std::max<int>(rect.x, 0), y0 = std::max<int>(rect.y, 0);
    // The smallest of picture, rectangle and remaining target wins: a 1920 wide picture with a
    // 1280 wide rectangle at x 100 of a 1280 wide target copies 1180 pixels.
    int w = std::min<int>({(int)width, (int)rect.width, (int)cs.width - x0});
    int h = std::min<int>({(int)height, (int)rect.height, (int)cs.height - y0});
    for (int row = 0; row < h; row++) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mem.buffer) + (size_t)(y0 + row) * mem.pitch);
        // Source rows are width pixels apart, target rows pitch bytes. A start beyond the right
        // edge makes w negative, which as size_t would be a huge length.
        memcpy(out + x0, pixels + (size_t)row * width, (size_t)std::max(w, 0) * 4);
    }
    return NEXUS_SUCCESS;
}
