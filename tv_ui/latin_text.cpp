// Latin-script UI text: the proportional renderer, text widths and the TV message placement.
#include "tv_ui/latin_text.h"

#include <cstring>
#include <optional>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/osd_font_layout.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/play_list.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

namespace {
// Gives the pixels to draw on: the TV surface has its own accessor, any other is asked for its
// memory and size. When the memory can't be had, the result is a null buffer of size 0 x 0.
OsdPixels surface_pixels(NEXUS_SurfaceHandle surface) {
    if (surface == g_surface_TV) return osd_tv_pixels();
    NEXUS_SurfaceCreateSettings settings;
    NEXUS_SurfaceMemory memory;
    NEXUS_Surface_GetCreateSettings(surface, &settings);
    if (NEXUS_Surface_GetMemory(surface, &memory) != NEXUS_SUCCESS) return {nullptr, 0, 0};
    return {static_cast<uint32_t*>(memory.buffer), settings.width, settings.height};
}

// Draws byte by byte, moving the pen by the width stored in each glyph's cell; a space reads no
// glyph and moves it half a cell. The text must end in a zero byte.
void draw_latin(FILE* fp, uint32_t size, const OsdPixels& dst, int pen, int y, uint32_t word_color,
                uint32_t edge_color, const uint8_t* s) {
    const int cell_w = (int)osd_font::latin_cell_width(size);
    const uint32_t cell_bytes = osd_font::half_cell(size);
    const OsdInk ink = osd_ink(word_color, edge_color);
    // The glyph buffer is shared, so the lock is held for the whole string, from each read to the
    // drawing of that cell.
    std::lock_guard<std::mutex> lock(g_font_mutex);
    for (; *s; s++) {
        if (*s == ' ') {
            pen += cell_w / 2;
            continue;
        }
        memset(g_font_buff, 0, cell_bytes);
        osd_font_read(fp, osd_font::latin_offset(size, *s), cell_bytes);  // a short cell stays cleared beyond
        uint8_t& width_byte = g_font_buff[osd_font::latin_width_byte(size)];
        // Copied before the next line clears it: the width byte lies inside the cell's bitmap and
        // would otherwise be drawn as dots.
        int width = width_byte;
        width_byte = 0;
        if (width > cell_w) {
            DPRINTF(2, "0x%02x : width = %d > x_byte = %d", *s, width, cell_w);
            width = cell_w;
        }
        osd_draw_cell(dst, pen, y, g_font_buff, cell_w, width, (int)size, ink);
        pen += width;
    }
}

// Keeps null table entries out of the %s formats.
const char* row(const char* text) { return text ? text : ""; }

// Index of message in the rows first..last of a table, -1 when it is none of them; offset
// compares with each row without its first offset bytes.
int row_of(const char* const* table, int first, int last, const char* message, int offset = 0) {
    // Compares addresses, not characters: a copy of a row's text doesn't match, so callers must
    // pass the table's own pointer.
    for (int i = first; i <= last; i++)
        if (table[i] && table[i] + offset == message) return i;
    return -1;
}

// Draws the tone at the left and the vocal state at the right. With an empty list the tone is
// msg[5] and the vocal state msg[28], and the current song is not looked up.
void show_info_strip(uint32_t word_color, uint32_t edge_color, char f_mode) {
    const char* tone = msg[5];
    bool empty = OrderSongCount == 0;
    if (!empty && F9_Flag != 1) {
        char t = play_list_current().SongTone;
        tone = t == 'F' ? msg[4] : t == 'M' ? msg[3] : msg[5];
    }
    char text[256];
    snprintf(text, sizeof text, "%s:%.4s", row(msg[8]), row(tone));
    Show_Latin_Str(63, 32, word_color, edge_color, text, f_mode, g_surface_TV);
    const char* vocal = (empty || g_audio_flag == 1) ? msg[28] : g_audio_flag == 2 ? msg[29] : msg[30];
    snprintf(text, sizeof text, "%s", row(vocal));
    // Right-aligned to x = 620: a text 120 wide starts at 500.
    Show_Latin_Str((uint16_t)(620 - Get_String_Length(f_mode, text)), 32, word_color, edge_color, text, f_mode,
                   g_surface_TV);
}

// Moves a menu text to where the Latin-script UI shows it. False when the message is the
// information strip, which is drawn instead.
bool place(const char* message, char f_mode, int& x, int& y) {
    const bool deleting = SetupPageFlag == 35;
    int i;
    // A text that matches no case keeps its coordinates and is still drawn.
    switch (TVMenu) {
    case 1:
        if ((i = row_of(SingerMenu, 0, 7, message)) < 0) break;
        // Both columns of the menu become a single one at x = 140 with rows 29 apart; row 3 lands
        // at y = 70 + 87 = 157.
        if (!deleting && (x == 90 || x == 232)) {
            x = 140;
            y = 70 + 29 * i;
        } else if (deleting) {
            // Here the two columns stay: rows 0 to 3 start at 130, the others move right by 50,
            // and y is kept.
            x = i < 4 ? 130 : x + 50;
        }
        break;
    case 3:
        if (!deleting && row_of(LangMenu, 4, 7, message) >= 0) x += 20;
        break;
    case 4:
        if (row_of(SongTypeMenu, 4, 7, message) >= 0) x += 60;
        break;
    case 5:
        if (row_of(DanceMenu, 4, 7, message) >= 0) x += 30;
        break;
    case 31: case 32: case 33:
        if (row_of(ChineseMenu, 4, 7, message) >= 0) x += 50;
        break;
    case 10: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
        // The message here points two bytes into a singer row, so it is matched with that offset
        // and moved to a fixed place.
        if (!deleting && row_of(SingerMenu, 0, 7, message, 2) >= 0) {
            x = 64;
            y = 35;
        }
        break;
    default:
        if (message == msg[7] && x == 60 && y == 250) {
            // Centres the text in the space it would take at 24 per byte: 8 bytes give 192, so a
            // text 150 wide starts at 60 + 42 / 2 = 81.
            x = 60 + (24 * (int)strlen(message) - Get_String_Length(f_mode, message)) / 2;
        } else if (message == msg[7] && x == 140 && y == 150) {
            // Centres in a slot of 148 from x = 130; a text 100 wide starts at 154, and one wider
            // than the slot starts left of 130.
            x = 130 + (148 - Get_String_Length(f_mode, message)) / 2;
        } else if (message == msg[8] && x == 63 && y == 32) {
            return false;
        }
        break;
    }
    return true;
}
}  // namespace

// Draws with the 32-pixel font for f_mode 0 and the 48-pixel one for 1; another mode, or a font
// that doesn't open, is logged and draws nothing. A null message draws nothing either, but the
// surface is still flushed.
void Show_Latin_Str(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                    const char* message, char f_mode, NEXUS_SurfaceHandle target_surface) {
    const char* path = f_mode == 0   ? "/mnt/vod_tolm/font/fnt32latin.txt"
                       : f_mode == 1 ? "/mnt/vod_tolm/font/fnt48latin.txt"
                                     : nullptr;
    FILE* fp = path ? plat_fopen(path, "rb") : nullptr;
    if (!fp) {
        DPRINTF(2, "font_fp == NULL, f_mode = %d", f_mode);
        return;
    }
    if (message) {
        std::optional<OsdDrawTurn> osd;
        // Taken before draw_latin locks the font mutex; code that needs both must keep this order
        // or risk a deadlock. It lasts to the end of this block, so the flush comes after it.
        if (target_surface == g_surface_TV) osd.emplace(g_osd_draw_mutex);
        draw_latin(fp, f_mode == 0 ? 32 : 48, surface_pixels(target_surface), x_begin, y_begin, word_color,
                   edge_color, reinterpret_cast<const uint8_t*>(message));
    }
    fclose(fp);
    NEXUS_Surface_Flush(target_surface);
    if (target_surface == g_surface_TV) Shwo_TVContentOnHDSurface();
}

// Languages '0' to '2' count a fixed 16 or 24 per byte, so 5 bytes in mode 0 give 80. Language '3'
// adds up the width table, and another language gives 0. Unlike Show_Latin_Str, every nonzero mode
// counts as the large font.
int Get_String_Length(char f_mode, const char* message) {
    int length = message ? (int)strlen(message) : 0;
    int width = 0;
    char lang = g_SetupData.Language;
    if (lang >= '0' && lang <= '2') {
        width = (f_mode != 0 ? 24 : 16) * length;
    } else if (lang == '3') {
        const uint8_t* widths = f_mode != 0 ? g_Latin48_width : g_Latin32_width;
        // Through uint8_t, because a byte above 0x7F in a signed char would give a negative index.
        for (int i = 0; i < length; i++) width += widths[(uint8_t)message[i]];
    }
    DPRINTF(3, "string_length = %d, length = %d, f_mode = %d, message = [%s]", width, length, f_mode, row(message));
    return width;
}

// Entry for menu texts given at their usual coordinates: place adjusts these or hands over to the
// information strip. The file, line and function names serve only the log.
void Show_System_Message(uint16_t x_begin, uint16_t y_begin, uint32_t word_color, uint32_t edge_color,
                         const char* message, char f_mode, const char* filename, int linenum,
                         const char* funcname) {
    DPRINTF(3, "from [%s][%d][%s]:(%d)=>[%s]:(%d, %d), TVMenu = %d", row(filename), linenum, row(funcname), f_mode,
            row(message), x_begin, y_begin, (int)TVMenu);
    if (!message) {
        DPRINTF(2, "ERROR!!! message = %s", "(null)");
        return;
    }
    // In the other languages this call draws nothing.
    if (g_SetupData.Language != '3') return;
    int x = x_begin, y = y_begin;
    if (!place(message, f_mode, x, y)) {
        show_info_strip(word_color, edge_color, f_mode);
        return;
    }
    Show_Latin_Str((uint16_t)x, (uint16_t)y, word_color, edge_color, message, f_mode, g_surface_TV);
}
