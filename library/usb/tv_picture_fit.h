// Where a decoded picture goes on the TV (720 x 480) or in the advertisement frame of the 3-D
// skin (960 x 540): sizes by whole steps of the picture's aspect, then a fine scale.
#pragma once
#include "platform/display/nexus_display.h"

struct PictureSize {
    int w, h;
};

// The TV's size for a w x h picture. scale_after_fit also applies the fine scale after a direct
// fit (BMP pictures), where JPEG pictures keep the fit.
PictureSize tv_picture_size(int w, int h, bool scale_after_fit);
// The advertisement frame's size: a picture of at most 960 x 540 keeps its size.
PictureSize adv_picture_size(int w, int h);
// Fills the OSD black and blits the surface's w x h from (0, 0) centred at size; then mirrors.
void tv_picture_show(NEXUS_SurfaceHandle picture, int w, int h, PictureSize size);
