// The picture worker on the generated skin, its requests carried out on the bench's thread:
//  - song pictures, mode 0 over a list of three pages of nine songs whose pictures are 200x200
//    JPEGs, against 27 bare decodes of the same stream and 27 copies of 84 x 86 (goal: within
//    1.3x);
//  - a composed singer page (request 17, twelve tiles with pictures of their own) against twelve
//    reads of 73 920 bytes and the 24 blits made directly (goal: within 1.5x).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "bench_skin_3d.h"
#include "bench_in_turn.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "support/bringup.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/browse/picture_worker.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/vexo_vga.h"

namespace {
// Does nothing; it stands in VEXO_CUR_PROC_MOUSE as the current page's handler while the requests
// are timed.
void idle_page(void) {}

// Sets up what both benchmarks need: the skin, 27 songs, twelve singers and the surfaces. The
// globals set here point into its own vectors and surfaces, so one Worker at a time may live, and
// it must outlive the requests.
struct Worker {
    TestRoot root;
    std::vector<SONGDATA> songs;
    std::vector<SINGERDATA> singers;
    Surface work{};  // the floors' own picture

    Worker() {
        bench_skin_3d(root);
        Vexo_Create_Tmp_Vga_Surface(0);
        for (void (*load)(int) : {vga_3th_read_song_baseicon, vga_3th_read_singer_baseicon, vga_3th_songdisp_surface})
            load(0);
        VEXO_CUR_PROC_MOUSE = idle_page;
        g_basic_setting.SingerPixFlag = '1';
        // 27 songs whose picture is the skin's first cover (200 x 200, index entry 10000).
        for (int i = 0; i < 27; i++) {
            // All 27 songs carry one number, so the request decodes the same picture 27 times, as
            // the floor does. Eight characters are copied without a terminator, because the field
            // has a fixed width.
            SONGDATA s = test_song_record(i + 1);
            memcpy(s.SongNo, "00010000", 8);
            songs.push_back(s);
            // Result i is simply record i, so the list shows the songs in the order they were
            // made.
            search_song_result[i] = (uint32_t)i;
        }
        // Taken only after the last push_back: a growing vector moves its storage and would leave
        // this pointer dangling. The singers' pointer below follows the same rule.
        g_SongBuffer = songs.data();
        VGA_SongListCount = 27;
        VGA_SongTPage = 3;
        // The three slides are entries 0, 1 and 2 of Slide_buf, the same ones songs_directly()
        // fills through k / 9.
        g_Slide_Current = &Slide_buf[0];
        g_Slide_Dn = &Slide_buf[1];
        g_Slide_Up = &Slide_buf[2];
        // Twelve singers with pictures of their own.
        const std::string picture = root.read("/mnt/vod_tolm/vexo/singer/singer_male.pcx");
        for (int i = 0; i < 12; i++) {
            SINGERDATA s{};
            char sno[12];
            // Gives "2000" to "2011". The same four characters become the record's number and the
            // picture's file name, and singers_directly() builds its paths by the same rule.
            snprintf(sno, sizeof sno, "%04d", 2000 + i);
            memcpy(s.sno, sno, 4);
            memset(s.sname, ' ', sizeof s.sname);
            singers.push_back(s);
            search_singer_result[i] = (uint32_t)i;
            root.write(std::string("/mnt/vod_tolm/vexo/singer/") + sno + ".pcx", picture);
        }
        g_SingerData = singers.data();
        VGA_SingerListCount = 12;
        VGA_SingerTPage = 1;
        singer.total = 12;
        singer_page_surfaces();
        // The bench's thread works as the worker's does: with its own surfaces, made once.
        picture_worker_surfaces(true);
        // Large enough for both floors: the song floor uses an 84 x 86 corner, and the singer
        // floor's 73 920 bytes fill 140 of the 172 rows (132 x 4 x 140).
        work.surface = vexo_surface_create(132, 172);
        NEXUS_Surface_GetMemory(work.surface, &work.mem);
        if (work.mem.pitch != 132 * 4) abort();  // the singer floor reads a picture in one call
    }
    ~Worker() {
        picture_worker_surfaces(false);
        NEXUS_Surface_Destroy(work.surface);
        for (NEXUS_SurfaceHandle& h : g_SingerPicture_Surface) NEXUS_Surface_Destroy(h), h = nullptr;
        NEXUS_Surface_Destroy(g_SingerBase_Surface), g_SingerBase_Surface = nullptr;
        // Entries may be null here, hence the test. Handles are set to null once destroyed, so the
        // second benchmark's Worker finds no stale ones.
        for (NEXUS_SurfaceHandle& h : g_Singer_Surface)
            if (h != nullptr) NEXUS_Surface_Destroy(h), h = nullptr;
        // The vectors are destroyed after this body ends, so the globals pointing into them are
        // cleared first.
        g_SongBuffer = nullptr;
        g_SingerData = nullptr;
        for (void (*release)(int) : {vga_3th_read_song_baseicon, vga_3th_read_singer_baseicon,
                                     vga_3th_songdisp_surface, Vexo_Create_Tmp_Vga_Surface})
            release(1);
        close_bringup();
        plat_clock_set_manual_yield(true);
        plat_clock_set_manual(false);
    }
};

// The fixture of the running benchmark, kept here because the functions handed to in_turn() take
// no arguments. The two floors use it without a null test, so they may run only between its
// setting and its clearing.
Worker* worker;

// Copies the top-left w x h of the source to (x, y) at the same size. Colour and alpha both
// replace what was there; nothing is blended.
void copy(NEXUS_SurfaceHandle src, NEXUS_SurfaceHandle dst, int x, int y, int w, int h) {
    Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &src, 0, 0, w, h, nullptr, 0, 0, 0, 0, &dst, x, y, w, h,
                     NEXUS_BlitColorOp_eCopySource, NEXUS_BlitAlphaOp_eCopySource);
}

// Posts the request and then runs the worker's step on the calling thread, so the time holds the
// work itself and no wait for another thread.
void song_request() {
    song_pic_request(0, 3 * 65536 + 1, 27, true);
    vexo_songlist_pic_step();
}

// One bare decode of the stream at the data file's start, its top-left corner kept.
void bare_decode(FILE* f, unsigned char* out) {
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // libjpeg reports errors through this handler, even those raised while the object is being
    // created, so it must be set before the create call.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Sized only now because output_width is settled by the start call. Three bytes a pixel: a
    // 200-pixel row takes 600.
    std::vector<unsigned char> line((size_t)info.output_width * 3);
    while (info.output_scanline < info.output_height) {
        // Noted before the read, which moves output_scanline on. Rows from 86 down are still
        // decoded and then dropped, since libjpeg treats finishing before the last row as an
        // error.
        const unsigned y = info.output_scanline;
        JSAMPROW rows[1] = {line.data()};
        jpeg_read_scanlines(&info, rows, 1);
        if (y < 86)
            for (int x = 0; x < 84; x++) {
                // The output is packed, 84 pixels to a row, without padding. The decoder's red,
                // green, blue order is turned round to blue, green, red, and alpha is made opaque.
                unsigned char* p = out + ((size_t)y * 84 + x) * 4;
                p[0] = line[3 * x + 2], p[1] = line[3 * x + 1], p[2] = line[3 * x], p[3] = 255;
            }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

void songs_directly() {
    FILE* f = plat_fopen("/mnt/vod_tolm/vexo/song_pic.data", "rb");
    static std::vector<unsigned char> picture(84 * 86 * 4);
    const Surface& w = worker->work;
    for (int k = 0; k < 27; k++) {
        // The decoder reads the file ahead in blocks and leaves the position past the picture's
        // start, so it is set back for each decode.
        fseek(f, 0, SEEK_SET);
        bare_decode(f, picture.data());
        // Copied row by row because the strides differ: 336 bytes in the packed picture, 528 on
        // the surface.
        for (int y = 0; y < 86; y++)
            memcpy(static_cast<char*>(w.mem.buffer) + (size_t)y * w.mem.pitch, &picture[(size_t)y * 84 * 4], 84 * 4);
        // The processor wrote these pixels; the flush makes them visible to the blitter before the
        // copy reads them.
        NEXUS_Surface_Flush(w.surface);
        // Nine songs to a slide, three to a row: k = 13 goes to slide 1, column 1, row 1, at (310,
        // 140).
        copy(w.surface, Slide_buf[k / 9].surface, 10 + 300 * (k % 3), 10 + 130 * (k % 9 / 3), 84, 86);
    }
    fclose(f);
}

// Describes the page first, then raises the request flag, then runs the step that serves it on
// this thread.
void singer_request() {
    g_singer_song_mode = 0;
    g_singer_song_page = 0;
    g_singer_song_limit = 12;
    g_songlist_pic_flag = PIC_SINGER_PAGE_REQUEST;
    vexo_songlist_pic_step();
}

void singers_directly() {
    const Surface& w = worker->work;
    NEXUS_SurfaceHandle target = g_SingerPicture_Surface[1];
    for (int i = 0; i < 12; i++) {
        char path[64];
        snprintf(path, sizeof path, "/mnt/vod_tolm/vexo/singer/%04d.pcx", 2000 + i);
        FILE* f = plat_fopen(path, "rb");
        // One read fills 140 whole rows, which works only because the constructor made sure that
        // rows have no padding. A short read aborts, so the floor cannot look cheaper than it is.
        if (fread(w.mem.buffer, 1, 73920, f) != 73920) abort();
        fclose(f);
        NEXUS_Surface_Flush(w.surface);
        const Rect& c = singer.pic_c[i];
        // The base goes first: the blend below takes the target as its second source and must find
        // the base there.
        copy(g_SingerBase_Surface, target, c.x, c.y, 132, 137);
        NEXUS_SurfaceHandle picture = w.surface;
        // Source and target are inset alike, by 6 and 5, so the base stays visible 6 pixels wide
        // on the left, 4 on the right (132 - 6 - 122) and 5 at the top.
        Vexo_Graphics2Dx(__FILE_NAME__, __LINE__, &picture, 6, 5, 122, 132, &target, c.x + 6, c.y + 5, 122, 132,
                         &target, c.x + 6, c.y + 5, 122, 132, NEXUS_BlitColorOp_eUseSourceAlpha,
                         NEXUS_BlitAlphaOp_eCombine);
    }
}
}  // namespace

static void BM_SongPicturesOfThreePagesAgainstBareDecodes(benchmark::State& state) {
    Worker w;
    worker = &w;
    // The floor goes first and the request second. Both draw on the same slides, so neither may
    // rely on what the slides held before.
    in_turn(state, songs_directly, {{"request", song_request}});
    worker = nullptr;
}
BENCHMARK(BM_SongPicturesOfThreePagesAgainstBareDecodes)->Unit(benchmark::kMicrosecond)->Iterations(60);

static void BM_SingerPageAgainstReadsAndBlits(benchmark::State& state) {
    Worker w;
    worker = &w;
    in_turn(state, singers_directly, {{"request", singer_request}});
    worker = nullptr;
}
BENCHMARK(BM_SingerPageAgainstReadsAndBlits)->Unit(benchmark::kMicrosecond)->Iterations(200);
