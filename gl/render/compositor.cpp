// The platform's buffer callbacks and the compositor that puts finished frames on the touch
// screen and completes a list page turn.
#include <algorithm>

#include "core/boot/platform_init.h"
#include "gl/objects/page_objects.h"
#include "gl/render/gl_window.h"
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/vexo_vga.h"

std::atomic<signed char> slide_direction{-1};

namespace {
unsigned g_frames_shown;  // main thread only

// Main-page icon rectangles of the seven carousel positions, for the icon switch.
constexpr GL_rect kMainIconRects[7] = {{32, 229, 114, 216},  {157, 214, 158, 242}, {326, 205, 199, 256},
                                       {536, 185, 208, 278}, {755, 205, 199, 256}, {965, 214, 158, 242},
                                       {1134, 229, 114, 216}};

ThreedWindowThread* window_of(void* native_window) {
    if (native_window == nullptr || windowThread[0].native_window != native_window) return nullptr;
    return &windowThread[0];
}

// Records a new buffer (or none), giving back the one it replaces. Under surface_mutex, so the
// compositor is never blending the buffer given back; context_mutex inside, as the compositor.
void record_buffer(ThreedWindowThread* w, void* context, NEXUS_SurfaceHandle surface) {
    BKNI_AcquireMutex(surface_mutex);
    BKNI_AcquireMutex(context_mutex);
    void* older = w->current_3d_context;
    w->current_3d_context = context;
    BKNI_ReleaseMutex(context_mutex);
    w->current_3d_surface = surface;
    w->current_3d_mode = w->drawing_mode;
    if (older != nullptr && older != context && bufferOnDisplayFunc != nullptr) bufferOnDisplayFunc(older);
    BKNI_ReleaseMutex(surface_mutex);
}

void blend_area(NEXUS_SurfaceHandle* gl_buffer, const GL_rect& a, NEXUS_SurfaceHandle* output) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, gl_buffer, a.x, a.y, a.w, a.h, &g_tmp_tbuf.surface[0], a.x, a.y, a.w,
                     a.h, output, a.x, a.y, a.w, a.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

// The frame into the back buffer, around the ordered-songs panel while it is open: the frame is
// laid over the saved page, which holds what lies under the panel, not the panel.
void blend_around_panel(NEXUS_SurfaceHandle* gl_buffer, const GL_rect& area) {
    Rect panel;
    if (!effect_panel_rect(&panel)) return blend_area(gl_buffer, area, &g_surface_tbuf);
    GL_rect parts[4];
    const int n = gl_area_around(area, panel, parts);
    for (int i = 0; i < n; i++) blend_area(gl_buffer, parts[i], &g_surface_tbuf);
}

// The first capture keeps the icon as drawn and asks for one more frame with its other picture;
// the second keeps that one. At most two captures, into surfaces that exist.
void capture_icon_switch(NEXUS_SurfaceHandle* gl_buffer) {
    int k = main_3th.req_icon_switch_index;
    if (k < 0 || k > 6 || main_3th.switch_step < 0 || main_3th.switch_step >= 2) return;
    int p = ((k - iocn_pos_index + 7) % 7 + 7) % 7;
    const GL_rect& r = kMainIconRects[p];
    NEXUS_SurfaceHandle* target = &main_3th.switch_surface[main_3th.switch_step];
    if (*target != nullptr) vga_copy(gl_buffer, r.x, r.y, target, 0, 0, r.w, r.h);
    if (main_3th.switch_step++ == 0) {
        main_3th.main_req_icon[k] = main_3th.main_req_icon[k] == 1 ? 0 : 1;
        render_3d_on = 1;
    }
}

// The chart page's back button over the back buffer (modes 8 and 9).
void redraw_back_button() {
    const Rect& d = singer.other_d[3];
    bool lit = step_index == 3;
    NEXUS_SurfaceHandle* picture = lit ? &singer.other_bufs[3].surface : &singer.other_buf[3].surface;
    int y = lit ? d.y : d.y - 10;
    if (*picture == nullptr) return;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, picture, 0, 0, d.w, d.h, &g_surface_tbuf, d.x, y, d.w, d.h,
                     &g_surface_tbuf, d.x, y, d.w, d.h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// A frame drawn for another mode than the one now set was asked for by a page that has gone:
// it is given back unseen, else it would land over the page that replaced it. So is one drawn
// in the mode of no 3-D (-1), begun as a page switched to it: it holds nothing, and laid over
// the saved screen it would cover the new page with the old background.
bool frame_is_stale(const ThreedWindowThread* w) {
    return w->current_3d_mode != render_mode || w->current_3d_mode < 0;
}

// A list page's frame goes straight onto the screen: one begun before the video took the whole
// screen (a key that opens a TV mode) would land over the video or the TV's picture. It is given
// back unseen, and the page turn goes on once the page is back. The main page's and the charts'
// frames go into the page's buffer, which the screen shows again then.
bool frame_under_the_video(const ThreedWindowThread* w) { return w->current_3d_mode < 8 && g_pip_status == 2; }

// The recorded frame's context handed back to the render thread.
void give_back(ThreedWindowThread* w) {
    BKNI_AcquireMutex(context_mutex);
    if (bufferOnDisplayFunc != nullptr) bufferOnDisplayFunc(w->current_3d_context);
    w->current_3d_context = nullptr;
    BKNI_ReleaseMutex(context_mutex);
}

void composite(ThreedWindowThread* w) {
    if (frame_is_stale(w) || frame_under_the_video(w)) {
        give_back(w);
        return;
    }
    GL_rect area{};
    get_object_surface(-1, &area, &area);
    NEXUS_SurfaceHandle buffer = w->current_3d_surface;
    int mode = render_mode;
    if (mode >= 8 && mode <= 10) {
        if (mode == 10 && main_3th.cur_cate == 0 && direction == 2) {
            capture_icon_switch(&buffer);
        } else {
            blend_around_panel(&buffer, area);
        }
        if (mode != 10) redraw_back_button();
        if (render_3d_on == 0 && mode == 10) {
            update_disp(0, 0, 1280, 720);
        } else {
            update_disp(area.x, area.y, area.w, area.h);
        }
    } else {
        blend_area(&buffer, area, &g_surface_VGA);
    }
    give_back(w);
    g_frames_shown++;
}

void complete_page_turn() {
    signed char pending = slide_direction;
    if (pending < 0 || pending > 3 || render_3d_on != 0 || draw_fram != 0) return;
    int xmode = (pending & 1) + 1;  // right and down: the previous page; left and up: the next
    slide_direction = (signed char)xmode;
    switch (render_mode) {
    case 0: Show_SongList_3th(xmode); break;
    case 1: update_display_and_wait_next_page(xmode); break;
    case 9: Show_TopSong_list_3th(xmode); break;
    default: break;
    }
    slide_direction = -1;
}
}  // namespace

int gl_area_around(const GL_rect& area, const Rect& hole, GL_rect out[4]) {
    const int ax0 = area.x, ay0 = area.y, ax1 = area.x + area.w, ay1 = area.y + area.h;
    const int hx0 = std::max(ax0, hole.x), hy0 = std::max(ay0, hole.y);
    const int hx1 = std::min(ax1, hole.x + hole.w), hy1 = std::min(ay1, hole.y + hole.h);
    if (hole.w <= 0 || hole.h <= 0 || hx0 >= hx1 || hy0 >= hy1) {
        out[0] = area;
        return area.w > 0 && area.h > 0 ? 1 : 0;
    }
    int n = 0;
    auto add = [&](int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0) out[n++] = GL_rect{(uint16_t)x0, (uint16_t)y0, (uint16_t)(x1 - x0), (uint16_t)(y1 - y0)};
    };
    add(ax0, ay0, ax1, hy0);  // above
    add(ax0, hy1, ax1, ay1);  // below
    add(ax0, hy0, hx0, hy1);  // left
    add(hx1, hy0, ax1, hy1);  // right
    return n;
}

unsigned gl_frames_shown(void) { return g_frames_shown; }

void DisplayBuffer(void* context, NEXUS_SurfaceHandle surface, void* window) {
    ThreedWindowThread* w = window_of(window);
    if (w == nullptr) return;
    // Recorded before the count drops: a frame is always either counted or waiting for the
    // compositor, never neither (gl_frames_settled relies on it).
    record_buffer(w, context, surface);
    int pending = draw_fram;
    while (pending > 0 && !draw_fram.compare_exchange_weak(pending, pending - 1)) {
    }
}

bool gl_frames_settled(void) {
    if (render_3d_on != 0 || draw_fram != 0) return false;
    const ThreedWindowThread* w = &windowThread[0];
    if (context_mutex == nullptr) return true;
    BKNI_AcquireMutex(context_mutex);
    const bool waiting = w->current_3d_context != nullptr;
    BKNI_ReleaseMutex(context_mutex);
    return !waiting;
}

void WindowUndisplay(void*, void* window) {
    ThreedWindowThread* w = window_of(window);
    if (w == nullptr) return;
    record_buffer(w, nullptr, nullptr);
}

void Render_3D_ES20(void) {
    ThreedWindowThread* w = &windowThread[0];
    // The pages ask for frames by setting render_3d_on during this pass; the idle thread waits.
    if (render_3d_on == 1) gl_render_wake();
    if (surface_mutex != nullptr) {  // null while the renderer is not running
        BKNI_AcquireMutex(surface_mutex);
        if (w->current_3d_surface != nullptr && w->current_3d_context != nullptr) composite(w);
        BKNI_ReleaseMutex(surface_mutex);
    }
    complete_page_turn();
}
