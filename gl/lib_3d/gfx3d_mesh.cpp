// Meshes of GFX3D objects in view units: y runs from 1.0 at the top down, one pixel is
// 2 / display height, x starts at minus the display's aspect ratio.
#include <cmath>
#include <cstdlib>

#include "gl/lib_3d/gfx3d_private.h"

namespace {
// Builds vertex arrays from calloc, which the caller owns and releases with free(). The rectangle
// mesh gives four corners; the anti-alias mesh takes four corners in that same order, pulls them
// inwards and adds a border ring. The sphere and string meshes have a varying length and report it
// through a pointer. Both axes are scaled by the display height, so equal pixel counts give equal
// lengths in x and y, and texture coordinates are fractions of the picture's size.
float pixel_size(GFX3D_Display d) { return 2.0f / (float)d->DisplayRect.iHeight; }

// Without an image the display's size stands in. A size of zero or less becomes 1, as callers
// divide by the result.
void image_size(GFX3D_Display d, GFX3D_Image img, float& w, float& h) {
    const GFX3D_Rect& r = img != nullptr ? img->Rect : d->DisplayRect;
    w = r.iWidth > 0 ? (float)r.iWidth : 1.0f;
    h = r.iHeight > 0 ? (float)r.iHeight : 1.0f;
}

GFX3D_Vertex vertex(float x, float y, float s, float t, float a) { return GFX3D_Vertex{x, y, 0, s, t, 0, 0, 1, a}; }

// The right edges of the string picture's glyphs, space to 'z': rows of 40-pixel cells, each
// glyph 24 pixels wide in its row ('!'..'@', 'A'..'Z', '['..'z').
int glyph_right(int c) {
    if (c <= ' ') return 0;
    const int first = c < 'A' ? '!' : (c <= 'Z' ? 'A' : '[');
    // 'C' is third in its row, so its right edge is 3 x 24 = 72.
    return (c - first + 1) * 24;
}
int glyph_row(int c) { return c < 'A' ? 0 : (c <= 'Z' ? 1 : 2); }
}  // namespace

// Corners run top-left, bottom-left, bottom-right, top-right. A negative width or height in the
// rectangle asks for a mirrored picture, and the rectangle is rewritten with positive sizes on the
// way out.
GFX3D_Vertex* GFX3D_P_Object_CreateRectangleMesh(GFX3D_Display hDisplay, GFX3D_Image hImage, GFX3D_Rect* pImageRect) {
    if (hDisplay == nullptr || pImageRect == nullptr || hDisplay->DisplayRect.iHeight <= 0) return nullptr;
    auto* v = static_cast<GFX3D_Vertex*>(calloc(4, sizeof(GFX3D_Vertex)));
    if (v == nullptr) return nullptr;
    const float px = pixel_size(hDisplay);
    const float x0 = -hDisplay->fFrameBufferRatio - px / 2, y0 = 1.0f;
    const float x1 = x0 + (float)abs(pImageRect->iWidth) * px, y1 = y0 - (float)abs(pImageRect->iHeight) * px;
    float iw, ih;
    image_size(hDisplay, hImage, iw, ih);
    // The signed width does the mirroring: iX 100 with iWidth -100 puts s0 at column 100 and s1 at
    // column 0, while the position above used the absolute width.
    const float s0 = (float)pImageRect->iX / iw, s1 = (float)(pImageRect->iX + pImageRect->iWidth) / iw;
    const float t0 = (float)pImageRect->iY / ih, t1 = (float)(pImageRect->iY + pImageRect->iHeight) / ih;
    v[0] = vertex(x0, y0, s0, t0, 1);
    v[1] = vertex(x0, y1, s0, t1, 1);
    v[2] = vertex(x1, y1, s1, t1, 1);
    v[3] = vertex(x1, y0, s1, t0, 1);
    // Must follow the texture coordinates, which need the sign. The example above ends as iX 0,
    // iWidth 100.
    if (pImageRect->iWidth < 0) {
        pImageRect->iX += pImageRect->iWidth;
        pImageRect->iWidth = -pImageRect->iWidth;
    }
    if (pImageRect->iHeight < 0) {
        pImageRect->iY += pImageRect->iHeight;
        pImageRect->iHeight = -pImageRect->iHeight;
    }
    return v;
}

// Vertices 0 to 3 are the inset rectangle at full alpha; 4 to 13 are outer and inner pairs around
// it, with fEdgeAlpha on the outer ones. fEdgeSize is the border width in pixels.
GFX3D_Vertex* GFX3D_P_Object_CreateRectangleMesh_AntiAlias(GFX3D_Display hDisplay, GFX3D_Image,
                                                           const GFX3D_Vertex* pRectV, float fEdgeAlpha,
                                                           float fEdgeSize) {
    if (hDisplay == nullptr || pRectV == nullptr) return nullptr;
    auto* v = static_cast<GFX3D_Vertex*>(calloc(14, sizeof(GFX3D_Vertex)));
    if (v == nullptr) return nullptr;
    const float e = fEdgeSize * pixel_size(hDisplay);
    // Texture distance that matches the inset e, so the picture does not shift. The 1e-9 keeps a
    // rectangle of no width from dividing by zero.
    const float ds = (pRectV[2].fS - pRectV[0].fS) * e / (pRectV[2].fX - pRectV[0].fX + 1e-9f);
    const float dt = (pRectV[1].fT - pRectV[0].fT) * e / (pRectV[0].fY - pRectV[1].fY + 1e-9f);
    // Inward direction of each corner: top-left, bottom-left, bottom-right, top-right.
    static const float sx[4] = {1, 1, -1, -1}, sy[4] = {-1, 1, 1, -1};
    GFX3D_Vertex inset[4];
    for (int k = 0; k < 4; k++) {
        inset[k] = pRectV[k];
        inset[k].fX += sx[k] * e;
        inset[k].fY += sy[k] * e;
        inset[k].fS += sx[k] * ds;
        // The sign is opposite to fY because t grows downwards while y grows upwards.
        inset[k].fT -= sy[k] * dt;
        inset[k].fA = 1;
        v[k] = inset[k];
    }
    // The fifth pair repeats corner 0 and closes the ring.
    for (int i = 0; i < 5; i++) {
        const int k = i % 4;
        v[4 + 2 * i] = pRectV[k];
        v[4 + 2 * i].fA = fEdgeAlpha;
        v[5 + 2 * i] = inset[k];
    }
    // Comes last, since the copied corners brought their own normals along.
    for (int i = 0; i < 14; i++) v[i].fNX = v[i].fNY = v[i].fNZ = 1;
    return v;
}

GFX3D_Vertex* GFX3D_P_Object_CreateSphereMesh(GFX3D_Display hDisplay, GFX3D_Image hImage, const GFX3D_Rect* pImageRect,
                                              unsigned long ulComplexity, int* piVertexCount) {
    // Two is the least that leaves one band; the upper bound limits the allocation. On failure
    // *piVertexCount is left as it was.
    if (hDisplay == nullptr || pImageRect == nullptr || ulComplexity < 2 || ulComplexity > 1024) return nullptr;
    const int bands = (int)ulComplexity / 2, meridians = (int)ulComplexity + 1;
    // Each band stores an upper and a lower vertex per meridian. Complexity 16 gives 8 bands and
    // 17 meridians, so 8 x 17 x 2 = 272 vertices.
    auto* v = static_cast<GFX3D_Vertex*>(calloc((size_t)bands * meridians * 2, sizeof(GFX3D_Vertex)));
    if (v == nullptr) return nullptr;
    // Half the rectangle's height in view units: one as tall as the display gives radius 1.
    const float radius = (float)pImageRect->iHeight / (float)hDisplay->DisplayRect.iHeight;
    float iw, ih;
    image_size(hDisplay, hImage, iw, ih);
    float share_s = (float)pImageRect->iWidth / iw, share_t = (float)pImageRect->iHeight / ih;
    if (hImage != nullptr && hImage->pDecode != nullptr && hImage->pDecode->iDecodeCount == 1) {
        share_s *= (float)hImage->pDecode->ChannelClipRect.iWidth / 1024.0f;
        share_t *= (float)hImage->pDecode->ChannelClipRect.iHeight / 1024.0f;
    }
    const float s0 = (float)pImageRect->iX / iw, t0 = (float)pImageRect->iY / ih;
    int n = 0;
    for (int b = 0; b < bands; b++)
        for (int m = 0; m < meridians; m++)
            for (int half = 0; half < 2; half++) {
                // Runs from 0 at the top pole to pi at the bottom one; the lower edge of a band is
                // the upper edge of the next.
                const float lat = (float)M_PI * (float)(b + half) / (float)bands;
                // The last meridian lies on the first but is stored again, because its texture
                // coordinate is at the other end of the picture.
                const float lon = 2.0f * (float)M_PI * (float)m / (float)(meridians - 1);
                const float nx = sinf(lat) * cosf(lon), ny = cosf(lat), nz = sinf(lat) * sinf(lon);
                v[n++] = GFX3D_Vertex{radius * nx, radius * ny, radius * nz,
                                      s0 + share_s * (float)m / (float)(meridians - 1),
                                      t0 + share_t * (float)(b + half) / (float)bands, nx, ny, nz, 1};
            }
    *piVertexCount = n;
    return v;
}

GFX3D_Vertex* GFX3D_P_Object_CreateStringMesh(GFX3D_Display hDisplay, const char* pchString, int* piVertexCount) {
    *piVertexCount = 0;
    if (hDisplay == nullptr || pchString == nullptr) return nullptr;
    size_t drawn = 0;
    // This test has to match the characters that write vertices below, or the array would be too
    // short.
    for (const char* p = pchString; *p; p++)
        if ((unsigned char)*p > ' ' && (unsigned char)*p <= 'z') drawn++;
    // The extra vertex keeps the size above zero, so a string of blanks returns an array with
    // count 0 and not null.
    auto* v = static_cast<GFX3D_Vertex*>(calloc(drawn * 4 + 1, sizeof(GFX3D_Vertex)));
    if (v == nullptr) return nullptr;
    const float px = pixel_size(hDisplay), iw = 1024.0f, ih = 128.0f;
    float pen = -hDisplay->fFrameBufferRatio, top = 1.0f;
    int n = 0;
    for (const char* p = pchString; *p; p++) {
        // Unsigned, so that bytes above 127 count as greater than 'z' and not as negative.
        const int c = (unsigned char)*p;
        if (c > 'z') {  // a new line 40 pixels lower
            pen = -hDisplay->fFrameBufferRatio;
            top -= 40 * px;
            continue;
        }
        if (c == ' ') {
            // A space has no glyph and only moves the pen, by the width of an 'i', 24 pixels.
            pen += (float)(glyph_right('i') - glyph_right('h')) * px;
            continue;
        }
        if (c < ' ') continue;
        const bool row_start = c == '!' || c == 'A' || c == '[';
        // A row's first glyph starts at 0; the character before it ends the previous row, as '@'
        // does at 768.
        const int left = row_start ? 0 : glyph_right(c - 1), right = glyph_right(c), row = glyph_row(c);
        const float w = (float)(right - left) * px, s0 = (float)left / iw, s1 = (float)right / iw;
        // 'C' takes columns 48 to 72 of row 1: s from 48 / 1024 to 72 / 1024, t from 40 / 128 to
        // 80 / 128.
        const float t0 = (float)(row * 40) / ih, t1 = (float)(row * 40 + 40) / ih;
        v[n++] = vertex(pen, top, s0, t0, 1);
        v[n++] = vertex(pen, top - 40 * px, s0, t1, 1);
        v[n++] = vertex(pen + w, top - 40 * px, s1, t1, 1);
        v[n++] = vertex(pen + w, top, s1, t0, 1);
        pen += w;
    }
    *piVertexCount = n;
    return v;
}
