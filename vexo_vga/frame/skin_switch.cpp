// Changing the touch skin or its language while the machine runs: the surfaces stay, their
// pictures are read again from the skin's directory.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_skin.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// A picture of the skin's "common" directory into a surface; a short file keeps the pixels read,
// a missing one the old picture. The bytes read, or -1.
long read_common(NEXUS_SurfaceHandle surface, const char* name, size_t bytes) {
    char path[256];
    snprintf(path, sizeof path, "%s/vexo/img%d/common/%s", "/mnt/vod_tolm", vga_skin_number(), name);
    return vga_read_reported(surface, path, bytes, true);
}

void read_base_picture() {
    long got = read_common(g_base[0].surface, "base.png", 606u * 225u * 4u);
    if (got < 0) return;
    reset_base_alpha((int)got);
    NEXUS_Surface_Flush(g_base[0].surface);
}

void read_common_buttons() {
    char name[32];
    for (int i = 0; i < 10; i++) {
        snprintf(name, sizeof name, "common%02d.png", i + 1);
        read_common(g_common_ico[i].surface, name, 80u * 80u * 4u);
    }
    read_common(g_common_ico[1].surface, "common021.png", 80u * 80u * 4u);
    read_common(g_common_ico[3].surface, "common041.png", 80u * 80u * 4u);
}

// The settings record as it stands, replaced whole so that a failed write keeps the old file
// (the writer logs why): the skin then holds until the restart.
void store_settings() {
    char path[64];
    snprintf(path, sizeof path, "%s/%s%s.%s", "/mnt/vod_tolm", "setup", SN, "dat");
    if (safe_replace_file(path, &g_SetupData, sizeof g_SetupData) != SAFE_FILE_OK)
        DPRINTF(1, "the skin switched to is in use until the restart: %s not written", path);
    sync();
}

// The setting after `skin` in the switch's round.
unsigned char following_skin(unsigned char skin) {
    if (skin == 0) return g_SetupData.Language == '0' ? 1 : 2;
    return skin == 1 ? 2 : 0;
}
}  // namespace

bool vga_skin_usable(int setting) {
    if (setting < 0 || setting > 2 || setting >= g_VGA_BG_Count) {
        DPRINTF(2, "skin %d: start-up found %d skin directories", setting, g_VGA_BG_Count);
        return false;
    }
    char dir[64];
    snprintf(dir, sizeof dir, "%s/vexo/img%d", "/mnt/vod_tolm", VGA_BG[setting]);
    struct stat st;
    if (plat_stat(dir, &st) != 0 || !S_ISDIR(st.st_mode)) {
        DPRINTF(2, "skin %d: no directory %s", setting, dir);
        return false;
    }
    return setting != 2 || vga_3th_packs_present(VGA_BG[setting]);
}

unsigned char vga_next_skin(unsigned char from) {
    unsigned char skin = following_skin(from);
    // At most the two other skins are tried.
    for (int tried = 0; skin != from && tried < 2; tried++) {
        if (vga_skin_usable(skin)) return skin;
        DPRINTF(2, "skin %d passed over: it cannot be shown", skin);
        skin = following_skin(skin);
    }
    return from;
}

void reset_base_alpha(int read_count) {
    size_t room = g_base[0].mem.bufferSize;
    auto* bytes = static_cast<unsigned char*>(g_base[0].mem.buffer);
    if (bytes == nullptr || read_count <= 0) return;
    // The lower half of the picture: faint pixels there become clear.
    for (size_t i = (size_t)(read_count / 8) * 4; i < (size_t)read_count && i + 3 < room; i += 4)
        if (bytes[i + 3] < 160) bytes[i + 3] = 0;
}

void Vexo_Proc_Vga_Skin(int) {
    memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
    vga_read_cursors(false);
    g_rotation_main_flag = 0;
    g_first_show_vga_flag = 0;
    g_First_mode_index = 0;
    save_bar_rang_flag = 0;
    vga_read_backgrounds();
    vga_read_nav_lights();
    char path[256];
    vga_path_s(path, sizeof path, "others.pcx");
    vga_read_picture(g_others[2].surface, path, VGA_Others_Position[2], VGA_Others_Position[3]);
    vga_read_collection_panel();
    vga_read_row_buttons();
    vga_read_framed(&g_singer_picture_base, "singerbase.pcx", 132, 178, true);
    vga_read_framed(&g_page_bar, "bar.pcx", 30, 70, true);
    read_base_picture();
    read_common_buttons();
    Vexo_Read_Second1(0, 0);
    store_settings();
}

void Vexo_Change_Read_Font_Ico(void) {
    char path[256];
    vga_path_l(path, sizeof path, "data/", "tip8.dat");
    DPRINTF(1, "%d %s open", g_Element, path);
    vga_read_picture(g_Element_Tip_Surface[9], path, 100, 25);
    vga_read_backgrounds();
    vga_read_row_buttons();
    vga_read_collection_panel();
    vga_read_tips();
    vga_read_nav_lights();
}
