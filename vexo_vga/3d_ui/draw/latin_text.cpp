// Latin-script text of the 3-D pages: the TV's proportional renderer, which draws into any ARGB
// surface and clips every glyph to it.
#include "core/setup.h"
#include "tv_ui/latin_text.h"
#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"

void Show_Latin_Str_VGA(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                        const char* message, char f_mode, NEXUS_SurfaceHandle target_surface) {
    Show_Latin_Str(x_begin, y_begin, word_color, edge_color, message, f_mode, target_surface);
}

int Foreign_str_to_buf(uint16_t x, uint32_t word_color, uint32_t edge_color, const char* text, char f_mode,
                       NEXUS_SurfaceHandle target_surface) {
    if (g_SetupData.Language == '3') Show_Latin_Str_VGA(x, 0, word_color, edge_color, text, f_mode, target_surface);
    return Get_String_Length(f_mode, text);
}
