// The labels that fly from an ordered row to the ordered-songs button of the common bar,
// shrinking as they go; one step every 40 ms from the pointer dispatcher's pass. Main thread.
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "vexo_vga/classic/select_song.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vga_pages.h"

SELECT_SONG_MOVE Select_Song_Move[SELECT_SONG_MOVE_SLOTS];
int Select_song_move_flag;
void (*MOVE_SELECT_TMP)(void);
const char move_step_tbl[9] = {25, 23, 21, 19, 17, 16, 15, 14, 13};

namespace {
constexpr int kStepMs = 40, kTargetButton = 5, kTargetDx = 60;
constexpr int kShrinkX = 510, kShrinkY = 18;

int seen_picture_index;  // g_vga_picture_index on the last call
long long last_step_ms;

bool drawn(const SELECT_SONG_MOVE& m) { return m.old_rect.x > 0 && m.old_rect.y > 0; }

void free_slot(SELECT_SONG_MOVE& m) {
    if (m.surface != nullptr) NEXUS_Surface_Destroy(m.surface);
    if (m.tmpsurface != nullptr) NEXUS_Surface_Destroy(m.tmpsurface);
    m = SELECT_SONG_MOVE{};
}

// Puts the page back where the label was drawn last.
void erase(const SELECT_SONG_MOVE& m) {
    const int w = SELECT_LABEL_W - m.old_scal_x, h = SELECT_LABEL_H - m.old_scal_y;
    update_mouse_disp(m.old_rect.x - w / 2, m.old_rect.y - h / 2, w, h);
}

void draw(SELECT_SONG_MOVE& m) {
    const int w = SELECT_LABEL_W - m.scal_x, h = SELECT_LABEL_H - m.scal_y;
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &m.surface, 0, 0, SELECT_LABEL_W, SELECT_LABEL_H, nullptr, 0, 0, 0, 0,
                     &g_surface_VGA, m.rect.x - w / 2, m.rect.y - h / 2, w, h, NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
    m.old_rect = m.rect;
    m.old_scal_x = m.scal_x;
    m.old_scal_y = m.scal_y;
}

// The end point: 60 px into the ordered-songs button (left, top, right, bottom), level with its
// middle.
void target(int* x, int* y) {
    const short* b = VGA_FunctionButtons[kTargetButton];
    *x = b[0] + kTargetDx;
    *y = (b[1] + b[3]) / 2;
}

void stop_all() {
    Select_song_move_flag = 0;
    const bool same_page_picture = g_vga_picture_index == seen_picture_index && g_pip_status != 2;
    for (SELECT_SONG_MOVE& m : Select_Song_Move) {
        if (m.move_step_cnt <= 0) continue;
        if (same_page_picture && drawn(m)) {
            DPRINTF(1, "Restore VGA");
            erase(m);
        }
        free_slot(m);
    }
}

// One step of one label; false once it has landed (the slot is free again).
bool step(SELECT_SONG_MOVE& m, int tx, int ty) {
    int c = m.move_step_cnt;
    const int total = m.move_step_total;
    m.rect.x = (int16_t)(m.rect.x + (tx - m.rect.x) / c);
    m.rect.y = (int16_t)(m.rect.y + (ty - m.rect.y) / c);
    m.scal_x = (total - c) * kShrinkX / total;
    m.scal_y = (total - c) * kShrinkY / total;
    if (drawn(m)) {
        erase(m);
        m.move_step_cnt = --c;
    }
    if (c < 1) {
        free_slot(m);
        return false;
    }
    draw(m);
    return true;
}
}  // namespace

bool select_song_fly(int r) {
    SELECT_SONG_MOVE* slot = nullptr;
    for (SELECT_SONG_MOVE& m : Select_Song_Move)
        if (m.move_step_cnt == 0) {
            slot = &m;
            break;
        }
    if (slot == nullptr || r < 0 || r > 8) return false;
    SELECT_SONG_MOVE& m = *slot;
    m = SELECT_SONG_MOVE{};
    m.surface = vexo_surface_create(SELECT_LABEL_W, SELECT_LABEL_H);
    m.tmpsurface = vexo_surface_create(SELECT_LABEL_W, SELECT_LABEL_H);
    if (m.surface == nullptr || m.tmpsurface == nullptr) {
        free_slot(m);  // the one that was made goes too
        return false;
    }
    NEXUS_Surface_GetMemory(m.surface, &m.mem);
    NEXUS_Surface_GetMemory(m.tmpsurface, &m.tmpmem);
    const int x = VGA_SongListP[r][0], y = VGA_SongListP[r][1];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_tbuf, x, y, 512, 32, nullptr, 0, 0, 0, 0, &m.surface, 0, 0,
                     SELECT_LABEL_W, SELECT_LABEL_H, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    m.move_step_cnt = m.move_step_total = move_step_tbl[r];
    m.rect.x = (int16_t)(x + SELECT_LABEL_W / 2);
    m.rect.y = (int16_t)(y + SELECT_LABEL_H / 2);
    Select_song_move_flag = 1;
    MOVE_SELECT_TMP = VEXO_CUR_PROC;
    return true;
}

void Song_Select_Move_Proc(int xmode) {
    if (xmode != 0 || MOVE_SELECT_TMP != VEXO_CUR_PROC || g_slide_flag == 1 || g_preview_slide_flag != 0 ||
        g_pip_status == 2)
        stop_all();
    seen_picture_index = g_vga_picture_index;
    if (Select_song_move_flag == 0) return;
    const long long now = vga_now_ms();
    if (now - last_step_ms < kStepMs && now >= last_step_ms) return;  // a clock set back steps at once
    int tx, ty;
    target(&tx, &ty);
    bool running = false;
    for (SELECT_SONG_MOVE& m : Select_Song_Move) {
        if (m.move_step_cnt <= 0) continue;
        last_step_ms = now;
        if (step(m, tx, ty)) running = true;
    }
    if (!running) Select_song_move_flag = 0;
}
