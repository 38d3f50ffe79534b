// The composited-display EGL layer over Mesa's surfaceless display: window surfaces are
// pbuffers, and a swap reads the frame back into a display buffer handed to the program.
#define PLAT_EGL_IMPLEMENTATION
#include "platform/egl/nxpl.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <mutex>
#include <vector>

#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"

namespace {
constexpr int kBuffers = 3;
constexpr int kBufferWaitMs = 200;

struct Window;
struct Buffer {
    NEXUS_SurfaceHandle surface = nullptr;
    std::atomic<bool> out{false};  // handed to the program, not yet given back
};
struct Window {
    NXPL_NativeWindowInfo info{};
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;  // the pbuffer; swapped on the render thread only
    Buffer buffers[kBuffers];
    std::vector<uint8_t> frame;  // read-back rows, bottom row first (render thread only)
};

// Guards the registration, the callbacks and the window list; never held across a callback.
std::mutex g_lock;
bool g_registered = false;
NXPL_CompositingData g_data{};
std::vector<Window*> g_windows;

std::atomic<bool> g_fail{false};
std::atomic<unsigned> g_start_delay_ms{0};  // tests set it; the render thread reads it
std::atomic<unsigned> g_display_asks{0};
std::atomic<unsigned> g_frames{0};

void buffer_on_display(void* context) {
    if (context != nullptr) static_cast<Buffer*>(context)->out.store(false);
}

Window* window_of_surface(EGLSurface surface) {
    std::lock_guard<std::mutex> lk(g_lock);
    for (Window* w : g_windows)
        if (w->surface == surface) return w;
    return nullptr;
}

Buffer* take_free_buffer(Window* w) {
    for (int waited = 0; waited <= kBufferWaitMs; waited++) {
        for (Buffer& b : w->buffers) {
            bool expected = false;
            if (b.surface != nullptr && b.out.compare_exchange_strong(expected, true)) return &b;
        }
        BKNI_Sleep(1);
    }
    return nullptr;
}

// The read-back has the bottom row first; the buffer holds the top row first.
void copy_flipped(const Window* w, NEXUS_SurfaceHandle surface) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(surface, &mem);
    size_t row = (size_t)w->info.width * 4u;
    for (uint32_t y = 0; y < w->info.height; y++)
        memcpy(static_cast<uint8_t*>(mem.buffer) + (size_t)y * mem.pitch,
               &w->frame[(size_t)(w->info.height - 1 - y) * row], row);
}

void destroy_window(Window* w, CompWindowUndisplayFunc undisplay) {
    // The program forgets the window's buffer before its surfaces go.
    if (undisplay != nullptr && w->surface != EGL_NO_SURFACE) undisplay(nullptr, w);
    if (w->surface != EGL_NO_SURFACE) eglDestroySurface(w->display, w->surface);
    for (Buffer& b : w->buffers) NEXUS_Surface_Destroy(b.surface);
    delete w;
}
}  // namespace

void plat_egl_set_fail(bool fail) { g_fail.store(fail); }
void plat_egl_set_start_delay(unsigned ms) { g_start_delay_ms.store(ms); }
unsigned plat_egl_display_asks(void) { return g_display_asks.load(); }
unsigned plat_egl_frames(void) { return g_frames.load(); }
int plat_egl_buffers_out(void) {
    std::lock_guard<std::mutex> lk(g_lock);
    int n = 0;
    for (Window* w : g_windows)
        for (Buffer& b : w->buffers) n += b.out.load() ? 1 : 0;
    return n;
}

void NXPL_RegisterNexusCompositedDisplayPlatform(NXPL_PlatformHandle* handle, NXPL_CompositingData* data) {
    std::lock_guard<std::mutex> lk(g_lock);
    data->bufferOnDisplay = buffer_on_display;
    g_data = *data;
    g_registered = true;
    if (handle != nullptr) *handle = &g_data;
}

void NXPL_UnregisterNexusCompositedDisplayPlatform(NXPL_PlatformHandle) {
    std::vector<Window*> windows;
    CompWindowUndisplayFunc undisplay;
    {
        std::lock_guard<std::mutex> lk(g_lock);
        windows.swap(g_windows);
        undisplay = g_data.windowUndisplay;
        g_registered = false;
        g_data = NXPL_CompositingData{};
    }
    for (Window* w : windows) destroy_window(w, undisplay);
    // The display stays initialised: Mesa unloads its driver on termination, and the next
    // registration of the process takes the same display again.
}

void* NXPL_CreateNativeWindow(const NXPL_NativeWindowInfo* info) {
    if (info == nullptr || info->width == 0 || info->height == 0) return nullptr;
    std::lock_guard<std::mutex> lk(g_lock);
    if (!g_registered) return nullptr;
    auto* w = new Window;
    w->info = *info;
    g_windows.push_back(w);
    return w;
}

void NXPL_DestroyNativeWindow(void* window) {
    Window* w = nullptr;
    CompWindowUndisplayFunc undisplay;
    {
        std::lock_guard<std::mutex> lk(g_lock);
        auto it = std::find(g_windows.begin(), g_windows.end(), static_cast<Window*>(window));
        if (it == g_windows.end()) return;
        w = *it;
        g_windows.erase(it);
        undisplay = g_data.windowUndisplay;
    }
    destroy_window(w, undisplay);
}

EGLDisplay plat_eglGetDisplay(EGLNativeDisplayType display_id) {
    g_display_asks.fetch_add(1);
    if (const unsigned delay = g_start_delay_ms.load(); delay != 0) plat_real_sleep_ms(delay);
    if (g_fail.load()) return EGL_NO_DISPLAY;
    if (display_id != EGL_DEFAULT_DISPLAY) return eglGetDisplay(display_id);
    // Mesa's own default display needs X; the board's default is the offscreen one.
    return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

namespace {
// Every loaded module of the driver (Mesa's "*_dri.so") stays mapped for the life of the process:
// the leak checker at exit tells Mesa's kept allocations by the module they came from, which an
// unloaded driver no longer names.
int keep_driver(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && strstr(info->dlpi_name, "_dri.so") != nullptr)
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}
}  // namespace

EGLBoolean plat_eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor) {
    const EGLBoolean ok = eglInitialize(dpy, major, minor);
    if (ok) dl_iterate_phdr(keep_driver, nullptr);
    return ok;
}

EGLBoolean plat_eglChooseConfig(EGLDisplay dpy, const EGLint* attrib_list, EGLConfig* configs, EGLint config_size,
                                EGLint* num_config) {
    std::vector<EGLint> attribs;
    for (const EGLint* a = attrib_list; a != nullptr && a[0] != EGL_NONE; a += 2) {
        EGLint value = a[1];
        // Window and pixmap surfaces are pbuffers here.
        if (a[0] == EGL_SURFACE_TYPE && (value & (EGL_WINDOW_BIT | EGL_PIXMAP_BIT)) != 0)
            value = (value & ~(EGL_WINDOW_BIT | EGL_PIXMAP_BIT)) | EGL_PBUFFER_BIT;
        attribs.push_back(a[0]);
        attribs.push_back(value);
    }
    attribs.push_back(EGL_NONE);
    return eglChooseConfig(dpy, attribs.data(), configs, config_size, num_config);
}

EGLSurface plat_eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType win, const EGLint*) {
    Window* w = nullptr;
    {
        std::lock_guard<std::mutex> lk(g_lock);
        for (Window* x : g_windows)
            if (x == reinterpret_cast<Window*>(win)) w = x;
    }
    if (w == nullptr || w->surface != EGL_NO_SURFACE) return EGL_NO_SURFACE;
    const EGLint size[] = {EGL_WIDTH, (EGLint)w->info.width, EGL_HEIGHT, (EGLint)w->info.height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(dpy, config, size);
    if (surface == EGL_NO_SURFACE) return EGL_NO_SURFACE;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = NEXUS_PixelFormat_eA8_B8_G8_R8;
    cs.width = (uint16_t)w->info.width;
    cs.height = (uint16_t)w->info.height;
    for (Buffer& b : w->buffers) b.surface = NEXUS_Surface_Create(&cs);
    w->frame.resize((size_t)w->info.width * w->info.height * 4u);
    std::lock_guard<std::mutex> lk(g_lock);
    w->display = dpy;
    w->surface = surface;
    return surface;
}

EGLBoolean plat_eglSwapBuffers(EGLDisplay dpy, EGLSurface surface) {
    Window* w = window_of_surface(surface);
    if (w == nullptr) return eglSwapBuffers(dpy, surface);
    glReadPixels(0, 0, (GLsizei)w->info.width, (GLsizei)w->info.height, GL_RGBA, GL_UNSIGNED_BYTE, w->frame.data());
    Buffer* b = take_free_buffer(w);
    if (b == nullptr) {
        fprintf(stderr, "egl: no display buffer came back in %d ms, frame dropped\n", kBufferWaitMs);
        return EGL_TRUE;
    }
    copy_flipped(w, b->surface);
    CompBufferBlitFunc blit;
    {
        std::lock_guard<std::mutex> lk(g_lock);
        blit = g_data.bufferBlit;
    }
    g_frames.fetch_add(1);
    if (blit != nullptr) {
        blit(b, b->surface, w);
    } else {
        b->out.store(false);
    }
    return EGL_TRUE;
}

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps some of its allocations until the process ends; they are not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa\nleak:libgallium\nleak:libLLVM\nleak:swrast_dri\nleak:libglapi\nleak:libGLESv2\n"
           "leak:libEGL.so\nleak:libGLdispatch\nleak:_dri.so\n";
}
#endif
