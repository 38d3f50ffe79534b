// The render thread's window record and the GL scene objects it draws.
//
// Threads: the render thread (Run3D) does every GL call and owns the objects; the platform
// calls DisplayBuffer on the render thread (inside the swap); the main thread runs the
// compositor. Lock order: surface_mutex, then context_mutex inside it.
#pragma once
#include <atomic>

#include "gl/gl_3d.h"
#include "platform/egl/es_util.h"
#include "platform/egl/nxpl.h"
#include "platform/host/bkni.h"
#include "vexo_vga/frame/vga_surface.h"

struct ThreedWindowThread {
    pthread_t thread;
    bool done;
    void* current_3d_context;                // guarded by context_mutex (and surface_mutex)
    NEXUS_SurfaceHandle current_3d_surface;  // guarded by surface_mutex
    void* native_window;
    float px, py, vx, vy;
    ESMatrix projection_matrix, modelview_matrix, mvp_matrix;
    GLint mvp_matrix_loc, position_loc, color_loc, alpha_loc, texture_loc;
    GLuint program_object;
    int draw_side;  // 0 front half of the indices, 1 back half, 2 all (render thread)
    signed char drawing_mode;       // render_mode of the frame being drawn (render thread)
    signed char current_3d_mode;    // render_mode the recorded frame was drawn for (surface_mutex)
};

// One textured quad with a back face one unit behind it (render thread only).
struct GLAPP_Object {
    uint16_t Vga_PositionX, Vga_PositionY, Vga_PositionW, Vga_PositionH;
    float fOffsetx, fOffsety;
    float fPositionX0, fPositionY0, fPositionZ0, fRotationX0, fRotationY0, fRotationZ0;
    float fPositionX1, fPositionY1, fPositionZ1, fRotationX1, fRotationY1, fRotationZ1;
    float fPositionX, fPositionY, fPositionZ, fRotationX, fRotationY, fRotationZ;
    float fVelocityY;
    GLuint uiVertexCount;
    GLuint uiTextureID;
    GLuint uiVBO[2];
    ESMatrix Mat;
};

extern ThreedWindowThread windowThread[1];
extern BKNI_MutexHandle context_mutex, surface_mutex;
extern CompBufferOnDisplayFunc bufferOnDisplayFunc;  // set at start, before the thread
extern std::atomic<char> run_3d_flag;                // main thread clears it to stop
extern std::atomic<int> main_3d_switching_flag;      // render thread: 1 during an icon-switch frame
// Pending list page turn left by a finished slide: 0..3, -1 none. Render thread sets it,
// the compositor consumes it.
extern std::atomic<signed char> slide_direction;

void* Run3D(void* p);
// Steps of the render thread, also for benchmarks that play its part on their own thread:
// registration and locks; the window, context, program and matrices (false: nothing can be
// drawn); one frame; the thread's GL teardown.
void gl_platform_begin(void);
void gl_platform_end(void);
bool gl_window_begin(ThreedWindowThread* window);
void gl_draw_frame(ThreedWindowThread* window);
void gl_window_end(ThreedWindowThread* window);
// Passes of the render loop finished so far (tests wait for the thread to be between frames).
unsigned gl_render_passes(void);
// Tells the idle render thread that a frame is asked for (render_3d_on 1). Any thread.
void gl_render_wake(void);
int InitEGL(NativeWindowType egl_win);
// Leaves program_object 0 when a shader does not compile.
void InitGLState(ThreedWindowThread* window);
void DisplayBuffer(void* context, NEXUS_SurfaceHandle surface, void* window);
// Frames the compositor has put on the touch screen since start (main thread: Render_3D_ES20
// counts them), for a page that waits on the renderer's progress.
unsigned gl_frames_shown(void);
// No transition asked for, no frame being drawn and none waiting for the compositor: what the
// touch screen shows is final, and a page drawn now stays on top. Main thread.
bool gl_frames_settled(void);
// The parts of area outside hole (taken within area): at most four bands, above, below, left and
// right of it; area itself when they do not meet. The compositor lays a frame only over these
// while a panel lies over the effect's area.
int gl_area_around(const GL_rect& area, const Rect& hole, GL_rect out[4]);
void WindowUndisplay(void* context, void* window);
void DrawObject(ThreedWindowThread* window, GLAPP_Object* pObject, int texture_offset, int texfilter);

// --- objects and effects (render thread) ---
extern GLAPP_Object* GL_Object[27];
extern std::atomic<int> step_index;      // stage of the chart or main carousel (render thread; pages reset it)
extern std::atomic<int> iocn_pos_index;  // carousel rotation (render thread; read by hit tests)
extern int top_step[10];
extern float top_xx_a[9], top_zz_a[9];
extern float fPositionX[9], fPositionY[9], fPositionZ[9], fRotationX[9];
extern int topsong_flag;
extern int top_index[9];

int Es2_Effect(ThreedWindowThread* window);
void init_Object_Es2(ThreedWindowThread* window);
GLAPP_Object* CreatOject(ThreedWindowThread* window, NEXUS_SurfaceHandle* surface, GL_rect* rect, GL_rect* sur_rect,
                         int index);
void load_Image(int index, char* p);
void z_sort(int* zzz_index);
// Frees one object's GL names and record (null is fine).
void gl_free_object(GLAPP_Object* object);
