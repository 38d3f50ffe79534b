#include "platform/display/plat_screen.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "platform/display/graphics2d_pixel.h"
#include "platform/display/nexus_display_impl.h"

namespace {
// Set by the system at start-up, read by whoever takes a picture.
std::atomic<const PlatDrawLock*> g_draw_lock[2];

struct Layer {
    unsigned zorder;
    int kind;  // 0 video window, 1 graphics: a window goes first at equal z-order
    const uint32_t* pixels;
    int width, height;  // of the picture
    NEXUS_Rect from;    // part of the picture shown
    NEXUS_Rect to;      // where on the screen
    uint32_t alpha;
};

// What a screen shows, taken under the locks in the time of a copy and composed after them: the
// composition (every layer scaled to the screen's size) takes a quarter of a second on a slow
// host, and the drawers waiting on those locks (the marquee's every step) would stall as long.
struct Frame {
    int width = 0, height = 0;
    uint32_t background = 0;
    std::vector<Layer> layers;  // pixels point into videos and graphics
    std::vector<std::shared_ptr<PlatVideoPicture>> videos;  // kept alive until composed
    std::vector<uint32_t> graphics;                        // the framebuffer, copied
};

NEXUS_Rect whole_or(NEXUS_Rect r, int width, int height) {
    if (r.width == 0 || r.height == 0) return NEXUS_Rect{0, 0, (uint16_t)width, (uint16_t)height};
    return r;
}

// Scales the layer into its rectangle, clipped to the screen and to its picture.
void draw(const Layer& l, PlatPicture* out) {
    NEXUS_Rect f = l.from, t = l.to;
    for (int j = std::max(0, -(int)t.y); j < t.height && t.y + j < out->height; j++) {
        int sy = g2d::sample(f.y, f.height, t.height, j);
        if (sy < 0 || sy >= l.height) continue;
        const uint32_t* src = l.pixels + (size_t)sy * l.width;
        uint32_t* dst = out->pixels.data() + (size_t)(t.y + j) * out->width;
        for (int i = std::max(0, -(int)t.x); i < t.width && t.x + i < out->width; i++) {
            int sx = g2d::sample(f.x, f.width, t.width, i);
            if (sx < 0 || sx >= l.width) continue;
            uint32_t p = src[sx];
            uint32_t a = g2d::div255(g2d::alpha(p) * l.alpha);
            if (a == 0) continue;
            uint32_t& d = dst[t.x + i];
            d = 0xFF000000u | (a == 255 ? p : g2d::blend_rgb(p, d, a));
        }
    }
}

// The display's layers: its windows' pictures by reference (a decoder replaces a window's
// picture, never changes one), its framebuffer by copy. False when the format has no size.
bool take_locked(NEXUS_Display* d, Frame* f) {
    plat_video_format_size(d->settings.format, &f->width, &f->height);
    if (f->width == 0) return false;
    f->background = d->settings.background | 0xFF000000u;
    for (NEXUS_VideoWindow* win : d->windows) {
        if (win == nullptr || !win->settings.visible || win->picture == nullptr) continue;
        f->videos.push_back(win->picture);
        int fw = win->picture->width(), fh = win->picture->height();
        f->layers.push_back({win->settings.zorder, 0, nullptr, fw, fh, NEXUS_Rect{0, 0, (uint16_t)fw, (uint16_t)fh},
                             whole_or(win->settings.position, f->width, f->height), win->settings.alpha});
    }
    NEXUS_Surface* fb = d->framebuffer;
    if (d->graphics.enabled && fb != nullptr && fb->create.pixelFormat == NEXUS_PixelFormat_eA8_R8_G8_B8) {
        int fw = fb->create.width, fh = fb->create.height;
        f->graphics.assign(fb->pixels, fb->pixels + (size_t)fw * fh);
        f->layers.push_back({d->graphics.zorder, 1, f->graphics.data(), fw, fh, whole_or(d->graphics.clip, fw, fh),
                             whole_or(d->graphics.position, f->width, f->height), d->graphics.alpha});
    }
    return true;
}

// Lays the layers taken over the background; no lock held.
void compose(Frame& f, PlatPicture* out) {
    out->width = f.width;
    out->height = f.height;
    out->pixels.assign((size_t)f.width * f.height, f.background);
    size_t video = 0;
    for (Layer& l : f.layers) {
        if (l.kind == 0) l.pixels = f.videos[video++]->pixels();  // converted here, once, if no one has yet
    }
    std::stable_sort(f.layers.begin(), f.layers.end(), [](const Layer& a, const Layer& b) {
        return a.zorder != b.zorder ? a.zorder < b.zorder : a.kind < b.kind;
    });
    for (const Layer& l : f.layers)
        if (l.pixels != nullptr) draw(l, out);
}

NEXUS_Display* screen_display_locked(PlatScreen screen) {
    NEXUS_Display* touch = nullptr;
    NEXUS_Display* tv = nullptr;
    for (unsigned i = 0; i < NEXUS_NUM_DISPLAYS; i++) {
        NEXUS_Display* d = plat_display_at_locked(i);
        if (d == nullptr) continue;
        if (plat_display_has_output_locked(d, NEXUS_VideoOutputObj::component)) {
            touch = d;
        } else if (plat_display_has_output_locked(d, NEXUS_VideoOutputObj::hdmi) ||
                   plat_display_has_output_locked(d, NEXUS_VideoOutputObj::composite)) {
            tv = d;
        }
    }
    if (screen == PlatScreen::touch) return touch;
    if (tv == nullptr) {
        for (unsigned i = 0; i < NEXUS_NUM_DISPLAYS && tv == nullptr; i++) {
            NEXUS_Display* d = plat_display_at_locked(i);
            if (d != nullptr && d != touch) tv = d;
        }
    }
    return tv;
}
}  // namespace

NEXUS_DisplayHandle plat_screen_display(PlatScreen screen) {
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return screen_display_locked(screen);
}

void plat_screen_set_draw_lock(PlatScreen screen, const PlatDrawLock* guard) {
    g_draw_lock[screen == PlatScreen::tv ? 0 : 1].store(guard);
}

bool plat_screen_picture(PlatScreen screen, PlatPicture* out) {
    const PlatDrawLock* guard = g_draw_lock[screen == PlatScreen::tv ? 0 : 1].load();
    Frame f;
    if (guard != nullptr) guard->lock();
    bool taken;
    {
        std::lock_guard<std::mutex> lk(plat_display_mutex());
        NEXUS_Display* d = screen_display_locked(screen);
        taken = d != nullptr && take_locked(d, &f);
    }
    if (guard != nullptr) guard->unlock();
    if (taken) compose(f, out);
    return taken;
}

bool plat_display_picture(NEXUS_DisplayHandle display, PlatPicture* out) {
    if (display == nullptr) return false;
    Frame f;
    {
        std::lock_guard<std::mutex> lk(plat_display_mutex());
        if (!take_locked(display, &f)) return false;
    }
    compose(f, out);
    return true;
}
