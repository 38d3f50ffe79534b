#include "platform/display/plat_screen.h"

#include <algorithm>
#include <atomic>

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

bool compose_locked(NEXUS_Display* d, PlatPicture* out) {
    int w = 0, h = 0;
    plat_video_format_size(d->settings.format, &w, &h);
    if (w == 0) return false;
    out->width = w;
    out->height = h;
    out->pixels.assign((size_t)w * h, d->settings.background | 0xFF000000u);

    std::vector<Layer> layers;
    for (NEXUS_VideoWindow* win : d->windows) {
        if (win == nullptr || !win->settings.visible || win->picture == nullptr) continue;
        const uint32_t* pixels = win->picture->pixels();  // converted here, once, if no one has yet
        if (pixels == nullptr) continue;
        int fw = win->picture->width(), fh = win->picture->height();
        layers.push_back({win->settings.zorder, 0, pixels, fw, fh, NEXUS_Rect{0, 0, (uint16_t)fw, (uint16_t)fh},
                          whole_or(win->settings.position, w, h), win->settings.alpha});
    }
    NEXUS_Surface* fb = d->framebuffer;
    if (d->graphics.enabled && fb != nullptr && fb->create.pixelFormat == NEXUS_PixelFormat_eA8_R8_G8_B8) {
        int fw = fb->create.width, fh = fb->create.height;
        layers.push_back({d->graphics.zorder, 1, fb->pixels, fw, fh, whole_or(d->graphics.clip, fw, fh),
                          whole_or(d->graphics.position, w, h), d->graphics.alpha});
    }
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.zorder != b.zorder ? a.zorder < b.zorder : a.kind < b.kind;
    });
    for (const Layer& l : layers) draw(l, out);
    return true;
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
    if (guard != nullptr) guard->lock();
    bool made;
    {
        std::lock_guard<std::mutex> lk(plat_display_mutex());
        NEXUS_Display* d = screen_display_locked(screen);
        made = d != nullptr && compose_locked(d, out);
    }
    if (guard != nullptr) guard->unlock();
    return made;
}

bool plat_display_picture(NEXUS_DisplayHandle display, PlatPicture* out) {
    if (display == nullptr) return false;
    std::lock_guard<std::mutex> lk(plat_display_mutex());
    return compose_locked(display, out);
}
