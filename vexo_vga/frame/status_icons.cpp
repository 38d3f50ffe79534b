// The player's states on the common bar of the classic skin: pause (button and label of item 1),
// vocal channel (label of item 4) and mute (button of item 3). Main thread; the bits of
// g_needed_show_flag say which to redraw.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/vexo_proc_ir.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr int kCursor = 32, kButton = 80, kLabelW = 53, kLabelH = 32;
constexpr size_t kLabelBytes = (size_t)kLabelW * kLabelH * 4;  // 6784
constexpr short kButtonX[10] = {70, 186, 308, 433, 544, 655, 768, 883, 1007, 1132};
constexpr int kButtonY = 603;
constexpr short kLabelAt[10][2] = {{82, 681},  {198, 681}, {321, 680}, {445, 679}, {554, 682},
                                   {663, 681}, {778, 681}, {901, 682}, {1023, 679}, {1139, 680}};
constexpr int kPauseItem = 1, kMuteItem = 3, kChannelItem = 4;

Rect button_rect(int item) { return Rect{kButtonX[item], kButtonY, kButton, kButton}; }
Rect label_rect(int item) { return Rect{kLabelAt[item][0], kLabelAt[item][1], kLabelW, kLabelH}; }

// Picture `index` of a label pack into the label surface of the item; a missing pack keeps the
// old label.
void read_label(const char* pack, int index, int item) {
    char path[256];
    vga_path_l(path, sizeof path, "data/", pack);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "%s open error\n", path);
        return;
    }
    NEXUS_SurfaceMemory m;
    if (fseek(f, (long)(kLabelBytes * index), SEEK_SET) == 0 && g_common_ico_tip[item].surface != nullptr &&
        NEXUS_Surface_GetMemory(g_common_ico_tip[item].surface, &m) == NEXUS_SUCCESS && m.bufferSize >= kLabelBytes) {
        if (fread(m.buffer, 1, kLabelBytes, f) != kLabelBytes) DPRINTF(2, "short label %d of %s", index, path);
        NEXUS_Surface_Flush(g_common_ico_tip[item].surface);
    }
    fclose(f);
}

// A button picture of the "common" directory; false when the file does not open.
bool read_button(const char* name, int item) {
    char path[256];
    vga_path_s(path, sizeof path, "common/");
    snprintf(path + strlen(path), sizeof path - strlen(path), "%s", name);
    if (!plat_exists(path)) {
        fprintf(stderr, "[%s,%d]", __FILE_NAME__, __LINE__);
        perror("");
        return false;
    }
    vga_read_reported(g_common_ico[item].surface, path, (size_t)kButton * kButton * 4, true);
    return true;
}

// The picture over the page background into the composed page (keeping the page's alpha), then
// into the back buffer.
void compose(NEXUS_SurfaceHandle* picture, Rect r) {
    const int set = g_vga_picture_index >= 1 && g_vga_picture_index <= 3 ? g_vga_picture_index + 1 : 2;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, picture, 0, 0, r.w, r.h, &g_tmp_tbuf.surface[set], r.x, r.y, r.w, r.h,
                     &g_tmp_tbuf.surface[0], r.x, r.y, r.w, r.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCopyDest);
    vga_copy(&g_tmp_tbuf.surface[0], r.x, r.y, &g_surface_tbuf, r.x, r.y, r.w, r.h);
}

// The rectangles to the screen in one cursor step.
void show(const Rect* rects, int count) {
    NEXUS_SurfaceHandle* cursor = g_chang_mouse_flag != 0 ? &g_mouse_surface1 : &g_mouse_surface;
    vga_copy(&g_surface_tbuf, g_cur_mousex, g_cur_mousey, &g_mouse_surface_bak, 0, 0, kCursor, kCursor);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, cursor, 0, 0, kCursor, kCursor, &g_surface_tbuf, g_cur_mousex,
                     g_cur_mousey, kCursor, kCursor, &g_surface_tbuf, g_cur_mousex, g_cur_mousey, kCursor, kCursor,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
    for (int i = 0; i < count; i++)
        vga_copy(&g_surface_tbuf, rects[i].x, rects[i].y, &g_surface_VGA, rects[i].x, rects[i].y, rects[i].w,
                 rects[i].h);
    vga_copy(&g_mouse_surface_bak, 0, 0, &g_surface_tbuf, g_cur_mousex, g_cur_mousey, kCursor, kCursor);
}

void stop_press_animation(int item) {
    g_mouse_effect[item] = 0;
    g_mouse_effect_time_out[item] = 0;
}

// False while the button is missing: the bit stays for the next pass.
bool serve_pause(void) {
    const bool paused = g_paused_flag;
    read_label(paused ? "tip9.dat" : "tip91.dat", paused ? 1 : 0, kPauseItem);
    stop_press_animation(kPauseItem);
    if (!read_button(paused ? "common02.png" : "common021.png", kPauseItem)) return false;
    const Rect both[2] = {label_rect(kPauseItem), button_rect(kPauseItem)};
    compose(&g_common_ico_tip[kPauseItem].surface, both[0]);
    compose(&g_common_ico[kPauseItem].surface, both[1]);
    show(both, 2);
    return true;
}

void serve_channel(void) {
    const int mode = g_audio_flag;
    DPRINTF_TRACE(2, "audio channel mode %d", mode);
    if (mode == NEXUS_AudioChannelMode_eLeft)
        read_label("tip92.dat", 0, kChannelItem);
    else
        read_label("tip9.dat", 4, kChannelItem);
    const Rect r = label_rect(kChannelItem);
    compose(&g_common_ico_tip[kChannelItem].surface, r);
    show(&r, 1);
}

// A missing button is not tried again until mute changes once more.
void serve_mute(void) {
    stop_press_animation(kMuteItem);
    if (!read_button(MuteFlag == 1 ? "common04.png" : "common041.png", kMuteItem)) return;
    const Rect r = button_rect(kMuteItem);
    compose(&g_common_ico[kMuteItem].surface, r);
    show(&r, 1);
}
}  // namespace

// Each bit is cleared only once served, so one raised again meanwhile waits for the next pass.
void Vexo_ReShow_Vga_Status(void) {
    if (g_pip_status == 2 || g_SetupData.VGA_BG == 2) return;
    const int bits = g_needed_show_flag;
    int served = 0;
    if ((bits & VGA_ICON_PAUSE) != 0 && serve_pause()) served |= VGA_ICON_PAUSE;
    if ((bits & VGA_ICON_CHANNEL) != 0) {
        serve_channel();
        served |= VGA_ICON_CHANNEL;
    }
    if ((bits & VGA_ICON_MUTE) != 0) {
        serve_mute();
        served |= VGA_ICON_MUTE;
    }
    g_needed_show_flag.fetch_and(~served);
}
