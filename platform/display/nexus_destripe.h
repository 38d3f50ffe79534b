// Destriping: the 2-D engine copies a decoder's captured picture (a striped surface) into an
// ordinary surface. On this host the capture is already ARGB8888, so the surface given must be
// ARGB8888 too (the board would take a YCbCr 4:2:2 one).
#pragma once
#include "platform/display/nexus_graphics2d.h"
#include "platform/media/nexus_video_decoder.h"

// Copies the picture into target at targetRect (null: the whole target), cut to both sizes.
// Fails for a null handle or a target that is not ARGB8888.
NEXUS_Error NEXUS_Graphics2D_DestripeToSurface(NEXUS_Graphics2DHandle graphics, NEXUS_StripedSurfaceHandle striped,
                                               NEXUS_SurfaceHandle target, const NEXUS_Rect* targetRect);
