// The search keypad of the classic list pages: the key pictures of the input method, read once
// a paint into g_malloc_point and drawn normal or grey by the mask bits, the lit navigation tab
// and the page's marks. Main thread.
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/list_keypad.h"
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

// Pictures per keypad, in the order of the input methods, then the Korean keys.
constexpr vga_keypad_keys kKeys[6] = {
    {0, 0, 0, 0, 0, 0, 0},          // handwriting: the pad picture, no keys
    {58, 58, 15, 1, 5, 10, 5},      // strokes: normal, lit, grey
    {53, 53, 78, 0, 26, 26, 52},    // letters: normal, grey, lit
    {108, 70, 24, 2, 8, 8, 16},     // word count
    {87, 56, 30, 3, 10, 10, 20},    // digits 0..9 (position 9 shows the 0)
    {58, 58, 42, 4, 14, 14, 28},    // Korean keys
};

void key_path(char* path, size_t size, const char* sub, const char* name) {
    snprintf(path, size, "%s/vexo/img%d/%s%s", "/mnt/vod_tolm", vga_skin_number(), sub, name);
}

void key_file(int keypad, char* path, size_t size) {
    static const char* const kNames[6] = {"", "bihua.dat", "spare.dat", "word.dat", "num.dat", "korea.dat"};
    const char* sub = "data/";
    if (keypad == 3) sub = g_SetupData.Language == '1' ? "cht/data/" : g_SetupData.Language == '2' ? "english/data/" : "data/";
    key_path(path, size, sub, kNames[keypad]);
}

// Reads the file into a new buffer of count pictures; what it lacks stays zero (transparent).
void load_keys(const vga_keypad_keys& k, const char* path) {
    g_malloc_point = vga_read_picture_buffer(path, (size_t)k.w * k.h * 4 * k.count);
}

bool bit(int mask, int k) { return (mask >> k & 1) != 0; }

// The letter pictures take the alpha of the mask picture once, at load time.
void apply_letter_mask(const vga_keypad_keys& k) {
    char path[256];
    key_path(path, sizeof path, "data/", "spare_mask.dat");
    NEXUS_SurfaceHandle mask = vexo_surface_create(k.w, k.h, NEXUS_PixelFormat_eA8_R8_G8_B8);
    if (mask == nullptr) return;
    Surface& s = g_surface_tmp[k.staging];
    if (vga_read_picture(mask, path, k.w, k.h) >= 0 && g_malloc_point != nullptr && s.mem.buffer != nullptr) {
        auto* pictures = static_cast<unsigned char*>(g_malloc_point);
        for (int p = 0; p < k.count; p++) {
            unsigned char* at = pictures + (size_t)p * k.w * k.h * 4;
            vga_key_staged(k, p);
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
    vga_load_keypad(VGA_KEYPAD_KOREAN, work(), 0, 0);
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
    if (flag >= 0 && flag < 5) tab(flag, flag, 0);
    if (g_search_singer_flag != 0) {
        tab(8, 3, 10);
        tab(9, 4, 0);
    }
}

// The ordered-songs page searches nothing, yet its background carries the list pages' header: the
// typed text's field (up to the space key), the space, delete and clear keys and the tab strip.
// All of them are greyed under one veil, so none looks like a control to tap. The tabs' disabled
// pictures are not used here: they would grey the tabs one way and the field and keys another.
// Only the work surface is greyed, so the next list page paints the header whole again.
constexpr uint32_t kSearchVeil = 0xB0000000;
void grey_search_controls(void) {
    const short* space = VGA_Blank_Del_Clear[2];
    const int field_x = VGA_Input_Position[0] - 4, field_y = VGA_Input_Position[1] - 4;
    vga_shade(*work(), field_x, field_y, space[0] - field_x, space[3] - field_y, kSearchVeil);
    for (const short* key : VGA_Blank_Del_Clear)
        vga_shade(*work(), key[0], key[1], key[2] - key[0], key[3] - key[1], kSearchVeil);
    const short *first = VGA_Navigation_Light[0], *last = VGA_Navigation_Light[4];
    vga_shade(*work(), first[0], first[1], last[0] + last[2] - first[0], first[3], kSearchVeil);
}
}  // namespace

const vga_keypad_keys* vga_keypad_keys_of(int keypad) {
    return keypad >= 1 && keypad <= VGA_KEYPAD_KOREAN ? &kKeys[keypad] : nullptr;
}

int vga_key_picture(int keypad, int k) { return keypad == 4 ? (k < 9 ? k + 1 : 0) : k; }

void vga_key_place(int keypad, int k, int* x, int* y) {
    const short* r = keypad == 1 ? VGA_SongStrokeP[k]
                     : keypad == 2 ? VGA_Spare[k]
                     : keypad == 3 ? VGA_SongWordCountP[k]
                     : keypad == 4 ? VGA_Number[k]
                                   : VGA_Korea_word[k];
    *x = r[0];
    *y = r[1];
}

bool vga_key_enabled(int keypad, int k) {
    switch (keypad) {
    case 1: return bit(g_bihua_mask_bit, k);
    case 2: return bit(g_spare_mask_bit, k);
    case 3: return bit(g_words_mask_bit, k);
    case 4: return bit(g_number_mask_bit, vga_key_picture(4, k));
    case VGA_KEYPAD_KOREAN: return bit(g_korea_mask_bit, k);
    default: return false;
    }
}

NEXUS_SurfaceHandle* vga_stage_picture(const void* pixels, int w, int h, int staging) {
    Surface& s = g_surface_tmp[staging];
    if (pixels == nullptr || s.mem.buffer == nullptr) return nullptr;
    for (int row = 0; row < h; row++)
        memcpy(static_cast<unsigned char*>(s.mem.buffer) + (size_t)row * s.mem.pitch,
               static_cast<const unsigned char*>(pixels) + (size_t)row * w * 4, (size_t)w * 4);
    NEXUS_Surface_Flush(s.surface);
    return &s.surface;
}

NEXUS_SurfaceHandle* vga_key_staged(const vga_keypad_keys& k, int picture) {
    if (g_malloc_point == nullptr || picture < 0 || picture >= k.count) return nullptr;
    return vga_stage_picture(static_cast<const unsigned char*>(g_malloc_point) + (size_t)picture * k.w * k.h * 4, k.w,
                             k.h, k.staging);
}

void vga_draw_keys(int keypad, NEXUS_SurfaceHandle* to, int ox, int oy) {
    const vga_keypad_keys* k = vga_keypad_keys_of(keypad);
    if (k == nullptr) return;
    for (int i = 0; i < k->keys; i++) {
        const int p = vga_key_picture(keypad, i);
        NEXUS_SurfaceHandle* staged = vga_key_staged(*k, vga_key_enabled(keypad, i) ? p : p + k->grey);
        if (staged == nullptr) continue;
        int x, y;
        vga_key_place(keypad, i, &x, &y);
        vga_blend(staged, 0, 0, k->w, k->h, to, x - ox, y - oy, k->w, k->h, false);
    }
}

void vga_load_keypad(int keypad, NEXUS_SurfaceHandle* to, int ox, int oy) {
    if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
    g_malloc_point = nullptr;
    char path[256];
    if (keypad == 0) {
        key_path(path, sizeof path, "", "shouxie.pcx");
        vga_read_picture(g_navagation.surface, path, 382, 310);
        NEXUS_Surface_Flush(g_navagation.surface);
        return;
    }
    const vga_keypad_keys* k = vga_keypad_keys_of(keypad);
    if (k == nullptr) return;
    key_file(keypad, path, sizeof path);
    load_keys(*k, path);
    if (keypad == 2) apply_letter_mask(*k);
    vga_draw_keys(keypad, to, ox, oy);
}

void vga_paint_keypad(void) {
    if (g_malloc_point != nullptr) NEXUS_Memory_Free(g_malloc_point);
    g_malloc_point = nullptr;
    const bool korean = g_current_search_type == 3 && g_VGA_Current_Language == '6';
    if (g_needed_show_playered == 1) {
        // The ordered-songs page searches nothing: the last page's keys or pad would look live
        // there and do nothing, so the area keeps the page's background, and the header's
        // search controls are greyed.
        grey_search_controls();
    } else if (korean) {
        korean_keypad();
    } else {
        if (g_vga_navigation_flag >= 0 && g_vga_navigation_flag < VGA_KEYPAD_KOREAN)
            vga_load_keypad(g_vga_navigation_flag, work(), 0, 0);
        if (g_vga_navigation_flag == 0) vga_copy(&g_navagation.surface, 0, 0, work(), 876, 278, 382, 310);
        tabs_and_marks();
    }
    if (g_needed_show_playered == 1)
        vga_blend(&g_surface_song_list_ico[6].surface, 0, 0, 85, 32, work(), VGA_Played[0], VGA_Played[1], 85, 32, false);
    if (g_need_show_cancell == 1)
        vga_blend(&g_surface_song_list_ico[8].surface, 0, 0, 85, 32, work(), VGA_Cacell[0], VGA_Cacell[1], 85, 32, false);
}
