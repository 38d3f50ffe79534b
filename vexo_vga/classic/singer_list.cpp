// The singer list of both skins: one category narrowed by the typed input, with the letter and
// stroke keys that can still narrow it.
#include <cstring>

#include "core/catalogue/catalogue.h"
#include "vexo_vga/3d_ui/search/song_masks.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/key_light.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/classic/song_list_internal.h"
#include "vexo_vga/vexo_vga.h"

uint32_t search_singer_result[SINGER_RESULT_MAX];
int VGA_SingerListCount;
int VGA_SingerCurrent_Page;
int VGA_SingerTPage;
char g_VGA_Current_Singer_Type;

namespace {
// The stored categories (first sno byte) a category code lists.
void categories_of(char code, bool (&listed)[256]) {
    memset(listed, 0, sizeof listed);
    auto mark = [&](const char* stored) {
        for (; *stored; stored++) listed[(unsigned char)*stored] = true;
    };
    switch (code) {
    case '3': mark("35tv"); break;
    case '4': mark("46uw"); break;
    case '5': mark("7x"); break;
    case '6': mark("8y"); break;
    case '7': mark("9z"); break;
    case '8': memset(listed, 1, sizeof listed); break;
    default:
        listed[(unsigned char)code] = true;
        listed[(unsigned char)(code + 65)] = true;
    }
}

bool passes_input(const SINGERDATA& s, uint32_t i, int len) {
    if (len == 0) return true;
    switch (g_vga_navigation_flag) {
    case 2: {
        if (len > (int)sizeof s.spare) return false;
        for (int k = 0; k < len; k++)
            if (song_list_lower(s.spare[k]) != g_VGA_Spare_Input[k]) return false;
        return true;
    }
    case 0: return len <= (int)sizeof s.sname && memcmp(s.sname, g_VGA_Spare_Input, (size_t)len) == 0;
    case 1: {
        // A row holds five classes: more typed strokes list no singer.
        const int n = len / 2;
        if (g_StrokeSinger == nullptr || n > STROKE_SINGER_KEY) return false;
        return memcmp(g_StrokeSinger + (size_t)i * STROKE_SINGER_KEY, g_VGA_Bihua_Input, (size_t)n) == 0;
    }
    default: return false;
    }
}

void letter_mask(int len) {
    if (len >= 6) return;
    g_spare_mask_bit = 0;
    if (len >= 5) return;
    for (int k = 0; k < VGA_SingerListCount; k++) {
        const char c = song_list_lower(g_SingerData[search_singer_result[k]].spare[len]);
        if (c >= 'a' && c <= 'z') g_spare_mask_bit |= 1 << (c - 'a');
    }
}

void stroke_mask(int len) {
    g_bihua_mask_bit = 0;
    // The character that follows must lie whole inside the name.
    if (len + 1 >= (int)sizeof(SINGERDATA::sname)) return;
    for (int k = 0; k < VGA_SingerListCount; k++) {
        const char* name = g_SingerData[search_singer_result[k]].sname;
        const unsigned char lead = (unsigned char)name[len];
        if (lead < 0x80) continue;
        const unsigned cls = g_stroke[lead | (unsigned char)name[len + 1] << 8];
        g_bihua_mask_bit |= (int)(1u << ((cls - 0x31u) % 32));
    }
}
}  // namespace

void VGA_Make_SingerList(int) {
    VGA_SingerListCount = 0;
    const int len = (int)strnlen(g_VGA_Spare_Input, sizeof g_VGA_Spare_Input);
    bool listed[256];
    categories_of(g_VGA_Current_Singer_Type, listed);
    const uint32_t total = g_SingerData ? g_TotalSinger : 0;
    for (uint32_t i = 0; i < total && VGA_SingerListCount < SINGER_RESULT_MAX; i++) {
        const SINGERDATA& s = g_SingerData[i];
        if (listed[(unsigned char)s.sno[0]] && passes_input(s, i, len)) search_singer_result[VGA_SingerListCount++] = i;
    }
    VGA_SingerCurrent_Page = 0;
    // The 3-D singer page says how many cells it has; it is never 0 once the page exists.
    int cells = g_SetupData.VGA_BG == 2 ? singer.total : SINGER_PAGE_CELLS;
    if (cells <= 0) cells = SINGER_PAGE_CELLS;
    VGA_SingerTPage = (VGA_SingerListCount + cells - 1) / cells;
    if (g_vga_navigation_flag == 2) letter_mask(len);
    if (g_vga_navigation_flag == 1) stroke_mask(len);
    if (g_old_light_index != -1) Vexo_Show_Light_Ico(g_vga_navigation_flag, -2);
}
