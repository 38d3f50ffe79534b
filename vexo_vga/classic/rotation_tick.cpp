// The animation tick of the classic skin: the main page's carousel (mode 0) or its five items
// along the path (modes 1 and 2), and on the category pages the paced element steps.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/classic/rotation_draw.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

long long g_time;
int First_self_index, First_self_delay;

namespace {
constexpr int kFrames = 250, kStepMs = 50;

// The current frame's file into the carousel surface: a short file leaves the rest white, a
// missing one the previous frame.
void read_frame(int frame) {
    char name[48], path[256];
    snprintf(name, sizeof name, "aa1_00%03d.png", frame);
    vga_path_l(path, sizeof path, "rotation/", name);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "[%s,%d \n%s]", __FILE_NAME__, __LINE__, path);
        fprintf(stderr, "%s\n", strerror(errno));
        return;
    }
    Surface s{g_rotation_tbuf.surface[0], g_rotation_tbuf.mem[0]};
    const size_t bytes = (size_t)g_rotation_range[2] * g_rotation_range[3] * 4;
    size_t got = rotation::read_into(f, &s, bytes);
    fclose(f);
    if (got < bytes && s.mem.buffer != nullptr && bytes <= s.mem.bufferSize) {
        memset(static_cast<char*>(s.mem.buffer) + got, 0xFF, bytes - got);
        NEXUS_Surface_Flush(s.surface);
    }
}

struct Item {
    int k, x, y;
};

// A press that began on one of the main page's five items and is still held. While it is, the
// moving path keeps the items where the guest pressed them: the release is tested against the
// places on the screen, so a tap opens the item under the finger however many passes it lasts
// (after a touch the passes come every millisecond, each moving the items one path point).
bool item_pressed() {
    return VEXO_CUR_PROC == Vexo_VGA_Proc_Main && g_mouse_release_flag != 0 && g_item_range_bak == 1 &&
           g_item_index_bak >= 0 && g_item_index_bak < 5;
}
}  // namespace

namespace {
void blend_frame() {
    const int* r = g_rotation_range;
    rotation::blend(g_rotation_tbuf.surface[0], r[2], r[3], &g_tmp_tbuf.surface[0], r[0], r[1], r[2], r[3]);
}
}  // namespace

void Vexo_Rotation_Main(void) {
    if (VEXO_CUR_PROC != Vexo_VGA_Proc_Main) {
        if (g_element_flag == 2 && vga_now_ms() - g_time >= kStepMs) {
            Vexo_Element_Move(1);
            g_time = vga_now_ms();
        }
        return;
    }
    if (g_pic_name_index < 0) g_pic_name_index = kFrames - 1;
    if (g_First_mode_index == 0) {
        read_frame(g_pic_name_index);
        // Direction +1 plays the frames backwards.
        g_pic_name_index -= g_First_direction;
        if (g_pic_name_index > kFrames - 1) g_pic_name_index = 0;
        if (g_pic_name_index < 0) g_pic_name_index = kFrames - 1;
        blend_frame();
        // The whole carousel rectangle as drawn (its top rows included).
        vga_publish_with_cursor(g_rotation_range[0], g_rotation_range[1], g_rotation_range[2], g_rotation_range[3]);
    } else if (g_First_mode_index == 1 || g_First_mode_index == 2) {
        Vexo_VGA_Main_Mode23();
    }
    g_time = vga_now_ms();
}

void Vexo_VGA_Main_Mode23(void) {
    const int points = First_path_size / 4;
    if (points < 1 || First_Path == nullptr || VEXO_CUR_PROC == Vexo_VGA_Proc_Other) return;
    if (g_First_mode_index == 1 && !item_pressed()) First_Pos_index += g_First_direction;
    if (First_Pos_index >= points) First_Pos_index = 0;
    // A drag may have moved it far below 0.
    if (First_Pos_index < 0) First_Pos_index = First_Pos_index % points + points;
    if (First_Pos_index >= points) First_Pos_index = 0;
    rotation::restore(340, 230, 640, 310);
    if (First_self_index == 0) First_self_index = 1;
    Item items[5];
    for (int k = 0; k < 5; k++) {
        int p = First_path_size / 20 * k + First_Pos_index;
        if (p >= points) p -= points;
        items[k] = {k, First_Path[2 * p], First_Path[2 * p + 1]};
    }
    // Bubble sort by y: items lower on the screen are drawn last; equal y keep the item order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i < 4; i++)
            if (items[i].y > items[i + 1].y) {
                Item t = items[i];
                items[i] = items[i + 1];
                items[i + 1] = t;
                swapped = true;
            }
    }
    for (const Item& it : items) {
        rotation::blend(g_First_Surface[26 * it.k + First_self_index].surface, 150, 170, &g_surface_tbuf, it.x - 50,
                        it.y - 60, 100, 120);
        rotation::blend(g_First_Surface[26 * it.k].surface, 200, 110, &g_surface_tbuf, it.x - 75, it.y + 50, 130, 40);
    }
    update_mouse_disp(340, 262, 640, 310);
    if (++First_self_delay >= 3) {
        First_self_delay = 0;
        if (++First_self_index > 25) First_self_index = 1;
    }
}
