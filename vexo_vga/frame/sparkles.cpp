// Sparkles over the classic skin's pages: two slots, one at the left and one at the right of the
// page, each playing a short frame sequence of a five-frame picture, then resting a few steps.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kStepMs = 100, kSide = 200, kFrameBytes = kSide * kSide * 4, kSlots = 4;

// Frame numbers of eight sequences; byte 19 is the sequence's length.
constexpr unsigned char kSequences[8][20] = {
    {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 0, 0, 18},
    {0, 1, 2, 3, 4, 3, 4, 3, 4, 3, 2, 1, 0, 1, 0, 1, 0, 0, 0, 17},
    {0, 1, 0, 2, 1, 3, 2, 4, 3, 2, 1, 0, 1, 0, 0, 0, 0, 0, 0, 15},
    {0, 1, 2, 3, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10},
    {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1, 0, 19},
    {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 0, 1, 0, 19},
    {0, 1, 2, 0, 1, 2, 3, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 1, 0, 19},
    {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 0, 1, 0, 19},
};

struct Slot {
    short x, y;
    unsigned short w, h;  // idle while either is 0
    int frame;            // position in the sequence
    int sequence;         // row of kSequences
};

// Main thread only.
uint32_t last_step_ms;
Slot slots[kSlots];
int spawn_delay;

bool idle(const Slot& s) { return s.w == 0 || s.h == 0; }

// Slot 0 stays within x 0..260, slot 1 within x 1000..1247; both end above y 500.
void start(int i) {
    Slot& s = slots[i];
    s.sequence = (s.sequence + 1) % 8;
    int size = rand() & 255;
    size = size < 50 ? 50 : size > kSide ? kSide : size;
    int x = rand() & 511, y = rand() & 511;
    const int right = i == 0 ? 260 : 1247;
    if (i == 1) {
        x += 1000;
        y += 130;
    }
    if (x + size > right) x = right - size;
    if (y + size > 500) y = 500 - size;
    s.x = (short)x;
    s.y = (short)y;
    s.w = s.h = (unsigned short)size;
    spawn_delay = rand() & 15;
}

void spawn() {
    for (int i = 0; i < 2; i++) {
        if (!idle(slots[i])) continue;
        if (spawn_delay != 0) spawn_delay--;
        else start(i);
        return;
    }
}

void draw_frame(FILE* fp, NEXUS_SurfaceHandle picture, const Slot& s) {
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(picture, &mem);
    const long offset = (long)kSequences[s.sequence][s.frame] * kFrameBytes;
    if (fseek(fp, offset, SEEK_SET) != 0 || fread(mem.buffer, 1, kFrameBytes, fp) != (size_t)kFrameBytes)
        memset(mem.buffer, 0xFF, kFrameBytes);
    NEXUS_Surface_Flush(picture);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 0, 0, kSide, kSide, &g_tmp_tbuf.surface[0], s.x, s.y, s.w,
                     s.h, &g_surface_tbuf, s.x, s.y, s.w, s.h, NEXUS_BlitColorOp_eUseSourceAlpha,
                     NEXUS_BlitAlphaOp_eCombine);
}

void step(FILE* fp, NEXUS_SurfaceHandle picture, Slot& s) {
    if (s.frame < kSequences[s.sequence][19]) {
        draw_frame(fp, picture, s);
        update_mouse_disp(s.x, s.y, s.w, s.h);
    } else {
        // The sequence is over: the page comes back and the slot rests.
        s.frame = 0;
        vga_copy(&g_tmp_tbuf.surface[0], s.x, s.y, &g_surface_tbuf, s.x, s.y, s.w, s.h);
        update_mouse_disp(s.x, s.y, s.w, s.h);
        s.w = s.h = 0;
    }
    s.frame++;
}
}  // namespace

void XingXing_disp(void) {
    const uint32_t now = (uint32_t)vga_now_ms();
    if (now - last_step_ms < (uint32_t)kStepMs || g_vga_picture_index == 3 || g_pip_status == 2) return;
    last_step_ms = now;
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Other) return;
    spawn();
    char path[64];
    snprintf(path, sizeof path, "%s/vexo/img%d/xingxing.pcx", "/mnt/vod_tolm", vga_skin_number());
    FILE* fp = plat_fopen(path, "rb");
    if (fp == nullptr) {
        DPRINTF(1, "[%s Open ERR,%d \n%s] ", __FILE_NAME__, __LINE__, path);
        return;
    }
    NEXUS_SurfaceHandle picture = vexo_surface_create(kSide, kSide);
    if (picture == nullptr) {
        fclose(fp);
        return;
    }
    for (Slot& s : slots)
        if (!idle(s)) step(fp, picture, s);
    fclose(fp);
    NEXUS_Surface_Destroy(picture);
}

void vga_sparkles_reset(void) {
    last_step_ms = 0;
    memset(slots, 0, sizeof slots);
    spawn_delay = 0;
}
