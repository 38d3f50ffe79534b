// The shared text surface of the 3-D skin: one short text at a time at its top left corner.
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_text.h"

NEXUS_SurfaceHandle* vga_3th_song_text_surface(void) {
    return song.sl_base[0].surface != nullptr ? &song.sl_base[0].surface : nullptr;
}

TextCanvas vga_3th_text_canvas(void) {
    TextCanvas c{vga_3th_song_text_surface(), nullptr, 0, 0, 0};
    if (c.handle == nullptr) return c;
    NEXUS_SurfaceCreateSettings cs;
    NEXUS_Surface_GetCreateSettings(*c.handle, &cs);
    NEXUS_SurfaceMemory mem;
    NEXUS_Surface_GetMemory(*c.handle, &mem);
    c.pixels = static_cast<uint32_t*>(mem.buffer);
    c.width = cs.width;
    c.height = cs.height;
    c.bytes = mem.bufferSize;
    return c;
}

void remove_str_space(char* string) {
    for (size_t n = strlen(string); n > 0 && string[n - 1] == ' '; n--) string[n - 1] = '\0';
}

int str_to_buf(int w, char* string, unsigned color1, unsigned color2, char language) {
    remove_str_space(string);
    const int width = w * (int)strlen(string) / 2;
    const TextCanvas c = vga_3th_text_canvas();
    NEXUS_SurfaceHandle* text = c.handle;
    if (text == nullptr) return width;
    vga_3th_surface_fill(text, Rect{0, 0, 2 * song.sl_b[0].w, song.sl_b[0].h}, 0);
    // The renderers write whole 32- or 24-pixel rows at the surface's own pitch (2 x
    // song.sl_b[0].w as the pack makes it): a surface smaller than the pack says gets no text
    // rather than writes past its end.
    if (c.height < (w == 24 && language != '6' ? 24 : 32)) return width;
    const int line = c.width;
    uint32_t* pixels = c.pixels;
    if (language == '6') {
        show_str32v_korea_string(color1, color2, string, pixels, nullptr, line);
        if (w == 24)  // no 24-pixel Korean font: the 32-pixel line scaled down in place
            Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, text, 0, 0, line, 32, nullptr, 0, 0, 0, 0, text, 0, 0,
                             line * 24 / 32, 24, NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
    } else if (w == 32) {
        show_str32v_string(color1, color2, string, pixels, nullptr, line);
    } else if (w == 24) {
        show_str24v_string(color1, color2, string, pixels, nullptr, line);
    }
    NEXUS_Surface_Flush(*text);
    return width;
}

int vga_3th_notice_text(const char* text, int x, int y, int centre_w) {
    char copy[64];
    snprintf(copy, sizeof copy, "%s", text != nullptr ? text : "");
    const int w = str_to_buf(32, copy, 0xFFFFFF00, 0xFF000000, '1');
    if (centre_w > 0) x += (centre_w - w) / 2;
    NEXUS_SurfaceHandle* surface = vga_3th_song_text_surface();
    if (surface != nullptr && w > 0) vga_blend(surface, 0, 0, w, 32, &g_surface_tbuf, x, y, w, 32, true);
    return w;
}
