// The singer list of the classic skin: eight tiles a page, each the singer's picture with the
// name under it, the neighbouring pages kept ready as page and slide pictures. Main thread.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "platform/host/plat_fs.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/vga_pages.h"

using namespace list_draw;

int VGA_SingerCLimit;
Singer_Slide* g_Singer_VGA_Page_Current;
Singer_Slide* g_Singer_VGA_Page_Dn;
Singer_Slide* g_Singer_VGA_Page_Up;

namespace {
constexpr int kAreaX = 70, kAreaY = 130, kSlideY = 110, kAreaW = 744, kAreaH = 388, kSlideH = 408;
constexpr int kTileW = 132, kPictureH = 154, kNameH = 24, kTileH = kPictureH + kNameH;
constexpr size_t kPictureBytes = (size_t)kTileW * kPictureH * 4;  // 81 312

void clear_surface(NEXUS_SurfaceHandle surface, const NEXUS_SurfaceMemory& m, int rows) {
    if (m.buffer == nullptr) return;
    memset(m.buffer, 0, (size_t)m.pitch * rows);
    NEXUS_Surface_Flush(surface);
}

void report_missing(int line) {
    fprintf(stderr, "[%s,%d]", __FILE_NAME__, line);
    fprintf(stderr, "%s\n", strerror(errno));
}

// Only four ASCII letters or digits name a picture: anything else would lead out of the
// folder or to a file that is not a singer's.
bool picture_name_ok(const char* sno) {
    for (int k = 0; k < 4; k++) {
        const char c = sno[k];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// The picture file of the singer into buffer (room bytes); the bytes read, 0 for none.
size_t read_picture_file(const SINGERDATA& singer, void* buffer, size_t room) {
    if (g_basic_setting.SingerPixFlag != '1') return 0;
    if (!picture_name_ok(singer.sno)) {
        errno = ENOENT;
        report_missing(__LINE__);
        return 0;
    }
    char path[64];
    snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/singer/%.4s.pcx", singer.sno);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        // A machine's pictures are often incomplete: the tile shows its frame and the name, and
        // the log says so without calling it a failure.
        DPRINTF(1, "singer %.4s has no picture (%s): its tile shows the frame and the name", singer.sno, path);
        return 0;
    }
    const size_t got = buffer != nullptr ? fread(buffer, 1, kPictureBytes < room ? kPictureBytes : room, f) : 0;
    fclose(f);
    return got;
}

// The picture of the singer into g_singer_picture; what a short file leaves stays transparent.
// Only what the file did not fill is cleared.
void read_picture(const SINGERDATA& singer) {
    const NEXUS_SurfaceMemory& m = g_singer_picture.mem;
    const size_t room = (size_t)m.pitch * kPictureH;
    const size_t got = read_picture_file(singer, m.buffer, room);
    if (m.buffer != nullptr) memset(static_cast<char*>(m.buffer) + got, 0, room - got);
    NEXUS_Surface_Flush(g_singer_picture.surface);
}

void write_name(int tile, const SINGERDATA& singer) {
    const bool skin2 = vga_skin_number() == 2;
    char name[16];
    snprintf(name, sizeof name, "%.10s", singer.sname);
    show_str24v_back(tile, 0, skin2 ? 0xFF000000 : 0xFFFFFFFF, skin2 ? 0xFFFF0000 : 0xFFFFFFFF, name,
                     static_cast<uint32_t*>(g_singer_name.mem[0].buffer));
    NEXUS_Surface_Flush(g_singer_name.surface[0]);
}

// Tile i of page into the page and slide picture of target; past the page a bare frame.
void prepare_tile(int page, int i, Target target) {
    Singer_Slide* q = pick(target, g_Singer_VGA_Page_Current, g_Singer_VGA_Page_Dn, g_Singer_VGA_Page_Up);
    Singer_Slide* p = pick(target, g_slide_Page_Current, g_slide_Page_DN, g_slide_Page_UP);
    if (i < entries_on_page(VGA_SingerListCount, page, 8)) {
        const SINGERDATA& singer = g_SingerData[search_singer_result[page * 8 + i]];
        read_picture(singer);
        write_name(i, singer);
    } else {
        clear_surface(g_singer_picture.surface, g_singer_picture.mem, kPictureH);
        clear_surface(g_singer_name.surface[0], g_singer_name.mem[0], kNameH);
    }
    const int x = VGA_SingerListP[i][0] - kAreaX, y = VGA_SingerListP[i][1] - kAreaY;
    copy(&g_singer_picture.surface, 0, 0, kTileW, kPictureH, &q->surface, x, y);
    copy(&g_singer_name.surface[0], 0, 0, kTileW, kNameH, &q->surface, x, y + kPictureH);
    blend(&q->surface, x, y, kTileW, kTileH, &g_singer_slide_area[3].surface, x, y, &p->surface, x,
          VGA_SingerListP[i][1] - kSlideY, kTileW, kTileH);
}

void reset_slides() {
    g_slide_Page_Current = &g_slide_area[0];
    g_slide_Page_DN = &g_slide_area[1];
    g_slide_Page_UP = &g_slide_area[2];
    for (Singer_Slide& s : g_slide_area) clear_area(&s.surface, kAreaW, kSlideH);
}

void publish_area() {
    const Rect r{kAreaX, kAreaY, kAreaW, kAreaH};
    publish(&r, 1);
}

void show_empty() {
    VGA_SingerCLimit = 0;
    g_show_bar_page_all = g_show_bar_page_each = 0;
    copy(&g_singer_slide_area[3].surface, 0, 0, kAreaW, kAreaH, &g_surface_tbuf, kAreaX, kAreaY);
    publish_area();
    Vexo_show24font_page(432, 86, 0, "");
    reset_slides();
}
}  // namespace

void Show_SingerList(int xmode) {
    const VgaFontHold fonts;  // every row, name and the label with one opening of each font
    if (VGA_SingerListCount < 1) {
        show_empty();
        return;
    }
    const int pages = VGA_SingerTPage;
    int previous = 0, next = 0;
    turn_page(xmode, pages, &VGA_SingerCurrent_Page, &previous, &next);
    const int page = VGA_SingerCurrent_Page;
    VGA_SingerCLimit = entries_on_page(VGA_SingerListCount, page, 8);
    // A turn before any paint has no pictures to rotate: it builds all three.
    if (g_Singer_VGA_Page_Current == nullptr || g_slide_Page_Current == nullptr) xmode = 0;
    if (xmode == 1 || xmode == 2) {
        rotate(xmode, &g_Singer_VGA_Page_Current, &g_Singer_VGA_Page_Dn, &g_Singer_VGA_Page_Up);
        rotate(xmode, &g_slide_Page_Current, &g_slide_Page_DN, &g_slide_Page_UP);
    } else {
        g_Singer_VGA_Page_Current = &g_singer_slide_area[0];
        g_Singer_VGA_Page_Dn = &g_singer_slide_area[1];
        g_Singer_VGA_Page_Up = &g_singer_slide_area[2];
        reset_slides();
        for (int i = 0; i < 8; i++) prepare_tile(page, i, Target::shown);
    }
    blend(&g_Singer_VGA_Page_Current->surface, 0, 0, kAreaW, kAreaH, &g_singer_slide_area[3].surface, 0, 0,
          &g_surface_tbuf, kAreaX, kAreaY, kAreaW, kAreaH);
    publish_area();
    g_show_bar_page_all = pages;
    g_show_bar_page_each = page;
    page_label(page, pages);
    for (int i = 0; i < 8; i++) {
        if (xmode == 0 || xmode == 1) prepare_tile(previous, i, Target::previous);
        if (xmode == 0 || xmode == 2) prepare_tile(next, i, Target::next);
    }
}
