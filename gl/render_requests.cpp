// The pages' requests to the render thread. The state is shared with the render thread without a
// lock, so every store keeps the order the thread relies on: render_3d_on is cleared before the
// mode changes, and counts are stored before render_3d_on becomes 1.
#include "gl/render_requests.h"

#include "core/log/vexo_debug.h"
#include "gl/render_mode.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_pointer.h"

namespace {
constexpr int kIdle = -3, kContinuous = 999;

// Frame total of a page turn by mode; -1 where the mode keeps the last total.
int turn_total(signed char mode) {
    switch (mode) {
        case 0: return 45;
        case 1: return 50;
        case 2: return 30;
        case 3: return 70;
        case 9: return 50;
        default: return -1;
    }
}

void start_continuous(void) {
    totalDrawCount = kContinuous;
    frame_count = kContinuous;
    render_3d_on = 1;
}
}  // namespace

void Change_Render_Mode(char mode) {
    const signed char m = (signed char)mode;
    render_3d_on = 0;
    frame_count = kIdle;
    for (int i = 0; i < 3; i++) main_icon_index[i] = i;
    render_mode = m;
    singer_position = 0;
    QOB_LOG(3, "render_mode = %d, direction = %d", (int)m, (int)direction.load());
    if (m == 3 || m == 4) {
        Set_3D_Mode(0);
    } else if (m > 7) {
        start_continuous();
        direction = 0;
        QOB_LOG(1, "render_mode=%d", (int)m);
    } else if (m == -1) {
        release_resource(0);
    }
    QOB_TRACE(2, "=== 3D ===");
}

void Set_Direction_Mode(char mode) {
    const signed char m = render_mode;
    if (m == 10) {
        direction = (signed char)mode;
        return;
    }
    if (frame_count != kIdle) return;
    const int total = turn_total(m);
    if (m == 2) {
        direction = (mode == 0 || mode == 3) ? 1 : 0;
    } else if (total > 0) {
        direction = (signed char)mode;
    }
    if (total > 0) totalDrawCount = total;
    draw_fram = 0;
    frame_count = totalDrawCount.load();
    QOB_LOG(3, "render_mode = %d, direction = %d, mode = %d, frame_count = %d", (int)m, (int)direction.load(),
            (int)mode, totalDrawCount.load());
}

void Set_3D_Mode(char xmode) {
    const signed char x = (signed char)xmode;
    if (VEXO_CUR_PROC_MOUSE == vga_3th_proc_main_mouse && x > 9) {
        if (render_mode != 3) release_resource(xmode);
        QOB_TRACE(2, "=== 3D ===");
        MainPage_TransitionEffect(x - 10);
        return;
    }
    release_resource(xmode);
    switch (render_mode.load()) {
        case 2:
            Reload_Singer_Image(xmode);
            break;
        case 3:
            render_mode3_object_animation();
            break;
        case 0:
        case 1:
            Reload_Page_Image(xmode);
            if (x == -1) ListPage_TransitionEffect(render_mode);
            break;
        case 4:
            Reload_SpecialIcon_Image();
            iBackIndex = 0;
            start_continuous();
            break;
        default:
            break;
    }
}
