// The search keypad of the classic list pages: the key pictures of the input method, read once
// a paint into g_malloc_point and drawn normal or grey by the mask bits, the lit navigation tab
// and the page's marks. Main thread.
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

const short VGA_SongStrokeP[5][2] = {{914, 320}, {1030, 320}, {1146, 320}, {976, 420}, {1100, 420}};
const short VGA_SongWordCountP[9][4] = {{896, 313, 1011, 387},  {1016, 313, 1129, 387}, {1135, 313, 1249, 387},
                                        {896, 389, 1011, 468},  {1016, 389, 1129, 468}, {1135, 389, 1249, 468},
                                        {965, 466, 1080, 541},  {1086, 466, 1192, 541}, {0, 0, 0, 0}};
const short VGA_Korea_word[14][4] = {{910, 302, 968, 360},   {976, 302, 1028, 360},  {1038, 302, 1093, 360},
                                     {1101, 302, 1156, 360}, {1165, 302, 1221, 360}, {910, 370, 968, 429},
                                     {976, 370, 1028, 429},  {1038, 370, 1093, 429}, {1101, 370, 1156, 429},
                                     {1165, 370, 1221, 429}, {946, 436, 999, 492},   {1010, 436, 1068, 492},
                                     {1076, 436, 1132, 492}, {1138, 436, 1192, 492}};

namespace {
NEXUS_SurfaceHandle* work() { return &g_tmp_tbuf.surface[0]; }

// One key file of the input method: its pictures back to back in a new g_malloc_point.
struct Keys {
    int w, h, count, staging;  // picture size, pictures, staging surface
};

void key_path(char* path, size_t size, const char* sub, const char* name) {
    snprintf(path, size, "%s/vexo/img%d/%s%s", "/mnt/vod_tolm", vga_skin_number(), sub, name);
}

// Reads the file into a new buffer of count pictures; what it lacks stays zero (transparent).
void load_keys(const Keys& k, const char* path) {
    void* buffer = vga_read_picture_buffer(path, (size_t)k.w * k.h * 4 * k.count);
    if (buffer != nullptr) g_malloc_point = buffer;
}

// Picture `picture` of the buffer through its staging surface, blended onto the work surface.
void draw_key(const Keys& k, int picture, int x, int y) {
    Surface& s = g_surface_tmp[k.staging];
    if (g_malloc_point == nullptr || s.mem.buffer == nullptr || picture < 0 || picture >= k.count) return;
    const auto* from = static_cast<const unsigned char*>(g_malloc_point) + (size_t)picture * k.w * k.h * 4;
    for (int row = 0; row < k.h; row++)
        memcpy(static_cast<unsigned char*>(s.mem.buffer) + (size_t)row * s.mem.pitch, from + (size_t)row * k.w * 4,
               (size_t)k.w * 4);
    NEXUS_Surface_Flush(s.surface);
    vga_blend(&s.surface, 0, 0, k.w, k.h, work(), x, y, k.w, k.h, false);
}

bool bit(int mask, int k) { return (mask >> k & 1) != 0; }

// The letter pictures take the alpha of the mask picture once, at load time.
void apply_letter_mask(const Keys& k) {
    char path[256];
    key_path(path, sizeof path, "data/", "spare_mask.dat");
    NEXUS_SurfaceHandle mask = vexo_surface_create(k.w, k.h, NEXUS_PixelFormat_eA8_R8_G8_B8);
    if (mask == nullptr) return;
    Surface& s = g_surface_tmp[k.staging];
    if (vga_read_picture(mask, path, k.w, k.h) >= 0 && g_malloc_point != nullptr && s.mem.buffer != nullptr) {
        auto* pictures = static_cast<unsigned char*>(g_malloc_point);
        for (int p = 0; p < k.count; p++) {
            unsigned char* at = pictures + (size_t)p * k.w * k.h * 4;
            for (int row = 0; row < k.h; row++)
                memcpy(static_cast<unsigned char*>(s.mem.buffer) + (size_t)row * s.mem.pitch, at + (size_t)row * k.w * 4,
                       (size_t)k.w * 4);
            NEXUS_Surface_Flush(s.surface);
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &s.surface, 0, 0, k.w, k.h, &mask, 0, 0, k.w, k.h, &s.surface, 0,
                             0, k.w, k.h, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopyDest);
            for (int row = 0; row < k.h; row++)
                memcpy(at + (size_t)row * k.w * 4, static_cast<unsigned char*>(s.mem.buffer) + (size_t)row * s.mem.pitch,
                       (size_t)k.w * 4);
        }
    }
    NEXUS_Surface_Destroy(mask);
}

void korean_keypad(void) {
    char path[256];
    key_path(path, sizeof path, "", "k.pcx");
    vga_read_picture(g_korea.surface, path, 382, 50);
    NEXUS_Surface_Flush(g_korea.surface);
    vga_copy(&g_korea.surface, 0, 0, work(), 876, 230, 382, 50);
    const Keys k{58, 58, 42, 4};
    key_path(path, sizeof path, "data/", "korea.dat");
    load_keys(k, path);
    for (int i = 0; i < 14; i++)
        draw_key(k, bit(g_korea_mask_bit, i) ? i : i + 14, VGA_Korea_word[i][0], VGA_Korea_word[i][1]);
}

void method_keys(void) {
    char path[256];
    switch (g_vga_navigation_flag) {
    case 2: {
        const Keys k{53, 53, 78, 0};
        key_path(path, sizeof path, "data/", "spare.dat");
        load_keys(k, path);
        apply_letter_mask(k);
        for (int i = 0; i < 26; i++) draw_key(k, bit(g_spare_mask_bit, i) ? i : i + 26, VGA_Spare[i][0], VGA_Spare[i][1]);
        break;
    }
    case 1: {
        const Keys k{58, 58, 15, 1};
        key_path(path, sizeof path, "data/", "bihua.dat");
        load_keys(k, path);
        for (int i = 0; i < 5; i++)
            draw_key(k, bit(g_bihua_mask_bit, i) ? i : i + 10, VGA_SongStrokeP[i][0], VGA_SongStrokeP[i][1]);
        break;
    }
    case 3: {
        const Keys k{108, 70, 24, 2};
        const char* sub = g_SetupData.Language == '1' ? "cht/data/" : g_SetupData.Language == '2' ? "english/data/"
                                                                                                   : "data/";
        key_path(path, sizeof path, sub, "word.dat");
        load_keys(k, path);
        for (int i = 0; i < 8; i++)
            draw_key(k, bit(g_words_mask_bit, i) ? i : i + 8, VGA_SongWordCountP[i][0], VGA_SongWordCountP[i][1]);
        break;
    }
    case 4: {
        const Keys k{87, 56, 30, 3};
        key_path(path, sizeof path, "data/", "num.dat");
        load_keys(k, path);
        for (int p = 0; p < 10; p++) {
            const int d = p < 9 ? p + 1 : 0;  // the last key is the 0
            draw_key(k, bit(g_number_mask_bit, d) ? d : d + 10, VGA_Number[p][0], VGA_Number[p][1]);
        }
        break;
    }
    case 0:
        key_path(path, sizeof path, "", "shouxie.pcx");
        vga_read_picture(g_navagation.surface, path, 382, 310);
        NEXUS_Surface_Flush(g_navagation.surface);
        vga_copy(&g_navagation.surface, 0, 0, work(), 876, 278, 382, 310);
        break;
    default: break;
    }
}

// Tab picture p over tab t, its width stretched by widen pixels.
void tab(int picture, int t, int widen) {
    const short* r = VGA_Navigation_Light[t];
    const short* size = VGA_Navigation_Light[picture % 5];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_others_nav_light[picture].surface, 0, 0, size[2], size[3], nullptr, 0,
                     0, 0, 0, work(), r[0], r[1], r[2] + widen, r[3], NEXUS_BlitColorOp_eCopySource,
                     NEXUS_BlitAlphaOp_eCopySource);
}

void tabs_and_marks(void) {
    const int flag = g_vga_navigation_flag;
    if (g_needed_show_playered == 0 && flag >= 0 && flag < 5) tab(flag, flag, 0);
    if (g_search_singer_flag != 0 || g_needed_show_playered != 0) {
        tab(8, 3, 10);
        tab(9, 4, 0);
    }
    if (g_needed_show_playered != 0) {
        tab(5, 0, 10);
        tab(6, 1, 10);
        tab(7, 2, 10);
    }
}
}  // namespace

void vga_paint_keypad(void) {
    if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
    g_malloc_point = nullptr;
    const bool korean = g_current_search_type == 3 && g_VGA_Current_Language == '6';
    if (korean) {
        korean_keypad();
    } else {
        method_keys();
        tabs_and_marks();
    }
    if (g_needed_show_playered == 1)
        vga_blend(&g_surface_song_list_ico[6].surface, 0, 0, 85, 32, work(), VGA_Played[0], VGA_Played[1], 85, 32, false);
    if (g_need_show_cancell == 1)
        vga_blend(&g_surface_song_list_ico[8].surface, 0, 0, 85, 32, work(), VGA_Cacell[0], VGA_Cacell[1], 85, 32, false);
}
