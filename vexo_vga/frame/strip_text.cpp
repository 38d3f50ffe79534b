// Building the strip's line: the now-playing text, the public-play notice or a handwritten
// message, rendered once per cycle into strip surface 1.
#include "vexo_vga/frame/strip_text.h"

#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/play_strings.h"
#include "tv_ui/play_list.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "core/boot/platform_init.h"
#include "vexo_vga/vexo_vga.h"

namespace {
constexpr uint32_t GREEN = 0xFF00FE00, YELLOW = 0xFFFFFF00, BLACK = 0xFF000000;
constexpr int LINE_W = 1500, PIECE_W = 468, ROWS = 32;
constexpr int LINE_BYTES = LINE_W / 16;  // 93: the most the line surface holds

uint32_t* line_pixels() { return static_cast<uint32_t*>(g_vga_msg_scoll[1].mem.buffer); }

// A 468x32 surface for one piece of the line.
struct Piece {
    NEXUS_SurfaceHandle surface = nullptr;
    NEXUS_SurfaceMemory mem{};
    Piece() {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetDefaultCreateSettings(&cs);
        cs.pixelFormat = NEXUS_PixelFormat_eA8_R8_G8_B8;
        cs.width = PIECE_W;
        cs.height = ROWS;
        surface = NEXUS_Surface_Create(&cs);
        NEXUS_Surface_GetMemory(surface, &mem);
        clear();
    }
    ~Piece() {
        if (surface) NEXUS_Surface_Destroy(surface);
    }
    void clear() {
        if (mem.buffer) memset(mem.buffer, 0, (size_t)mem.pitch * ROWS);
    }
    // Renders a name by its kind (2 Korean) and copies width columns of it to x of the line,
    // as far as the line reaches.
    void put(const char* text, int kind, int x, int width) {
        auto* px = static_cast<uint32_t*>(mem.buffer);
        if (!px) return;
        if (kind == 2) show_str32v_korea_string(GREEN, BLACK, text, px, nullptr, PIECE_W);
        else show_str32v_msg(GREEN, BLACK, text, px, PIECE_W);
        NEXUS_Surface_Flush(surface);
        if (width > LINE_W - x) width = LINE_W - x;
        if (width <= 0) return;
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &surface, 0, 0, width, ROWS, nullptr, 0, 0, 0, 0,
                         &g_vga_msg_scoll[1].surface, x, 0, width, ROWS, NEXUS_BlitColorOp_eCopySource,
                         NEXUS_BlitAlphaOp_eCopySource);
    }
};

void trim(char* name) {
    for (size_t n = strlen(name); n > 0 && name[n - 1] == ' '; n--) name[n - 1] = '\0';
}

// Renders the head of the line (cut to what the line holds).
void put_head(const char* text, uint32_t color) {
    char cut[LINE_BYTES + 1] = {};
    memcpy(cut, text, (size_t)vga_text_fit(text, LINE_BYTES));
    if (line_pixels()) show_str32v_msg(color, BLACK, cut, line_pixels(), LINE_W);
}

// Kind of the playing entry once its handwritten message has been taken.
char playing_kind() {
    PlayListLock lock(0);
    if (OrderSongCount == 0) return 0;
    return g_Play_List[g_cur_point].Language == '6' ? 2 : 1;
}
}  // namespace

int strip_build_text(int* repeats) {
    char text[128];
    const char kind_after_message = playing_kind();  // before the leaf lock: the ring lock comes first
    std::lock_guard<std::mutex> lock(g_play_string_mutex);
    char* cur = g_current_play_string;
    char* next = g_next_play_string;
    if (cur[0] == 3) {
        snprintf(text, sizeof text, "%.40s", g_HWMsg_Input);
        put_head(text, YELLOW);
        *repeats = g_hw_msg_show_count - 1;
        cur[0] = kind_after_message;
        DPRINTF(3, "tmp = %d, g_HWMsg_Input = %s, show_count = %d ************ ", (int)cur[0], g_HWMsg_Input,
                (int)g_hw_msg_show_count);
    } else if (cur[0] == 0 && next[0] == 0) {
        snprintf(text, sizeof text, "%s%s", msg[19], msg[15]);
        put_head(text, GREEN);
    } else {
        Piece piece;
        const int head = (int)strlen(msg[19]);
        trim(cur + 1);
        put_head(msg[19], GREEN);
        const int cur_bytes = (int)strlen(cur + 1);
        if (next[0] == 0) {
            piece.put(cur + 1, cur[0], 16 * head, PIECE_W);
            snprintf(text, sizeof text, "%s%s", msg[19], cur + 1);
        } else {
            trim(next + 1);
            char dash[32];
            snprintf(dash, sizeof dash, "-%s", msg[20]);
            piece.put(cur + 1, cur[0], 16 * head, 16 * cur_bytes);
            piece.clear();
            piece.put(dash, 1, 16 * (head + cur_bytes), 192);
            piece.clear();
            piece.put(next + 1, next[0], 16 * (head + cur_bytes + (int)strlen(dash)), 16 * (int)strlen(next + 1));
            snprintf(text, sizeof text, "%s%s-%s%s", msg[19], cur + 1, msg[20], next + 1);
        }
    }
    NEXUS_Surface_Flush(g_vga_msg_scoll[1].surface);
    return 16 * vga_text_fit(text, LINE_BYTES);
}
