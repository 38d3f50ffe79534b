// Private level of the GFX3D layer: opening a display over the native level, video capture into
// an image, raw keyboard input and the millisecond clock.
#include <cstdio>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include "gl/lib_3d/gfx3d_private.h"
#include "platform/host/plat_clock.h"

// Opens and closes a display, copies captured video into an image's surfaces, reads single key
// presses from the terminal and gives the time in milliseconds. Open obtains the native display
// before the frame buffer made on it; Close undoes both and also cleans up a half-finished open.
// Capture needs that open display and an image with a decode attached. The keyboard functions
// share one saved terminal state, so closing can put back what opening changed.
bool GFX3D_P_Display_Open(GFX3D_Display hDisplay, int iDisplayWidth, int iDisplayHeight, int iDrawWidth,
                          int iDrawHeight, int iAlpha) {
    if (hDisplay == nullptr || iDisplayWidth <= 0 || iDisplayHeight <= 0) return false;
    hDisplay->DisplayRect = GFX3D_Rect{0, 0, iDisplayWidth, iDisplayHeight};
    hDisplay->FrameBufferRect = GFX3D_Rect{0, 0, iDrawWidth, iDrawHeight};
    hDisplay->fFrameBufferRatio = (float)iDisplayWidth / (float)iDisplayHeight;
    hDisplay->fFrameBufferWidthRatio = (float)iDrawWidth / (float)iDisplayWidth;
    printf("%s %d : ======================================\n", "lib_3d/gfx3d_private", __LINE__);
    hDisplay->Display = GFX3D_NATIVE_Display_Open(iDisplayWidth, iDisplayHeight);
    if (hDisplay->Display == nullptr) return false;
    hDisplay->FrameBufferSurface =
        GFX3D_NATIVE_Surface_CreateFrameBuffer(hDisplay->Display, iDrawWidth, iDrawHeight, iAlpha);
    if (hDisplay->FrameBufferSurface == nullptr) {
        GFX3D_P_Display_Close(hDisplay);
        return false;
    }
    for (int i = 0; i < 3; i++) {
        GFX3D_NATIVE_Blit_Fill(hDisplay->Display, hDisplay->FrameBufferSurface, &hDisplay->FrameBufferRect, 0);
        hDisplay->FrameBufferSurface = GFX3D_NATIVE_Display_Flip(hDisplay->Display, hDisplay->FrameBufferSurface, true);
    }
    return true;
}

// The surface goes first because destroying it takes the display handle. Nulling both handles
// makes a second call do nothing.
void GFX3D_P_Display_Close(GFX3D_Display hDisplay) {
    if (hDisplay == nullptr) return;
    if (hDisplay->FrameBufferSurface != nullptr)
        GFX3D_NATIVE_Surface_Destroy(hDisplay->Display, hDisplay->FrameBufferSurface);
    hDisplay->FrameBufferSurface = nullptr;
    if (hDisplay->Display != nullptr) GFX3D_NATIVE_Display_Close(hDisplay->Display);
    hDisplay->Display = nullptr;
}

bool GFX3D_P_Display_Open_OpenGL(GFX3D_Display) { return true; }
bool GFX3D_P_Display_Close_OpenGL(GFX3D_Display) { return true; }

namespace {
// The capture's source rectangle for the first field of an interlaced picture.
void field_rects(const GFX3D_Rect& capture_rect, const GFX3D_Rect& captured, GFX3D_Rect& src, GFX3D_Rect& dst,
                 bool first_field) {
    // Only a capture exactly half as high as the capture rectangle counts as one field. With 540
    // against 1080, a source height of 1080 becomes 540; the first field then takes 539 lines and
    // lands one line lower in a target two lines shorter.
    if (captured.iHeight * 2 != capture_rect.iHeight) return;
    src.iHeight /= 2;
    if (first_field) {
        dst.iY += 1;
        dst.iHeight -= 2;
        src.iHeight -= 1;
    }
}
}  // namespace

bool GFX3D_P_Decode_Capture(GFX3D_Display hDisplay, GFX3D_Image hImage) {
    if (hDisplay == nullptr || hImage == nullptr || hImage->pDecode == nullptr) return false;
    GFX3D_P_Decode& d = *hImage->pDecode;
    GFX3D_Rect captured{};
    NEXUS_SurfaceHandle capture = GFX3D_NATIVE_Decode_AcquireCapture(hDisplay->Display, d.Decode, &captured);
    if (capture == nullptr) return false;
    GFX3D_Rect src = d.iDecodeCount < 2 ? d.CaptureRect : d.TextureRect;
    GFX3D_Rect dst = d.TextureRect;
    field_rects(d.CaptureRect, captured, src, dst, (d.iDecodeNum & 1) == 0);
    if (src.iX + src.iWidth > captured.iWidth) src.iWidth = captured.iWidth - src.iX;
    if (src.iY + src.iHeight > captured.iHeight) src.iHeight = captured.iHeight - src.iY;
    // With a second set present, the sets swap before the copy, so the previous capture's surfaces
    // stay untouched. Image and decode switch together.
    if (hImage->aSurfaces1[0] != nullptr) {
        const bool first = hImage->aSurfaces == hImage->aSurfaces0;
        hImage->aSurfaces = first ? hImage->aSurfaces1 : hImage->aSurfaces0;
        d.aSurfaces = first ? d.aSurfaces1 : d.aSurfaces0;
    }
    const int width = src.iWidth;
    for (int i = 0; i < hImage->iSurfaceCount && hImage->aSurfaces != nullptr; i++) {
        GFX3D_Rect part = src;
        // Each surface takes the next strip, one target width wide. A 1920 source over 1024-wide
        // surfaces gives strips of 1024 and 896; a third would come out at -128 and ends the loop.
        part.iX = src.iX + i * dst.iWidth;
        part.iWidth = dst.iWidth;
        if (part.iX + part.iWidth > src.iX + width) part.iWidth = src.iX + width - part.iX;  // the last one narrowed
        if (part.iWidth <= 0) break;
        GFX3D_NATIVE_Blit_Copy(hDisplay->Display, hImage->aSurfaces[i], &dst, capture, &part);
    }
    GFX3D_NATIVE_Decode_ReleaseCapture(hDisplay->Display, d.Decode);
    d.iDecodeNum++;
    return true;
}

// ---- raw keyboard on standard input ----
static termios g_savedTermios;  // owner: whoever opened the keyboard
// Guards the saved settings: a second open would otherwise save the raw mode as the one to
// restore.
static bool g_keyboardOpen;

void GFX3D_P_Keyboard_Open(GFX3D_Display hDisplay) {
    if (hDisplay == nullptr || g_keyboardOpen || tcgetattr(STDIN_FILENO, &g_savedTermios) != 0) return;
    termios raw = g_savedTermios;
    // Keys arrive without Enter and unechoed, and Ctrl-C is read as a byte instead of raising a
    // signal.
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) g_keyboardOpen = true;
}

void GFX3D_P_Keyboard_Close(GFX3D_Display hDisplay) {
    if (hDisplay == nullptr || !g_keyboardOpen) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTermios);
    g_keyboardOpen = false;
}

int GFX3D_P_Keyboard_GetInput(void) {
    termios t;
    const bool tty = tcgetattr(STDIN_FILENO, &t) == 0;
    if (tty) {
        termios now = t;
        // Zero minimum and zero timeout make the read return at once when no key waits, provided
        // line mode is off, as opening the keyboard leaves it.
        now.c_cc[VMIN] = 0;
        now.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &now);
    }
    unsigned char c = 0;
    // Without a terminal a read could wait: only a terminal is read.
    const ssize_t n = tty ? read(STDIN_FILENO, &c, 1) : 0;
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &t);
    return n == 1 ? c : 0;
}

int GFX3D_P_GetTime(void) {
    timeval tv{};
    plat_gettimeofday(&tv);
    // 5 s and 250000 us give 5250. The value wraps at 2^32 ms, about 49.7 days, and can be
    // negative, so take differences as unsigned.
    return (int)(uint32_t)((uint64_t)tv.tv_sec * 1000u + (uint64_t)tv.tv_usec / 1000u);
}
