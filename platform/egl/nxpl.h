// The board's EGL platform layer in its composited-display form, and the EGL and OpenGL ES 2.0
// headers as the system sees them.
//
// On this host EGL is Mesa's surfaceless display (llvmpipe, no X). Its configurations have no
// window or pixmap bit, so a native window's surface is a pbuffer of the window's size, and
// the swap reads the frame back into one of three display buffers (A8_B8_G8_R8 surfaces, the
// top row first) that the program is handed through its buffer-blit callback. Thread contract:
// - eglSwapBuffers calls bufferBlit on the swapping thread, with the buffer's context, its
//   surface and the native window; the buffer stays valid and unchanged until the program
//   calls bufferOnDisplay with that context (any thread).
// - With all three buffers still out the swap waits for one (at most 200 ms, then the frame
//   is dropped with a message).
// - windowUndisplay is called when a window with a surface is destroyed.
#pragma once
#ifndef EGL_NO_X11
#define EGL_NO_X11 1
#endif
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <cstdint>

#include "platform/display/nexus_surface.h"

typedef void (*CompBufferBlitFunc)(void* context, NEXUS_SurfaceHandle surface, void* window);
typedef void (*CompBufferOnDisplayFunc)(void* context);
typedef void (*CompWindowUndisplayFunc)(void* context, void* window);

struct NXPL_CompositingData {
    CompBufferBlitFunc bufferBlit;            // the program's; called after each swap
    CompBufferOnDisplayFunc bufferOnDisplay;  // filled by the platform: gives a buffer back
    CompWindowUndisplayFunc windowUndisplay;  // the program's
};

struct NXPL_NativeWindowInfo {
    uint32_t x, y, width, height;
    bool stretch;
    uint32_t clientID;
};

typedef void* NXPL_PlatformHandle;

// Registers the callbacks (one registration at a time) and fills data->bufferOnDisplay.
void NXPL_RegisterNexusCompositedDisplayPlatform(NXPL_PlatformHandle* handle, NXPL_CompositingData* data);
// Ends the registration: destroys the windows left and closes the EGL display.
void NXPL_UnregisterNexusCompositedDisplayPlatform(NXPL_PlatformHandle handle);
// A window of the given size; null without a registration or a size.
void* NXPL_CreateNativeWindow(const NXPL_NativeWindowInfo* info);
void NXPL_DestroyNativeWindow(void* window);

// The board's EGL entry points that differ from Mesa's: the default display is the surfaceless
// one, window and pixmap configurations are pbuffer ones, a window surface is a pbuffer whose
// swap hands the frame over. Every other EGL call is Mesa's own.
EGLDisplay plat_eglGetDisplay(EGLNativeDisplayType display_id);
// Mesa's, the driver then kept loaded past the display's end (eglTerminate).
EGLBoolean plat_eglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor);
EGLBoolean plat_eglChooseConfig(EGLDisplay dpy, const EGLint* attrib_list, EGLConfig* configs, EGLint config_size,
                                EGLint* num_config);
EGLSurface plat_eglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType win,
                                       const EGLint* attrib_list);
EGLBoolean plat_eglSwapBuffers(EGLDisplay dpy, EGLSurface surface);
#ifndef PLAT_EGL_IMPLEMENTATION
#define eglGetDisplay plat_eglGetDisplay
#define eglInitialize plat_eglInitialize
#define eglChooseConfig plat_eglChooseConfig
#define eglCreateWindowSurface plat_eglCreateWindowSurface
#define eglSwapBuffers plat_eglSwapBuffers
#endif

// --- host stand-in controls, for tests ---
// While on, eglGetDisplay gives EGL_NO_DISPLAY (the first EGL step fails).
void plat_egl_set_fail(bool fail);
// While not 0, eglGetDisplay takes that long (real time) before it answers: the driver's slow
// start under software GL on a loaded host. The count of eglGetDisplay calls so far.
void plat_egl_set_start_delay(unsigned ms);
unsigned plat_egl_display_asks(void);
// Frames handed over since start, and display buffers currently out.
unsigned plat_egl_frames(void);
int plat_egl_buffers_out(void);
