// The render thread: start and stop, EGL and GL set-up, the frame loop and drawing one object.
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/log/vexo_debug.h"
#include "gl/gl_3d.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_thread.h"
#include "platform/host/plat_wake.h"
#include "vexo_vga/vexo_vga.h"

ThreedWindowThread windowThread[1];
BKNI_MutexHandle context_mutex, surface_mutex;
CompBufferOnDisplayFunc bufferOnDisplayFunc;
std::atomic<char> run_3d_flag{0};
std::atomic<int> main_3d_switching_flag{0};

namespace {
NXPL_PlatformHandle g_platform = nullptr;
bool g_started = false;               // main thread
std::atomic<bool> g_thread_done{false};  // set by the render thread as its last act
std::atomic<unsigned> g_passes{0};       // loop passes finished by the render thread
// The idle render thread's wait (waiter: the render thread; wakers: gl_render_wake). The main
// loop's compositor wakes it on the pass that finds a request; the time-out only serves a
// request made without a main loop (tests that drive the thread), and wakes the idle thread once
// a second.
PlatIdleEvent g_render_idle;
constexpr unsigned kIdleWaitMs = 1000;

// Where the render thread's GL set-up stands. Software GL under the sanitizers can spend
// seconds inside one Mesa call (the driver's start, a context, a shader); a stop meanwhile
// cannot interrupt it. Such a call reads nothing of the program's, so the exit's stop may leave
// the thread to it: the thread then touches nothing of the program's again. Written by the
// render thread (in and out of a call) and by that stop (left), with compare-and-swap.
enum : int { kSetupOwn = 0, kSetupInMesa = 1, kSetupLeft = 2 };
std::atomic<int> g_setup_step{kSetupOwn};
bool g_left_running = false;  // main thread: the exit's stop left the thread inside Mesa

// One step of the render thread's set-up that calls only into Mesa. interruptible: the render
// thread's own set-up, which a stop ends between steps (false: the stop came before the step,
// or left the thread during it); otherwise (benchmarks, tests) the step just runs.
template <typename Step>
bool mesa_step(bool interruptible, Step step) {
    if (!interruptible) {
        step();
        return true;
    }
    if (run_3d_flag != 1) return false;
    g_setup_step = kSetupInMesa;
    step();
    int in = kSetupInMesa;
    return g_setup_step.compare_exchange_strong(in, kSetupOwn);
}

// Each line padded with blanks to 31 characters and a line feed: 512 characters.
const char kVertexShader[] =
    "uniform mat4   u_mvpMatrix;    \n"
    "uniform float  u_alpha;        \n"
    "attribute vec4 a_position;     \n"
    "attribute vec4 a_color;        \n"
    "varying vec4   v_color;        \n"
    "attribute vec2 a_texCoord;     \n"
    "varying vec2   v_texCoord;     \n"
    "                               \n"
    "void main()                    \n"
    "{                              \n"
    "  gl_Position = u_mvpMatrix *  \n"
    "                a_position;    \n"
    "  v_color = a_color;           \n"
    "  v_color.a = u_alpha;         \n"
    "  v_texCoord  = a_texCoord;    \n"
    "}                              \n";
// Lines padded to 28 characters, lines 4, 5 and 8 to 52: 333 characters.
const char kFragmentShader[] =
    "precision mediump float;    \n"
    "varying vec4 v_color;       \n"
    "                            \n"
    "varying vec2 v_texCoord;                            \n"
    "uniform sampler2D s_texture0;                       \n"
    "void main()                 \n"
    "{                           \n"
    "  gl_FragColor = texture2D(s_texture0, v_texCoord); \n"
    "}                           \n";
static_assert(sizeof kVertexShader - 1 == 512 && sizeof kFragmentShader - 1 == 333);

// A compiled shader, or 0 with its log printed.
GLuint compile_shader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    if (shader == 0) return 0;
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    char log[512] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    DPRINTF(1, "shader does not compile (%d): %s", (int)length, log);
    glDeleteShader(shader);
    return 0;
}

// The thread's own GL teardown: the objects, the context, then the display it initialised, which
// ends the driver's own threads (its rasterisers and cache writer): none runs on past the
// renderer, nor at the process's exit.
void release_gl(ThreedWindowThread* window) {
    EGLDisplay display = eglGetCurrentDisplay();
    if (display == EGL_NO_DISPLAY) return;
    for (GLAPP_Object*& object : GL_Object) {
        gl_free_object(object);
        object = nullptr;
    }
    if (window->program_object != 0) glDeleteProgram(window->program_object);
    EGLContext context = eglGetCurrentContext();
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglReleaseThread();
    eglTerminate(display);
}

}  // namespace

void gl_draw_frame(ThreedWindowThread* window) {
    window->drawing_mode = render_mode;
    if (render_mode == 10 && direction == 2) main_3d_switching_flag = 1;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Counted from before the effect runs: the effect ends a transition (render_3d_on 0) while
    // its last frame is still to be handed over.
    draw_fram++;
    Es2_Effect(window);
    eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_READ));
    if (main_3d_switching_flag == 1) main_3d_switching_flag = 0;
}

namespace {
// The display initialised and the configuration chosen (Mesa only).
bool egl_display_config(EGLDisplay* display, EGLConfig* config) {
    *display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (*display == EGL_NO_DISPLAY || !eglInitialize(*display, nullptr, nullptr)) {
        printf("eglInitialize() failed\n");
        return false;
    }
    const EGLint attributes[] = {EGL_RED_SIZE,        8,
                                 EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,       8,
                                 EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,      24,
                                 EGL_STENCIL_SIZE,    8,
                                 EGL_SURFACE_TYPE,    EGL_PIXMAP_BIT,
                                 EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_SAMPLE_BUFFERS,  1,
                                 EGL_SAMPLES,         4,
                                 EGL_NONE};
    EGLint n = 0;
    if (!eglGetConfigs(*display, nullptr, 0, &n)) {
        printf("eglGetConfigs() failed\n");
        return false;
    }
    std::vector<EGLConfig> list((size_t)(n > 0 ? n : 1));
    if (!eglChooseConfig(*display, attributes, list.data(), n, &n) || n <= 0) {
        printf("eglChooseConfig() failed\n");
        return false;
    }
    // The first chosen configuration with 8-bit red, green and blue; else the first of all.
    *config = list[0];
    for (EGLint i = 0; i < n; i++) {
        EGLint r = 0, g = 0, b = 0;
        eglGetConfigAttrib(*display, list[(size_t)i], EGL_RED_SIZE, &r);
        eglGetConfigAttrib(*display, list[(size_t)i], EGL_GREEN_SIZE, &g);
        eglGetConfigAttrib(*display, list[(size_t)i], EGL_BLUE_SIZE, &b);
        if (r == 8 && g == 8 && b == 8) {
            *config = list[(size_t)i];
            break;
        }
    }
    return true;
}

// The context made current on the surface (Mesa only).
bool egl_context(EGLDisplay display, EGLConfig config, EGLSurface surface) {
    const EGLint context_attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
    if (context == EGL_NO_CONTEXT) {
        printf("eglCreateContext() failed\n");
        return false;
    }
    eglMakeCurrent(display, surface, surface, context);
    eglSwapInterval(display, 1);
    return true;
}

// InitEGL in steps; interruptible as mesa_step.
int init_egl(NativeWindowType egl_win, bool interruptible) {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool ok = false;
    if (!mesa_step(interruptible, [&] { ok = egl_display_config(&display, &config); }) || !ok) return 0;
    // The window surface takes display buffers of the program's own: not while a stop is asked.
    if (interruptible && run_3d_flag != 1) return 0;
    EGLSurface surface = eglCreateWindowSurface(display, config, egl_win, nullptr);
    if (surface == EGL_NO_SURFACE) {
        printf("eglCreateWindowSurface() failed\n");
        return 0;
    }
    if (!mesa_step(interruptible, [&] { ok = egl_context(display, config, surface); }) || !ok) return 0;
    return 1;
}

// gl_window_begin; interruptible as mesa_step.
bool window_begin(ThreedWindowThread* window, bool interruptible) {
    NXPL_NativeWindowInfo info{};
    info.width = 1280;
    info.height = 720;
    window->native_window = NXPL_CreateNativeWindow(&info);
    bool ready = init_egl(reinterpret_cast<NativeWindowType>(window->native_window), interruptible) == 1;
    if (ready) {
        ready = mesa_step(interruptible, [&] { InitGLState(window); }) && window->program_object != 0;
    }
    if (ready) {
        glViewport(0, 0, 1280, 720);
        esPerspective(&window->projection_matrix, 90.0f, 1280.0f / 720.0f, 1.0f, 5000.0f);
        esMatrixLoadIdentity(&window->modelview_matrix);
        esTranslate(&window->modelview_matrix, 0.0f, 0.0f, -360.0f);
        esScale(&window->modelview_matrix, 1.0f, 1.0f, 1.0f);
    } else if (!interruptible || run_3d_flag == 1) {
        // Without a context or a program nothing can be drawn: the loop only idles.
        DPRINTF(1, "the 3-D renderer has no GL context; it draws nothing");
    }
    return ready;
}
}  // namespace

int InitEGL(NativeWindowType egl_win) { return init_egl(egl_win, false); }

void InitGLState(ThreedWindowThread* window) {
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    window->program_object = 0;
    GLuint vertex = compile_shader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = vertex != 0 ? compile_shader(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);  // kept by the program until it goes
    glDeleteShader(fragment);
    window->program_object = program;
    window->position_loc = glGetAttribLocation(program, "a_position");
    window->color_loc = glGetAttribLocation(program, "a_color");
    window->texture_loc = glGetAttribLocation(program, "a_texCoord");
    window->mvp_matrix_loc = glGetUniformLocation(program, "u_mvpMatrix");
    window->alpha_loc = glGetUniformLocation(program, "u_alpha");
    esMatrixLoadIdentity(&window->projection_matrix);
    esMatrixLoadIdentity(&window->modelview_matrix);
    esMatrixLoadIdentity(&window->mvp_matrix);
}

void DrawObject(ThreedWindowThread* window, GLAPP_Object* pObject, int texture_offset, int texfilter) {
    if (pObject == nullptr) return;
    GLsizei count = (GLsizei)pObject->uiVertexCount;
    const void* start = nullptr;
    if (window->draw_side == 0) {
        count /= 2;
    } else if (window->draw_side == 1) {
        count /= 2;
        start = reinterpret_cast<const void*>(12);  // the seventh 16-bit index
    }
    esMatrixMultiply(&window->mvp_matrix, &pObject->Mat, &window->projection_matrix);
    glUseProgram(window->program_object);
    glBindTexture(GL_TEXTURE_2D, pObject->uiTextureID);
    glBindBuffer(GL_ARRAY_BUFFER, pObject->uiVBO[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pObject->uiVBO[1]);
    glVertexAttribPointer((GLuint)window->texture_loc, 2, GL_FLOAT, GL_FALSE, 28,
                          reinterpret_cast<const void*>((uintptr_t)texture_offset * 4u));
    glEnableVertexAttribArray((GLuint)window->texture_loc);
    glVertexAttribPointer((GLuint)window->position_loc, 3, GL_FLOAT, GL_FALSE, 28, nullptr);
    glEnableVertexAttribArray((GLuint)window->position_loc);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texfilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texfilter);
    glUniformMatrix4fv(window->mvp_matrix_loc, 1, GL_FALSE, &window->mvp_matrix.m[0][0]);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, start);
    sched_yield();  // the main thread gets the processor during long effects
}

bool gl_window_begin(ThreedWindowThread* window) { return window_begin(window, false); }

void gl_window_end(ThreedWindowThread* window) { release_gl(window); }

void* Run3D(void* p) {
    ThreedWindowThread* window = &windowThread[(intptr_t)p];
    // The window, context and program are made before the first frame rather than at once:
    // software GL takes seconds of processor time to set up under the sanitizers, wasted on a
    // machine whose skin never animates, and a stop request would wait for it.
    bool tried = false, ready = false;
    while (run_3d_flag == 1) {
        if (render_3d_on == 1 && g_pip_status != 2) {
            if (!tried) {
                tried = true;
                // The software GL's helper threads, made as the window and context are, take the
                // name of the thread that makes them: they are named as the library's.
                plat_thread_name("gl helper");
                ready = window_begin(window, true);
                plat_thread_name("3d render");
                // Left inside Mesa by the exit's stop: the program is ending and frees what a
                // teardown would touch; only the done mark is written.
                if (g_setup_step == kSetupLeft) {
                    g_thread_done = true;
                    return nullptr;
                }
            }
            if (ready && run_3d_flag == 1) gl_draw_frame(window);
        }
        if (render_3d_on == 1) {
            BKNI_Sleep(5);  // the frame pace, also while the video holds the full screen
        } else {
            // No request: wait for one. The compositor wakes the thread on the main loop's pass
            // that finds a request, and the stop wakes it; the time-out catches a request made
            // without a main loop (tests and benchmarks drive the thread directly).
            g_render_idle.pause(5, kIdleWaitMs);
        }
        g_passes++;
    }
    gl_window_end(window);
    g_thread_done = true;
    return nullptr;
}

namespace {
// A thread that a stop did not wait for (left inside Mesa, or late) and that has ended since:
// joined and its registration ended, so that the renderer can start again.
void reclaim_ended_thread() {
    if (!g_started || !g_thread_done) return;
    pthread_join(windowThread[0].thread, nullptr);
    g_started = false;
    g_left_running = false;
    g_setup_step = kSetupOwn;
    gl_platform_end();
}
}  // namespace

int init_OpenGL_ES20(int mode) {
    if (mode != 0) {
        gl_renderer_stop(1000);
        return 0;
    }
    reclaim_ended_thread();
    if (g_started) return 0;
    gl_platform_begin();
    run_3d_flag = 1;
    draw_fram = 0;
    g_thread_done = false;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // A failed creation leaves the compositor without buffers: it then does nothing.
    g_started = plat_thread_create(&windowThread[0].thread, &attr, Run3D, nullptr, "3d render") == 0;
    pthread_attr_destroy(&attr);
    if (!g_started) DPRINTF(1, "the 3-D render thread did not start");
    return 0;
}

unsigned gl_render_passes(void) { return g_passes.load(); }

void gl_render_wake(void) { g_render_idle.wake(); }

namespace {
bool renderer_stop(unsigned limit_ms, bool at_exit) {
    reclaim_ended_thread();
    if (!g_started) return true;
    if (g_left_running) return true;
    run_3d_flag = 0;
    gl_render_wake();
    const uint64_t until = plat_clock_ms() + limit_ms;
    while (!g_thread_done && plat_clock_ms() < until) BKNI_Sleep(1);
    if (!g_thread_done) {
        int in = kSetupInMesa;
        if (at_exit && g_setup_step.compare_exchange_strong(in, kSetupLeft)) {
            g_left_running = true;
            DPRINTF(1, "the 3-D render thread is still in its GL set-up after %u ms: left to end with the process",
                    limit_ms);
            return true;
        }
        DPRINTF(2, "the 3-D render thread did not stop within %u ms", limit_ms);
        return false;
    }
    pthread_join(windowThread[0].thread, nullptr);
    g_started = false;
    g_setup_step = kSetupOwn;
    gl_platform_end();
    return true;
}
}  // namespace

bool gl_renderer_stop(unsigned limit_ms) { return renderer_stop(limit_ms, false); }

bool gl_renderer_stop_at_exit(unsigned limit_ms) { return renderer_stop(limit_ms, true); }

bool gl_renderer_left_running(void) { return g_left_running; }

void gl_platform_begin(void) {
    memset(static_cast<void*>(windowThread), 0, sizeof windowThread);
    windowThread[0].draw_side = 2;
    NXPL_CompositingData data{};
    data.bufferBlit = DisplayBuffer;
    data.windowUndisplay = WindowUndisplay;
    NXPL_RegisterNexusCompositedDisplayPlatform(&g_platform, &data);
    bufferOnDisplayFunc = data.bufferOnDisplay;
    BKNI_CreateMutex(&context_mutex);
    BKNI_CreateMutex(&surface_mutex);
}

void gl_platform_end(void) {
    // The platform's buffers go with the window: the compositor forgets them first.
    NXPL_UnregisterNexusCompositedDisplayPlatform(g_platform);
    BKNI_DestroyMutex(context_mutex);
    BKNI_DestroyMutex(surface_mutex);
    context_mutex = surface_mutex = nullptr;
}
