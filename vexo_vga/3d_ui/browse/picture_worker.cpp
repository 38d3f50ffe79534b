// The picture worker: song pictures from the JPEG picture file or the category pictures into
// the song pages' work slides, and singer pictures into the singer page pictures and the single
// singer surfaces. Its thread is started once by the skin and stopped by Cleanup
// (vexo_songlist_pic_stop sets g_songlist_pic_stop and joins it with a time limit).
#include "vexo_vga/3d_ui/browse/picture_worker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include <jpeglib.h>

#include "core/catalogue/catalogue_lock.h"
#include "core/log/vexo_debug.h"
#include "library/usb/jpeg_rows.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/host/plat_wake.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

std::mutex g_singer_surfaces_mutex;

namespace {
constexpr int kPicW = SONG_PICTURE_W, kPicH = SONG_PICTURE_H;
constexpr int kSingerW = 132, kSingerH = 140, kFrameH = 172;
constexpr int kMaxSide = 2000;
constexpr const char* kIndexPath = "/mnt/vod_tolm/vexo/song_pic.index";
constexpr const char* kDataPath = "/mnt/vod_tolm/vexo/song_pic.data";

// The calling thread's own surfaces (picture_worker_surfaces): the decoding surface of the song
// pictures and the work surface of a singer page. The worker makes its own once; the main thread
// decodes into g_songpic_surface (made by the song pack), so the two never write one picture.
struct OwnSurfaces {
    Surface decode{}, work{};
};
thread_local OwnSurfaces t_own;
// Set on the worker's thread: its reads of the lists take the catalogue lock.
thread_local bool t_worker = false;

// The worker waits between requests on real time: it is no timer of the system, and under a
// test's manual clock its waits must not move every other thread's time. Requesters and the
// stop wake it; the look once a second only bounds a request stored without a wake.
PlatRealEvent g_request_event;
constexpr unsigned kIdleLookMs = 1000;

Surface* decode_surface() { return t_own.decode.surface != nullptr ? &t_own.decode : &g_songpic_surface; }

// What the worker needs of one song tile, copied while the catalogue is held.
struct TileSong {
    char number[8];
    bool cloud;
    char dance, mode;
};

// Copies the records of count list positions from first; the worker holds the catalogue
// shared for the copy.
template <typename Out, typename Copy>
void copy_records(int count, Out* out, Copy copy) {
    if (t_worker) {
        CatalogueRead hold(g_catalogue_lock);
        for (int i = 0; i < count; i++) copy(i, out[i]);
    } else {
        for (int i = 0; i < count; i++) copy(i, out[i]);
    }
}

void blit_copy(NEXUS_SurfaceHandle src, int sx, int sy, NEXUS_SurfaceHandle dst, int dx, int dy, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src, sx, sy, w, h, nullptr, 0, 0, 0, 0, &dst, dx, dy, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// src's rectangle blended by its alpha over dst at (dx, dy).
void blit_blend(NEXUS_SurfaceHandle src, int sx, int sy, NEXUS_SurfaceHandle dst, int dx, int dy, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src, sx, sy, w, h, &dst, dx, dy, w, h, &dst, dx, dy, w, h,
                     NEXUS_BlitColorOp_eUseSourceAlpha, NEXUS_BlitAlphaOp_eCombine);
}

// Rows of width pixels from f into the surface memory, row by row with its pitch, stopping at
// the surface's size and at rows; the bytes read.
size_t read_rows(FILE* f, const Surface& s, int width, int rows) {
    if (s.mem.buffer == nullptr || s.mem.pitch == 0) return 0;
    const size_t row_bytes = std::min<size_t>((size_t)width * 4, s.mem.pitch);
    rows = std::min<int>(rows, (int)(s.mem.bufferSize / s.mem.pitch));
    if (row_bytes == s.mem.pitch) return fread(s.mem.buffer, 1, row_bytes * (size_t)std::max(rows, 0), f);
    size_t got = 0;
    for (int y = 0; y < rows; y++) {
        const size_t n = fread(static_cast<char*>(s.mem.buffer) + (size_t)y * s.mem.pitch, 1, row_bytes, f);
        got += n;
        if (n < row_bytes) break;
    }
    return got;
}

Surface surface_of(NEXUS_SurfaceHandle h) {
    Surface s{h, {}};
    if (h != nullptr) NEXUS_Surface_GetMemory(h, &s.mem);
    return s;
}

// ---- song pictures ----

const char* category_picture(const TileSong& t) {
    if (t.cloud) return "/mnt/vod_tolm/vexo/img_new/cloud_prew.pcx";
    if (t.dance >= '1' && t.dance <= '8') return "/mnt/vod_tolm/vexo/img_new/song_dance.pcx";
    if (t.mode == '5') return "/mnt/vod_tolm/vexo/img_new/song_revolution.pcx";
    if (t.mode == '3') return "/mnt/vod_tolm/vexo/img_new/song_film.pcx";
    return "/mnt/vod_tolm/vexo/img_new/song_general.pcx";
}

// The index entry of a song numbered "000nnnnn", or -1: an entry that is missing, below -1 or
// past the end of the data file counts as none.
long picture_offset(const TileSong& t, FILE* index, long data_size) {
    if (t.cloud || memcmp(t.number, "000", 3) != 0) return -1;
    long n = 0;
    for (int k = 3; k < 8; k++) {
        if (!isdigit((unsigned char)t.number[k])) return -1;
        n = n * 10 + (t.number[k] - '0');
    }
    unsigned char e[4];
    if (fseek(index, n * 4, SEEK_SET) != 0 || fread(e, 1, 4, index) != 4) return -1;
    const int32_t offset = (int32_t)((uint32_t)e[0] | (uint32_t)e[1] << 8 | (uint32_t)e[2] << 16 | (uint32_t)e[3] << 24);
    return offset >= 0 && offset < data_size ? offset : -1;
}

// The tile's picture: its JPEG when it has one that decodes, else its category picture; a
// missing category picture clears the rectangle.
void tile_picture(const TileSong& t, FILE* index, FILE* data, long data_size, NEXUS_SurfaceHandle dst, Rect r) {
    Surface* pic = decode_surface();
    static thread_local std::array<uint32_t, kPicW * kPicH> decoded;
    const long offset = picture_offset(t, index, data_size);
    if (offset >= 0 && fseek(data, offset, SEEK_SET) == 0 &&
        show_song_pic_jpeg(reinterpret_cast<char*>(decoded.data()), data) == 0) {
        for (int y = 0; y < kPicH; y++)
            memcpy(static_cast<char*>(pic->mem.buffer) + (size_t)y * pic->mem.pitch, &decoded[(size_t)y * kPicW],
                   kPicW * 4);
    } else {
        FILE* f = plat_fopen(category_picture(t), "rb");
        if (f == nullptr) {
            vga_3th_surface_fill(&dst, r, 0);
            return;
        }
        read_rows(f, *pic, kPicW, kPicH);
        fclose(f);
    }
    NEXUS_Surface_Flush(pic->surface);
    blit_copy(pic->surface, 0, 0, dst, r.x, r.y, kPicW, kPicH);
}

// ---- singer pictures ----

bool own_name_ok(const char* sno) {
    for (int k = 0; k < 4; k++)
        if (!isalnum((unsigned char)sno[k])) return false;
    return true;
}

// The sno of list position p of the singer list, copied under the catalogue lock by the
// worker; false past the list.
struct TileSinger {
    SINGERDATA record;
    bool valid;
};

void singer_records(int first, int count, TileSinger* out) {
    copy_records(count, out, [first](int i, TileSinger& t) {
        const int p = first + i;
        t.valid = p >= 0 && p < VGA_SingerListCount && p < SINGER_RESULT_MAX && g_SingerData != nullptr;
        if (t.valid) t.record = g_SingerData[search_singer_result[p]];
    });
}

// Opens the singer's own picture, else its category picture; null when neither opens.
FILE* open_singer_picture(const SINGERDATA& s) {
    char path[64];
    singer_picture_path(path, s, true);
    FILE* f = plat_fopen(path, "rb");
    if (f != nullptr) return f;
    singer_picture_path(path, s, false);
    return plat_fopen(path, "rb");
}

// A short file leaves the rows it did not fill cleared, never holding an earlier singer's picture
// (the work surface is kept from page to page).
void read_singer(FILE* f, const Surface& into) {
    const size_t row = (size_t)kSingerW * 4, want = row * kSingerH;
    const size_t got = read_rows(f, into, kSingerW, kSingerH);
    if (got < want) {
        DPRINTF(2, "singer picture short: %zu of %zu bytes", got, want);
        const int whole = (int)(got / row);
        NEXUS_SurfaceHandle s = into.surface;
        vga_3th_surface_fill(&s, Rect{0, whole, kSingerW, kSingerH - whole}, 0);
    }
    NEXUS_Surface_Flush(into.surface);
}

bool pictures_on() { return g_basic_setting.SingerPixFlag == '1'; }

// The code the worker took; false when another came first.
bool take(int request, int taken) { return g_songlist_pic_flag.compare_exchange_strong(request, taken); }
// The answer, unless a new request was stored meanwhile (it stays for the next look).
void answer(int from, int to) { g_songlist_pic_flag.compare_exchange_strong(from, to); }

void song_request() {
    if (!take(PIC_SONGS_REQUEST, PIC_SONGS_TAKEN)) return;
    const int mode = g_singer_song_mode.load(), page = g_singer_song_page.load(), limit = g_singer_song_limit.load();
    const int per_page = VEXO_CUR_PROC_MOUSE == VGA_3th_Favor_Proc ? 6 : 9;
    if (mode == 1 || mode == 48 || mode == 2 || mode == 64) {
        Singer_Slide* slide = mode == 1 || mode == 48 ? g_Slide_Up : g_Slide_Dn;
        if (slide != nullptr) vga_3th_read_pic(per_page, limit, page, slide->surface);
        return answer(PIC_SONGS_TAKEN, PIC_SONGS_DONE);
    }
    const int current = page & 0xFFFF, pages = page >> 16, songs = limit;
    auto tiles = [&](int q) { return q < pages - 1 ? per_page : songs - q * per_page; };
    auto fill = [&](Singer_Slide* slide, int q) {
        if (slide != nullptr) vga_3th_read_pic(per_page, tiles(q), q, slide->surface);
    };
    fill(g_Slide_Current, current);
    answer(PIC_SONGS_TAKEN, PIC_SONGS_CURRENT_DONE);
    fill(g_Slide_Up, current == 0 ? pages - 1 : current - 1);
    fill(g_Slide_Dn, current + 1 >= pages ? 0 : current + 1);
    answer(PIC_SONGS_CURRENT_DONE, PIC_SONGS_DONE);
}

void singer_page_request() {
    if (!take(PIC_SINGER_PAGE_REQUEST, PIC_SINGER_PAGE_TAKEN)) return;
    const int mode = g_singer_song_mode.load(), page = g_singer_song_page.load(), limit = g_singer_song_limit.load();
    const int target_index = mode == 1 || mode == 48 ? 0 : mode == 2 || mode == 64 ? 2 : 1;
    const int total = std::clamp(singer.total, 0, 16);
    TileSinger who[16] = {};
    singer_records(total * page, std::min(limit, total), who);  // the catalogue before the surfaces
    std::unique_lock<std::mutex> surfaces(g_singer_surfaces_mutex);
    NEXUS_SurfaceHandle target = g_SingerPicture_Surface[target_index];
    // Without surfaces of its own (a thread other than the worker) the page makes one for itself.
    const bool own = t_own.work.surface != nullptr;
    Surface work = own ? t_own.work : surface_of(vexo_surface_create(kSingerW, kFrameH));
    if (target != nullptr && work.surface != nullptr) {
        for (int i = 0; i < total; i++) {
            FILE* f = pictures_on() && i < limit && who[i].valid ? open_singer_picture(who[i].record) : nullptr;
            if (f != nullptr) {
                read_singer(f, work);
                fclose(f);
            } else if (pictures_on() && i < limit && g_SingerBase_Surface != nullptr) {
                blit_copy(g_SingerBase_Surface, 0, 0, work.surface, 0, 0, kSingerW, kSingerH);
            } else {
                vga_3th_surface_fill(&work.surface, Rect{0, 0, kSingerW, kSingerH}, 0);
            }
            const Rect& c = singer.pic_c[i];
            if (g_SingerBase_Surface != nullptr) blit_copy(g_SingerBase_Surface, 0, 0, target, c.x, c.y, kSingerW, 137);
            blit_blend(work.surface, 6, 5, target, c.x + 6, c.y + 5, 122, 132);
        }
    }
    if (!own && work.surface != nullptr) NEXUS_Surface_Destroy(work.surface);
    surfaces.unlock();
    answer(PIC_SINGER_PAGE_TAKEN, PIC_SINGERS_DONE);
}

void singer_pictures_request() {
    if (!take(PIC_SINGER_PICTURES_REQUEST, PIC_SINGER_PICTURES_TAKEN)) return;
    const int page = g_singer_song_page.load(), limit = std::clamp(g_singer_song_limit.load(), 0, 12);
    const int total = std::clamp(singer.total, 0, 16);
    TileSinger who[12] = {};
    singer_records(total * page, limit, who);
    std::unique_lock<std::mutex> surfaces(g_singer_surfaces_mutex);
    for (int i = 0; i < limit; i++) {
        if (g_Singer_Surface[i] == nullptr) continue;
        FILE* f = nullptr;
        if (pictures_on() && who[i].valid) {
            char path[64];
            struct stat st;
            singer_picture_path(path, who[i].record, true);
            if (plat_stat(path, &st) != 0) singer_picture_path(path, who[i].record, false);
            f = plat_fopen(path, "rb");
        }
        if (f == nullptr) {
            vga_3th_surface_fill(&g_Singer_Surface[i], Rect{0, 0, kSingerW, kSingerH}, 0);
            continue;
        }
        read_singer(f, surface_of(g_Singer_Surface[i]));
        fclose(f);
    }
    surfaces.unlock();
    answer(PIC_SINGER_PICTURES_TAKEN, PIC_SINGERS_DONE);
}
}  // namespace

int show_song_pic_jpeg(char* buffer, FILE* fd) {
    jpeg_decompress_struct info;
    my_error_mgr err;
    info.err = jpeg_error_return(&err, "song picture abandoned", 2, true);
    jpeg_create_decompress(&info);
    if (setjmp(err.setjmp_buffer) != 0) {
        jpeg_destroy_decompress(&info);
        return -1;
    }
    jpeg_stdio_src(&info, fd);
    jpeg_read_header(&info, TRUE);
    // A greyscale cover is a picture too: the library gives it as RGB like a colour one.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const bool accepted = info.output_width >= kPicW && info.output_width <= kMaxSide && info.output_height >= kPicH &&
                          info.output_height <= kMaxSide && info.output_components == 3;
    if (!accepted) {
        DPRINTF(2, "song picture not taken: %ux%u, %d components", info.output_width, info.output_height,
                info.num_components);
        jpeg_destroy_decompress(&info);
        return -1;
    }
    JSAMPARRAY line = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        const unsigned y = info.output_scanline;
        jpeg_read_scanlines(&info, line, 1);
        if (y >= (unsigned)kPicH) continue;
        unsigned char* out = reinterpret_cast<unsigned char*>(buffer) + (size_t)y * kPicW * 4;
        for (int x = 0; x < kPicW; x++) {
            out[4 * x] = line[0][3 * x + 2];
            out[4 * x + 1] = line[0][3 * x + 1];
            out[4 * x + 2] = line[0][3 * x];
            out[4 * x + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

void vga_3th_read_pic(int pagelist, int limit, int page_index, NEXUS_SurfaceHandle surface) {
    if (page_index < 0 || surface == nullptr || decode_surface()->surface == nullptr) return;
    limit = std::clamp(limit, 0, 9);
    FILE* index = plat_fopen(kIndexPath, "rb");
    FILE* data = plat_fopen(kDataPath, "rb");
    if (index == nullptr || data == nullptr) {
        if (index != nullptr) fclose(index);
        if (data != nullptr) fclose(data);
        return;
    }
    struct stat st;
    const long data_size = fstat(fileno(data), &st) == 0 ? (long)st.st_size : 0;
    TileSong tiles[9] = {};
    const int first = pagelist * page_index;
    copy_records(limit, tiles, [first](int i, TileSong& t) {
        const int p = first + i;
        if (g_SongBuffer == nullptr || p >= VGA_SongListCount || p >= SONG_RESULT_MAX) {
            t = TileSong{{'x'}, false, 0, 0};
            return;
        }
        const SONGDATA& r = g_SongBuffer[search_song_result[p]];
        memcpy(t.number, r.SongNo, 8);
        t.cloud = r.MP3Background[2] == 'S';
        t.dance = r.Dance;
        t.mode = r.SongMode;
    });
    const int w = song.sl_c[0].w, h = song.sl_c[0].h;
    for (int i = 0; i < limit; i++) {
        const Rect r{w * (i % 3) + song.pic_offset_x, h * (i / 3) + song.pic_offset_y, kPicW, kPicH};
        tile_picture(tiles[i], index, data, data_size, surface, r);
    }
    fclose(index);
    fclose(data);
}

void singer_picture_path(char (&out)[64], const SINGERDATA& s, bool own) {
    if (own && own_name_ok(s.sno)) {
        snprintf(out, sizeof out, "/mnt/vod_tolm/vexo/singer/%.4s.pcx", s.sno);
        return;
    }
    const char c = s.sno[0];
    const char* kind = c == '9' || c == 'z' ? "group" : (c - '0') % 2 != 0 ? "male" : "female";
    snprintf(out, sizeof out, "/mnt/vod_tolm/vexo/singer/singer_%s.pcx", kind);
}

void Singer_list_disp_get(char* path, char* name) {
    (void)name;  // every caller draws the name itself
    if (path == nullptr || g_singer_picture.surface == nullptr) return;
    FILE* f = pictures_on() ? plat_fopen(path, "r") : nullptr;
    if (f != nullptr) {
        read_rows(f, g_singer_picture, kSingerW, 154);
        fclose(f);
        return;
    }
    const Surface& s = g_singer_picture;
    memset(s.mem.buffer, 0, std::min<size_t>((size_t)s.mem.pitch * 160, s.mem.bufferSize));
}

bool vexo_songlist_pic_step(void) {
    switch (g_songlist_pic_flag.load(std::memory_order_acquire)) {
    case PIC_SONGS_REQUEST: song_request(); return true;
    case PIC_SINGER_PAGE_REQUEST: singer_page_request(); return true;
    case PIC_SINGER_PICTURES_REQUEST: singer_pictures_request(); return true;
    default: return false;
    }
}

void picture_worker_surfaces(bool make) {
    if (make) {
        if (t_own.decode.surface == nullptr) t_own.decode = surface_of(vexo_surface_create(kPicW, kPicH));
        if (t_own.work.surface == nullptr) t_own.work = surface_of(vexo_surface_create(kSingerW, kFrameH));
        return;
    }
    for (Surface* s : {&t_own.decode, &t_own.work}) {
        if (s->surface != nullptr) NEXUS_Surface_Destroy(s->surface);
        *s = Surface{};
    }
}

void song_pic_wake(void) { g_request_event.wake(); }

void* vexo_songlist_proc_pic(void*) {
    t_worker = true;
    picture_worker_surfaces(true);
    while (!g_songlist_pic_stop.load()) {
        // A request that comes while one is handled sets the event: the next look is at once.
        if (vexo_songlist_pic_step()) continue;
        g_request_event.pause(kIdleLookMs);
    }
    picture_worker_surfaces(false);
    return nullptr;
}
