// Lighting and greying of the search keys of the classic list pages, and lighting of the number
// keys of the favourites pop-up. Both draw into the back buffer and publish only what changed;
// the work surface keeps the keys as the page was painted. Main thread.
#include "vexo_vga/classic/key_light.h"

#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr int kPopupKeys = 12, kDigitKeys = 10;

NEXUS_SurfaceHandle* back() { return &g_surface_tbuf; }
NEXUS_SurfaceHandle* list_background() { return &g_tmp_tbuf.surface[4]; }

bool korean_keypad(bool cloud_too) {
    return (g_current_search_type == 3 || (cloud_too && g_current_search_type == 19)) && g_VGA_Current_Language == '6';
}

// Picture `picture` of key k blended over the back buffer itself or over the list background
// into the back buffer, the key's square published.
void show_key(int keypad, const vga_keypad_keys& keys, int k, int picture, bool over_background) {
    NEXUS_SurfaceHandle* staged = vga_key_staged(keys, picture);
    if (staged == nullptr) return;
    int x, y;
    vga_key_place(keypad, k, &x, &y);
    list_draw::blend(staged, 0, 0, keys.w, keys.h, over_background ? list_background() : back(), x, y, back(), x, y,
                     keys.w, keys.h);
    vga_publish_with_cursor(x, y, keys.w, keys.h);
}

void light_keypad(int keypad, int index) {
    const vga_keypad_keys* keys = vga_keypad_keys_of(keypad);
    if (keys == nullptr) return;
    // The letters lie over the back buffer as it is; the strokes are put out over the background.
    const bool normal_over_background = keypad != 2;
    const bool lit_over_background = keypad != 2 && keypad != 1;
    const int old = g_old_light_index;
    if (old != -1 && old != index) {
        if (old >= 0 && old < keys->keys) show_key(keypad, *keys, old, vga_key_picture(keypad, old), normal_over_background);
        g_old_light_index = -1;
    }
    if (g_item_range == 2 && index != g_old_light_index && index >= 0 && index < keys->keys) {
        show_key(keypad, *keys, index, vga_key_picture(keypad, index) + keys->lit, lit_over_background);
        g_old_light_index = index;
    }
}

// Key k of the favourites number pop-up: ten 60x60 digit keys, then two 88x45 wide keys; the
// buffer holds the normal pictures of both kinds, then the lit ones.
void show_popup_key(int k, bool lit) {
    const bool wide = k >= kDigitKeys;
    const int w = VGA_Collection_Icon_Size[wide][0], h = VGA_Collection_Icon_Size[wide][1];
    const size_t digit = (size_t)VGA_Collection_Icon_Size[0][0] * VGA_Collection_Icon_Size[0][1];
    const size_t wide_one = (size_t)VGA_Collection_Icon_Size[1][0] * VGA_Collection_Icon_Size[1][1];
    const size_t normals = kDigitKeys * digit + (kPopupKeys - kDigitKeys) * wide_one;
    size_t at = lit ? normals : 0;
    at += wide ? kDigitKeys * digit + (size_t)(k - kDigitKeys) * wide_one : (size_t)k * digit;
    NEXUS_SurfaceHandle* staged =
        vga_stage_picture(static_cast<const uint32_t*>(g_malloc_point2) + at, w, h, wide ? 6 : 5);
    if (staged == nullptr) return;
    const short* p = VGA_Collection_Position;
    const int x = VGA_Collection[k][0], y = VGA_Collection[k][1];
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, staged, 0, 0, w, h, &g_collection[1].surface, x - p[0], y - p[1], w, h,
                     back(), x, y, w, h, NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    vga_publish_with_cursor(p[0], p[1], p[2], p[3]);
}

void light_popup(int index) {
    const int old = g_old_light_index;
    if (old != -1 && old != index) {
        if (old >= 0 && old < kPopupKeys) show_popup_key(old, false);
        g_old_light_index = -1;
    }
    if (g_item_range == 1 && index != g_old_light_index && index >= 0 && index < kPopupKeys) {
        show_popup_key(index, true);
        g_old_light_index = index;
    }
}

int* method_mask(int navigation_flag) {
    switch (navigation_flag) {
    case 1: return &g_bihua_mask_bit;
    case 2: return &g_spare_mask_bit;
    case 4: return &g_number_mask_bit;
    default: return nullptr;
    }
}
}  // namespace

void Vexo_Show_Light_Ico(int mode, int index) {
    if (VEXO_CUR_PROC == Vexo_VGA_Proc_Collection && g_malloc_point2 != nullptr) {
        light_popup(index);
        return;
    }
    if (g_malloc_point == nullptr) return;
    light_keypad(korean_keypad(true) ? VGA_KEYPAD_KOREAN : mode, index);
}

void vga_keypad_repaint(int navigation_flag) {
    if (korean_keypad(false) || g_malloc_point == nullptr || navigation_flag < 1 || navigation_flag > 4) return;
    const short* a = VGA_Navigation_Position[0];
    // The stroke keys cover their places whole; the other keypads get their background back.
    if (navigation_flag != 1) list_draw::copy(list_background(), a[0], a[1], a[2], a[3], back(), a[0], a[1]);
    vga_draw_keys(navigation_flag, back(), 0, 0);
    vga_publish_with_cursor(a[0], a[1], a[2], a[3]);
}

void Vexo_Change_To_Gray(int mode) {
    if (korean_keypad(false) || g_malloc_point == nullptr) return;
    int* mask = method_mask(g_vga_navigation_flag);
    if (mask == nullptr) return;  // word counts keep the unfiltered list's greying
    if (mode != 0) *mask = g_tmp_mask_bit;
    vga_keypad_repaint(g_vga_navigation_flag);
}
