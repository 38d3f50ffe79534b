// The handwriting pad of the classic list pages (and the stroke recorder of every pad): the pen
// is drawn straight into the back buffer's pixels and recorded as points; after a pause the
// character goes to the recogniser and its candidates to the strip and the typed text. Main
// thread.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/boot/platform_init.h"
#include "handwrite/handwrite_data.h"
#include "strings/vexo_all_strings.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/list_keypad.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/vga_pages.h"
#include "vexo_vga/widgets/vexo_handwrite_input.h"

// Pad and recorder state: main thread.
int hand_x1 = 879, hand_y1 = 358, hand_x2 = 1264, hand_y2 = 585;
void handwrite_pad_classic_place(void) {
    hand_x1 = 879;
    hand_y1 = 358;
    hand_x2 = 1264;
    hand_y2 = 585;
    // Makes the next pointer call copy the pad and strip backgrounds again; copies from another
    // place would be painted back here.
    g_save_back = 0;
}
// Pairs of x and y in screen pixels; the pair -1, 0 ends a stroke and -1, -1 ends the character.
int16_t g_HandDataStart[HAND_DATA_SLOTS];
int oldx, oldy;
// Time in milliseconds of the last point recorded.
long long g_handwrite_timeout;
int g_save_back;
// One two-byte character per candidate, its first byte in the low half.
uint16_t g_wResult[21];
int32_t alDistance[11];
int g_handwrite_words_count;
// Page p of the strip shows candidates 5p to 5p + 4.
int g_handwrite_words_page_flag;

namespace {
constexpr int kScreenW = 1280, kScreenH = 720, kPen = 4, kCell = 32, kPauseMs = 1000, kMaxCandidates = 10;
constexpr int kRecogniseFlags = 0x11E7;
constexpr uint32_t kInk = 0xFFFFFFFFu, kYellow = 0xFFFFFF00u, kBlue = 0xFF0000FFu;

int pad_w() { return hand_x2 - hand_x1; }
int pad_h() { return hand_y2 - hand_y1; }
// The margin keeps the 4x4 pen square within the pad, the area wiped afterwards: with hand_x2 =
// 1264 the last accepted x is 1259, and its ink ends at 1262.
bool inside_pad(int x, int y) { return hand_x1 + 4 < x && x < hand_x2 - 4 && hand_y1 + 4 < y && y < hand_y2 - 4; }

void record(int16_t x, int16_t y) {
    // A full recorder drops further points; Vexo_Check_HandWrite_Time then recognises without
    // waiting for the pause.
    if (g_DataIndex >= HAND_DATA_LIMIT) return;
    g_HandDataStart[g_DataIndex++] = x;
    g_HandDataStart[g_DataIndex++] = y;
}

void pen_square(int x, int y) {
    // Addresses the buffer as lines of exactly 1280 pixels with no padding; a surface with another
    // pitch would show skewed ink.
    auto* pixels = static_cast<uint32_t*>(g_tbuf);
    for (int j = y; j < y + kPen; j++)
        for (int i = x; i < x + kPen; i++)
            if (i >= 0 && i < kScreenW && j >= 0 && j < kScreenH) pixels[(size_t)j * kScreenW + i] = kInk;
}

// From the previous point to the pointer: a 4x4 square at the start and after each of n steps.
void pen_segment(int x, int y) {
    const int dx = x - oldx, dy = y - oldy;
    // Stepping along the longer axis moves at most one pixel at a time, so the line has no gaps.
    // From (900, 400) to (910, 405), n is 10 and each step adds 1 and 0.5. A pointer that has not
    // moved gives n = 0 and a single dot, hence the guarded division.
    const int n = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    const float sx = n != 0 ? (float)dx / (float)n : 0.0f, sy = n != 0 ? (float)dy / (float)n : 0.0f;
    float fx = (float)oldx, fy = (float)oldy;
    pen_square((int)fx, (int)fy);
    for (int i = 0; i < n; i++) {
        fx += sx;
        fy += sy;
        pen_square((int)fx, (int)fy);
    }
}

void publish_pad() { vga_publish_with_cursor(hand_x1, hand_y1, pad_w(), pad_h()); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Candidate cell k: the candidate (or nothing) centred in a 32x32 box over the saved strip.
void show_cell(int k, int candidate) {
    const short* c = VGA_Handwrite_Words[k];
    const short* c0 = VGA_Handwrite_Words[0];
    const int ox = (c[2] - c[0] - kCell) / 2, oy = (c[3] - c[1] - kCell) / 2;
    // The saved strip has cell 0's top left corner as its origin, so screen positions are shifted
    // by that corner.
    const int bx = c[0] - c0[0] + ox, by = c[1] - c0[1] + oy;
    NEXUS_SurfaceHandle* strip = &g_handwrite_words_area.surface;
    // A cell past the last candidate gets its background back, which wipes a character left from
    // an earlier showing.
    if (candidate >= g_handwrite_words_count) {
        list_draw::copy(strip, bx, by, kCell, kCell, &g_surface_tbuf, c[0] + ox, c[1] + oy);
        return;
    }
    Show_Strings& s = g_show_strings;
    list_draw::copy(strip, bx, by, kCell, kCell, &s.surface[6], 0, 0);
    // Low byte first: the code 0xA1B0 becomes the bytes B0 A1 and a NUL.
    const char word[3] = {(char)(g_wResult[candidate] & 0xFF), (char)(g_wResult[candidate] >> 8), '\0'};
    if (s.mem[5].buffer != nullptr && s.mem[6].buffer != nullptr)
        show_str32v_string(kYellow, kBlue, word, static_cast<uint32_t*>(s.mem[5].buffer),
                           static_cast<const uint32_t*>(s.mem[6].buffer), kCell);
    // The text is written by the CPU, so it is flushed to memory before the blend reads the
    // surface.
    NEXUS_Surface_Flush(s.surface[5]);
    list_draw::blend(&s.surface[5], 0, 0, kCell, kCell, strip, bx, by, &g_surface_tbuf, c[0] + ox, c[1] + oy, kCell,
                     kCell);
}
}  // namespace

void handwrite_show_candidates(void) {
    // With 7 candidates, page 1 shows numbers 5 and 6 and blanks the other three cells. The strip
    // is published once, after all five.
    for (int k = 0; k < 5; k++) show_cell(k, 5 * g_handwrite_words_page_flag + k);
    const short* c0 = VGA_Handwrite_Words[0];
    vga_publish_with_cursor(c0[0], c0[1], VGA_Handwrite_Words[4][2] - c0[0], c0[3] - c0[1]);
}

void Vexo_VGA_Proc_Handwrite_Mouse(void) {
    if (g_slide_flag == 1) return;
    // Must come before any ink is drawn: the pad copy is what later erases the strokes, and ink
    // caught in it would come back.
    if (g_save_back == 0) {
        list_draw::copy(&g_surface_tbuf, hand_x1, hand_y1, pad_w(), pad_h(), &g_handwrite_buf.surface, 0, 0);
        const short* c0 = VGA_Handwrite_Words[0];
        list_draw::copy(&g_surface_tbuf, c0[0], c0[1], VGA_Handwrite_Words[4][2] - c0[0], c0[3] - c0[1],
                        &g_handwrite_words_area.surface, 0, 0);
        g_save_back = 1;
    }
    const int x = g_cur_mousex, y = g_cur_mousey;
    const bool down = (mdata[0] & 1) != 0;
    if (down && inside_pad(x, y)) {
        // Closes the previous stroke in the record and moves the old position here, so no line
        // joins the two strokes.
        if (g_stroke_flag == 2) {
            record(-1, 0);
            oldx = x;
            oldy = y;
        }
        // Entering from outside, or after recognition has reset the old position to 0, 0, starts
        // at the pointer instead of drawing a line in from elsewhere.
        if (!inside_pad(oldx, oldy)) {
            oldx = x;
            oldy = y;
        }
        record((int16_t)x, (int16_t)y);
        g_stroke_flag = 1;
        pen_segment(x, y);
        NEXUS_Surface_Flush(g_surface_tbuf);
        publish_pad();
        // Each recorded point restarts the pause, so a character may take several strokes as long
        // as the gaps stay within kPauseMs.
        g_handwrite_timeout = vga_now_ms();
    } else if (down && g_stroke_flag == 1) {
        g_stroke_flag = 2;  // slid off the pad: the next point starts a new stroke
    }
    // Kept up to date with the pen up too. A position beyond the pad is clamped to its edge, which
    // inside_pad still rejects: x = 1300 becomes 1264, past the last accepted 1259.
    oldx = clamp(x, hand_x1 + 1, hand_x2);
    oldy = clamp(y, hand_y1 + 1, hand_y2);
}

void handwrite_recognise(void) {
    g_stroke_flag = 0;
    // Points stop at HAND_DATA_LIMIT slots, so both closing pairs fit.
    if (g_DataIndex > HAND_DATA_SLOTS - 4) g_DataIndex = HAND_DATA_SLOTS - 4;
    // Ends the last stroke, then the character: one point (900, 400) is stored as 900, 400, -1, 0,
    // -1, -1. The recogniser is given no length, so the data has to carry its own end.
    for (int16_t v : {(int16_t)-1, (int16_t)0, (int16_t)-1, (int16_t)-1}) g_HandDataStart[g_DataIndex++] = v;
    // Only the index is reset; the points stay in the array for the call below.
    g_DataIndex = oldx = oldy = 0;
    g_handwrite_recogniser.start(g_hand_lib_buffer, 1);
    const int found = g_handwrite_recogniser.recognize(g_HandDataStart, g_wResult, alDistance, kRecogniseFlags);
    g_handwrite_recogniser.end();
    // A negative result counts as none found, and more than 10 are cut to the two pages of five.
    g_handwrite_words_count = clamp(found, 0, kMaxCandidates);
    g_handwrite_words_page_flag = 0;
}

void Vexo_Check_HandWrite_Time(void) {
    if (g_DataIndex == 0) return;
    if (!(vga_now_ms() - g_handwrite_timeout > kPauseMs || g_DataIndex >= HAND_DATA_LIMIT)) return;
    // Wipes the ink with the saved background, so the pad is already blank while the recogniser
    // works.
    list_draw::copy(&g_handwrite_buf.surface, 0, 0, pad_w(), pad_h(), &g_surface_tbuf, hand_x1, hand_y1);
    publish_pad();
    handwrite_recognise();
    handwrite_show_candidates();
    // Item 0, the first candidate, is handed on without waiting for a tap; when nothing was
    // recognised the typed text is left alone.
    if (g_handwrite_words_count > 0) Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(0, g_current_search_type);
}

void Vexo_VGA_Init_Handwrite(int) {
    printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__);
    VEXO_ESC_PROC = Vexo_VGA_Init_Advance;
    VEXO_CUR_INIT_PROC = Vexo_VGA_Init_Handwrite;
    VEXO_CUR_PROC = Vexo_VGA_Proc_Handwrite;
    VEXO_CUR_PROC_MOUSE = Vexo_VGA_Proc_Handwrite_Mouse;
    const int column = g_Language_Index >= 0 && g_Language_Index <= 2 ? g_Language_Index : 0;
    g_VGA_Current_tips = const_cast<char*>(g_VGA_String_Tip[26][column]);
    Show_VGA(3);
    // Drops points left over from another pad, which the pause check would otherwise recognise
    // here.
    g_DataIndex = 0;
    // Copied after Show_VGA has painted the page, so that the background kept for wiping is this
    // page's own.
    list_draw::copy(&g_surface_tbuf, hand_x1, hand_y1, pad_w(), pad_h(), &g_handwrite_buf.surface, 0, 0);
}

// The pen is handled in the mouse handler and the pause check, so the action has nothing to do but
// trace.
void Vexo_VGA_Proc_Handwrite(void) { printf("[%s] __FILE__=%s,__LINE__=%d\n", __func__, __FILE_NAME__, __LINE__); }
