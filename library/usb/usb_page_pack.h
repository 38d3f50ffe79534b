// The icon packs of the touch-screen USB pages, read with every rectangle and picture checked: a
// rectangle must have a positive size and lie on the 1280x720 screen once its origin is added,
// and a picture's bytes must all be in the file before its surface is made. Any fault makes the
// whole pack bad, and a bad pack is treated like a missing one.
#pragma once
#include <cstdio>

#include "vexo_vga/frame/vga_surface.h"

class UsbPagePack {
public:
    // Opens "%s/vexo/karpo/lang_%d/<name>" for g_Language_Index; logs "Reading Picture:%s " and,
    // when it cannot be opened, "Open file ERR:" with the system error.
    explicit UsbPagePack(const char* name);
    // Opens the pack at path, whose rectangles must lie on a screen_w x screen_h screen.
    UsbPagePack(const char* path, int screen_w, int screen_h);
    ~UsbPagePack();
    UsbPagePack(const UsbPagePack&) = delete;
    UsbPagePack& operator=(const UsbPagePack&) = delete;

    bool opened() const { return f_ != nullptr; }
    // Opened and no fault so far.
    bool good() const { return f_ != nullptr && good_; }
    // The next "%d,%d,%d,%d" line with (ox, oy) added; on_screen false checks only the size.
    bool rect(Rect* r, int ox = 0, int oy = 0, bool on_screen = true);
    // A w x h picture into a new surface; null and the pack bad when its bytes are not there.
    bool picture(NEXUS_SurfaceHandle* out, int w, int h);
    const char* path() const { return path_; }

private:
    FILE* f_;
    bool good_ = true;
    long long left_ = 0;  // bytes of the file not yet read
    int screen_w_ = 1280, screen_h_ = 720;
    void open();
    char path_[128];
};

// A surface of the pack's pixel format (null when creation fails).
NEXUS_SurfaceHandle usb_page_surface(int w, int h);
// Destroys the surface and zeroes the handle; nothing for a null handle.
void usb_page_free(NEXUS_SurfaceHandle* h);
