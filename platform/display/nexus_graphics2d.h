// The 2-D engine of the platform library: fills and blits between ARGB surfaces.
//
// On this host the engine works in the caller's thread: every fill and blit is finished when
// its call returns, and the checkpoint reports completion (tests can make it report "busy" a
// few times first). Every call may come from any thread.
//
// Rectangles: a rectangle whose width or height is 0 stands for the whole surface. Every
// rectangle is clipped to its own surface: output pixels outside the output surface, and
// output pixels whose source (or second input) pixel lies outside that surface, are left as
// they were.
//
// Scaling: when the source (or second input) rectangle differs in size from the output
// rectangle it is sampled at pixel centres: output column i of an output rectangle of width
// ow takes source column sx + ((2i + 1) * sw) / (2 * ow), rows alike (integer division).
//
// Pixel formulas. Channels are 0..255; S is the source pixel, D the second input's pixel,
// C the fill colour or constant colour, .a alpha, .c each of red, green and blue in turn;
// div255(x) = floor(x / 255 + 1/2), computed exactly in integers.
//   Fill colour:  eIgnore  O.c = D.c
//                 eCopy    O.c = C.c
//                 eBlend   O.c = div255(C.c * C.a + D.c * (255 - C.a))
//   Fill alpha:   eIgnore  O.a = D.a
//                 eCopy    O.a = C.a
//                 eBlend   O.a = C.a + div255(D.a * (255 - C.a))
//   (D is the pixel being filled.)
//   Blit colour:  eCopySource        O.c = S.c
//                 eUseConstantAlpha  O.c = div255(S.c * C.a + D.c * (255 - C.a))
//                 eUseSourceAlpha    O.c = div255(S.c * S.a + D.c * (255 - S.a))
//   Blit alpha:   eCopySource        O.a = S.a
//                 eCopyDest          O.a = D.a
//                 eCopyConstant      O.a = C.a
//                 eCombine           O.a = S.a + div255(D.a * (255 - S.a))
//                 eSubtractConstant  O.a = S.a - C.a, at least 0 (fades a picture out by C.a)
// A blit without a second input (dest.surface null) takes D = the constant colour, which is
// 0 (transparent black) by default: "use source alpha" then darkens the source by its own
// alpha and "copy dest" gives the constant's alpha.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/nexus_platform.h"
#include "platform/display/nexus_surface.h"

typedef struct NEXUS_Graphics2D* NEXUS_Graphics2DHandle;

// Results of NEXUS_Graphics2D_Checkpoint besides NEXUS_SUCCESS (nothing pending).
#define NEXUS_GRAPHICS2D_QUEUED 0x00010001u  // pending; the callback given will fire
#define NEXUS_GRAPHICS2D_BUSY 0x00010002u    // pending; poll again (polling checkpoints)

struct NEXUS_Graphics2DOpenSettings {
    unsigned maxOperations;  // kept only
};

struct NEXUS_Graphics2DSettings {
    bool pollingCheckpoint;                 // checkpoint answers BUSY instead of QUEUED
    NEXUS_CallbackDesc checkpointCallback;  // kept only
};

enum NEXUS_FillOp : int {
    NEXUS_FillOp_eIgnore = 0,
    NEXUS_FillOp_eCopy,
    NEXUS_FillOp_eBlend,
};

struct NEXUS_Graphics2DFillSettings {
    NEXUS_SurfaceHandle surface;
    NEXUS_Rect rect;
    uint32_t color;  // ARGB
    NEXUS_FillOp colorOp;
    NEXUS_FillOp alphaOp;
};

enum NEXUS_BlitColorOp : int {
    NEXUS_BlitColorOp_eCopySource = 0,
    NEXUS_BlitColorOp_eUseConstantAlpha = 1,
    NEXUS_BlitColorOp_eUseSourceAlpha = 2,
};

enum NEXUS_BlitAlphaOp : int {
    NEXUS_BlitAlphaOp_eCopySource = 0,
    NEXUS_BlitAlphaOp_eCopyDest = 1,
    NEXUS_BlitAlphaOp_eCopyConstant = 2,
    NEXUS_BlitAlphaOp_eCombine = 3,
    NEXUS_BlitAlphaOp_eSubtractConstant = 4,
};

struct NEXUS_Graphics2DBlitInput {
    NEXUS_SurfaceHandle surface;
    NEXUS_Rect rect;
};

struct NEXUS_Graphics2DBlitSettings {
    NEXUS_Graphics2DBlitInput source;
    NEXUS_Graphics2DBlitInput dest;    // second input, may be null
    NEXUS_Graphics2DBlitInput output;  // may be the same surface as either input
    NEXUS_BlitColorOp colorOp;
    NEXUS_BlitAlphaOp alphaOp;
    uint32_t constantColor;  // ARGB, 0 by default
};

// Engine 0 (null for another index); settings may be null.
NEXUS_Graphics2DHandle NEXUS_Graphics2D_Open(unsigned index, const NEXUS_Graphics2DOpenSettings* settings);
// Closing the engine is also where the machine's teardown begins (see plat_snapshot.h).
void NEXUS_Graphics2D_Close(NEXUS_Graphics2DHandle graphics);
void NEXUS_Graphics2D_GetSettings(NEXUS_Graphics2DHandle graphics, NEXUS_Graphics2DSettings* settings);
NEXUS_Error NEXUS_Graphics2D_SetSettings(NEXUS_Graphics2DHandle graphics,
                                         const NEXUS_Graphics2DSettings* settings);

// Defaults: no surface, whole-surface rectangle, colour 0, colour and alpha copied.
void NEXUS_Graphics2D_GetDefaultFillSettings(NEXUS_Graphics2DFillSettings* settings);
NEXUS_Error NEXUS_Graphics2D_Fill(NEXUS_Graphics2DHandle graphics,
                                  const NEXUS_Graphics2DFillSettings* settings);
// Defaults: no surfaces, whole-surface rectangles, copy source colour and alpha, constant 0.
void NEXUS_Graphics2D_GetDefaultBlitSettings(NEXUS_Graphics2DBlitSettings* settings);
NEXUS_Error NEXUS_Graphics2D_Blit(NEXUS_Graphics2DHandle graphics,
                                  const NEXUS_Graphics2DBlitSettings* settings);
// NEXUS_SUCCESS once everything submitted is finished.
NEXUS_Error NEXUS_Graphics2D_Checkpoint(NEXUS_Graphics2DHandle graphics, const NEXUS_CallbackDesc* callback);

// --- host stand-in controls, for tests ---
// The next n checkpoints report work still pending.
void plat_graphics2d_set_busy_polls(unsigned n);
// The widest vector code the blends may use: 2 AVX2 (when the processor has it), 1 SSE2,
// 0 plain code. All give the same pixels.
void plat_graphics2d_set_simd(int max_level);
// Checkpoint calls since start.
unsigned plat_graphics2d_checkpoints();

// One fill or blit as submitted (after the whole-surface rule, before clipping).
struct PlatG2dRecord {
    enum Kind { fill, blit } kind;
    NEXUS_SurfaceHandle output;
    NEXUS_Rect output_rect;
    NEXUS_SurfaceHandle source;  // blits
    NEXUS_Rect source_rect;
    uint32_t color;  // fills
    int colorOp, alphaOp;
};
// Starts (clearing) or stops recording the engine's operations.
void plat_graphics2d_record(bool on);
std::vector<PlatG2dRecord> plat_graphics2d_records();
