// Requests of the 3-D pages to the render thread, and the module's hooks. Main thread only;
// they change the render-mode state (gl/render_mode.h) in the order its readers rely on.
#pragma once

// Selects the effect of the page that opens: stops whatever effect runs, then (8, 9, 10) starts
// the continuous effect, (3, 4) runs the mode's set-up, (-1) releases the effect's pictures.
void Change_Render_Mode(char mode);
// Arms a page turn in direction mode (0 right, 1 left, 2 down, 3 up) when no turn is armed; the
// caller stores render_3d_on = 1 right afterwards. In mode 10 it only takes the direction.
void Set_Direction_Mode(char mode);
// Per-mode set-up after a page (re)drew its content: 0 after a redraw, the list's paging argument
// after a new page, -1 a full singer-list redraw, -10 list pictures in place, 10 + i main icon i.
void Set_3D_Mode(char xmode);

// Hooks of the effects: each logs the module's marker line and does nothing else.
void MainPage_TransitionEffect(int index);
void ListPage_TransitionEffect(char mode);
void SingerPage_TransitionEffect(char mode, char index);
void release_resource(char xmode);
void Reload_Page_Image(char xmode);
void Reload_Singer_Image(char xmode);
void Reload_Icon_Image(void);
void Reload_SpecialIcon_Image(void);
void init_3D_API(void);
// Also the first step of the shutdown: it stops nothing (the render thread has its own stop).
void Quit_3D_API(void);
// Ends an effect from the main thread and hands the page its pointer again (no caller here).
void Render_3D(void);

// The main-page object animation of mode 3 (53 frames of the three icon objects, then the hover
// redraw and the whole screen published); it runs to its end inside the call.
void render_mode3_object_animation(void);

// The module's log lines name it as their source.
#define QOB_LOG(level, ...) dprintf_impl("qob_3d_test", __LINE__, __func__, level, __VA_ARGS__)
#define QOB_TRACE(level, ...) dprintf_trace_impl("qob_3d_test", __LINE__, __func__, level, __VA_ARGS__)
