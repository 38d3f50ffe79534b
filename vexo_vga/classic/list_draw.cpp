// What the song, queue and singer painters share: page arithmetic, the blits they are made of,
// row text and the publication of many rectangles with one cursor step.
#include "vexo_vga/classic/list_draw.h"

#include <cstdio>
#include <cstring>

#include "vexo_vga/3d_ui/draw/vga_3th_draw.h"

namespace list_draw {
// The last page gets the remainder: 20 entries at 9 a page give page 2 a first index of 18 and so
// 2 rows, while page 3 starts at 27 and gets 0.
int entries_on_page(int count, int page, int per_page) {
    // Widened before the multiplication, so a large page number cannot overflow int and pass the
    // range test below.
    const long long first = (long long)page * per_page;
    if (count <= 0 || page < 0 || first >= count) return 0;
    return count - first >= per_page ? per_page : (int)(count - first);
}

int wrap_page(int page, int step, int pages) {
    // An empty list stays on page 0; without this test a step back would return -1.
    if (pages <= 0) return 0;
    page += step;
    if (page < 0) return pages - 1;
    if (page >= pages) return 0;
    return page;
}

// The neighbours are worked out from the page after the turn. With 3 pages, xmode 2 on page 2
// shows page 0, with 2 before it and 1 after; with a single page all three are 0.
void turn_page(int xmode, int pages, int* page, int* previous, int* next) {
    if (xmode == 1 || xmode == 2) *page = wrap_page(*page, xmode == 1 ? -1 : 1, pages);
    *previous = wrap_page(*page, -1, pages);
    *next = wrap_page(*page, 1, pages);
}

void copy(NEXUS_SurfaceHandle* from, int fx, int fy, int w, int h, NEXUS_SurfaceHandle* to, int tx, int ty) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, w, h, nullptr, 0, 0, 0, 0, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

void blend(NEXUS_SurfaceHandle* from, int fx, int fy, int fw, int fh, NEXUS_SurfaceHandle* under, int ux, int uy,
           NEXUS_SurfaceHandle* to, int tx, int ty, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, from, fx, fy, fw, fh, under, ux, uy, w, h, to, tx, ty, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCopyDest);
}

void show_button(const short* rect, int icon, int size_entry, bool drawn) {
    const int x = rect[0], y = rect[1];
    if (!drawn) {
        // Leaving a button out still has to erase the one drawn there before, so its 40x40 square
        // of background is put back.
        copy(&g_tmp_tbuf.surface[4], x, y, kButton, kButton, &g_surface_tbuf, x, y);
        return;
    }
    const ButtonSource b = button_source(icon, size_entry);
    blend(b.surface, b.x, 0, b.w, b.h, &g_tmp_tbuf.surface[4], x, y, &g_surface_tbuf, x, y, kButton, kButton);
}

namespace {
constexpr int kSlots = 4;
// The staged icons and their size entries by slot (icon -1: a free slot), while a stage
// lives. Main thread.
ButtonStage::Icon g_staged[kSlots] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};
bool g_staging = false;
}  // namespace

ButtonStage::ButtonStage(std::initializer_list<Icon> icons) {
    // The inner stage's owner_ stays false, so its destructor leaves the outer stage's slots
    // alone.
    if (g_staging || g_song_list_buttons.surface == nullptr) return;  // an inner stage changes nothing
    g_staging = owner_ = true;
    int slot = 0;
    for (const Icon& k : icons) {
        // The first icon out of range, or a fifth one, ends the staging; icons not staged are
        // still drawn, scaled from their full picture by button_source.
        if (slot == kSlots || k.icon < 0 || k.icon >= 9 || k.size_entry < 0 || k.size_entry >= 9) break;
        const short* size = VGA_Song_List_Icon_Size[k.size_entry];
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &g_surface_song_list_ico[k.icon].surface, 0, 0, size[0], size[1],
                         nullptr, 0, 0, 0, 0, &g_song_list_buttons.surface, slot * kButton, 0, kButton, kButton,
                         NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
        g_staged[slot++] = k;
    }
}

ButtonStage::~ButtonStage() {
    if (!owner_) return;
    for (Icon& k : g_staged) k.icon = -1;
    g_staging = false;
}

ButtonSource button_source(int icon, int size_entry) {
    // Icon and size entry must both match, since the same icon cut at another size is a different
    // picture. Slot 2 starts at x = 80.
    for (int slot = 0; g_staging && slot < kSlots; slot++)
        if (g_staged[slot].icon == icon && g_staged[slot].size_entry == size_entry) return {&g_song_list_buttons.surface, slot * kButton, kButton, kButton};
    const short* size = VGA_Song_List_Icon_Size[size_entry];
    return {&g_surface_song_list_ico[icon].surface, 0, size[0], size[1]};
}

void clear_rect(NEXUS_SurfaceHandle* surface, Rect r) {
    if (r.w > 0 && r.h > 0) vga_3th_surface_fill(surface, r, 0);
}

void clear_area(NEXUS_SurfaceHandle* surface, int w, int h) { clear_rect(surface, Rect{0, 0, w, h}); }

void clear_row(Song_List* set, int row) {
    const NEXUS_SurfaceMemory& m = set->mem[row];
    if (m.buffer == nullptr) return;
    // Counts by pitch, not by width, so padding at the end of each line is covered; the flush then
    // makes the CPU's writes visible to the graphics engine.
    memset(m.buffer, 0, (size_t)m.pitch * kRowH);
    NEXUS_Surface_Flush(set->surface[row]);
}

// The renderer writes only the cells of the new text, so the row is cleared first.
void write_row_text(Song_List* set, int row, const char* text, bool korean) {
    clear_row(set, row);
    auto* addr = static_cast<uint32_t*>(set->mem[row].buffer);
    if (addr == nullptr) return;
    if (korean) show_str32v_korea_back(row, 0, 0xFFFFFFFF, 0xFF0000FF, text, addr);
    else show_str32v_back(row, 0, 0xFFFFFFFF, 0xFF0000FF, text, addr);
    NEXUS_Surface_Flush(set->surface[row]);
}

// The cursor is blended into the back buffer only for the length of the copies: the 32x32 pixels
// under it are saved first and put back last, otherwise later paints would pick up a stale cursor.
// The position is read once so that save and restore hit the same place.
void publish(const Rect* rects, int count, bool screen) {
    if (!screen) return;
    const int mx = g_cur_mousex, my = g_cur_mousey;
    copy(&g_surface_tbuf, mx, my, 32, 32, &g_mouse_surface_bak, 0, 0);
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, g_chang_mouse_flag != 0 ? &g_mouse_surface1 : &g_mouse_surface, 0, 0,
                     32, 32, &g_surface_tbuf, mx, my, 32, 32, &g_surface_tbuf, mx, my, 32, 32,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
    for (int i = 0; i < count; i++) copy(&g_surface_tbuf, rects[i].x, rects[i].y, rects[i].w, rects[i].h, &g_surface_VGA, rects[i].x, rects[i].y);
    copy(&g_mouse_surface_bak, 0, 0, 32, 32, &g_surface_tbuf, mx, my);
}

void page_label(int page, int pages) {
    char label[24];
    // Pages count from 0 inside and from 1 on screen: page 0 of 12 reads "1/12". Two ints of up to
    // 11 characters, the slash and the terminator just fit the 24 bytes.
    snprintf(label, sizeof label, "%d/%d", page + 1, pages);
    Vexo_show24font_page(432, 86, 0, label);
}
}  // namespace list_draw
