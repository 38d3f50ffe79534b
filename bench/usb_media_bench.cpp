// The TV USB media mode's heavy steps, each against its floor in the same run:
// - the scan of a stick folder of 10 000 files in 500 directories (1 000 of them music) and the
//   sort of the list, against a plain recursive readdir and lstat walk of the same tree;
// - the touch-screen browser's whole-tree listing of the same folder (1 000 matches), against the
//   same walk;
// - the JPEG viewer on a 4000 x 3000 4:2:2 photo (decoded at 1/8, blitted to the TV), against
//   libjpeg-turbo decoding the same file with the same settings (scale 1/8, fast integer DCT,
//   no fancy upsampling).
// The root lies in memory (tmpfs) unless KVOD_BENCH_DIR names another parent.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <jpeglib.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_in_turn.h"
#include "bench_machine.h"
#include "core/boot/platform_init.h"
#include "library/disc.h"
#include "library/usb/tv_jpeg.h"
#include "library/usb/usb_file_list.h"
#include "library/usb/usb_dir.h"

namespace {
constexpr int DIRS = 500, FILES_PER_DIR = 20, MUSIC_EVERY = 10;
constexpr const char* STICK = "/mnt/net2";

struct Root {
    BenchRoot root;
    std::string photo;  // host path of the JPEG
    Root() {
        const char* parent = getenv("KVOD_BENCH_DIR");
        if (parent == nullptr || *parent != '/') parent = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string tmpl = std::string(parent) + "/kvod-usb-bench-XXXXXX";
        if (mkdtemp(tmpl.data()) == nullptr) abort();
        root.dir = tmpl;
        plat_set_root(tmpl.c_str());
        plat_prepare_root();
        for (int d = 0; d < DIRS; d++) {
            const std::string dir = tmpl + STICK + "/album" + std::to_string(d % 50) + "/disc" + std::to_string(d);
            std::filesystem::create_directories(dir);
            for (int f = 0; f < FILES_PER_DIR; f++) {
                const std::string name = dir + "/track" + std::to_string(f) + (f % MUSIC_EVERY == 0 ? ".mp3" : ".txt");
                if (FILE* out = fopen(name.c_str(), "wb")) fclose(out);
            }
        }
        FILE* c = fopen((tmpl + "/tmp/mount_count").c_str(), "wb");
        fputs("2", c);
        fclose(c);
        Get_MountCount(0);
        photo = tmpl + "/mnt/net1/photo.jpg";
        std::filesystem::create_directories(tmpl + "/mnt/net1");
        write_photo(photo);
    }
    // A 4000 x 3000 photo with 4:2:2 sampling and some detail to decode.
    static void write_photo(const std::string& path) {
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        FILE* out = fopen(path.c_str(), "wb");
        jpeg_stdio_dest(&cinfo, out);
        cinfo.image_width = 4000;
        cinfo.image_height = 3000;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 85, TRUE);
        cinfo.comp_info[0].h_samp_factor = 2;
        cinfo.comp_info[0].v_samp_factor = 1;
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<unsigned char> row(4000 * 3);
        while (cinfo.next_scanline < cinfo.image_height) {
            const unsigned y = cinfo.next_scanline;
            for (unsigned x = 0; x < 4000; x++) {
                row[x * 3] = (unsigned char)(x * 7 + y);
                row[x * 3 + 1] = (unsigned char)((x ^ y) * 3);
                row[x * 3 + 2] = (unsigned char)(y * 5 - x);
            }
            JSAMPROW r = row.data();
            jpeg_write_scanlines(&cinfo, &r, 1);
        }
        jpeg_finish_compress(&cinfo);
        fclose(out);
        jpeg_destroy_compress(&cinfo);
    }
};

Root& bench_root() {
    static Root r;
    return r;
}

// --- the scan ---
void scan_and_sort() {
    g_USB_file_count = 0;
    dir_depth = 0;
    memset(g_USB_file_list, 0, sizeof g_USB_file_list);
    SearchDirectory(STICK);
    qsort(g_USB_file_list, (size_t)g_USB_file_count, sizeof g_USB_file_list[0], cmp_file);
    if (g_USB_file_count != DIRS * FILES_PER_DIR / MUSIC_EVERY) abort();
}

int g_walked;
void walk(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) walk(dir + "/" + e->d_name);
        else g_walked++;
    }
    closedir(d);
}
void plain_walk() {
    g_walked = 0;
    walk(bench_root().root.dir + STICK);
    benchmark::DoNotOptimize(g_walked);
}

void BM_ScanStick(benchmark::State& state) {
    bench_root();
    g_USB_Mode = 3;
    in_turn(state, plain_walk, {{"scan_and_sort", scan_and_sort}});
}
BENCHMARK(BM_ScanStick)->Iterations(15)->UseRealTime();

// --- the browser's whole-tree listing ---
STU_USB_DATA g_listing;
void list_tree() {
    g_listing.total = 0;
    g_listing.mode = USB_DIR_SEARCH_MODE_ALL;
    usb_dir_search_file_type(&g_listing, STICK, USB_DIR_MASK_AUDIO);
    usb_dir_search_all_file(&g_listing, STICK, USB_DIR_MASK_AUDIO);
    if (g_listing.total != DIRS * FILES_PER_DIR / MUSIC_EVERY) abort();
}

void BM_BrowserTree(benchmark::State& state) {
    bench_root();
    in_turn(state, plain_walk, {{"browser_tree", list_tree}});
}
BENCHMARK(BM_BrowserTree)->Iterations(15)->UseRealTime();

// --- the JPEG viewer ---
void view_photo() {
    std::string path = "/mnt/net1/photo.jpg";
    if (TVShow_JPEG(path.data()) != 1) abort();
}

void plain_decode() {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    FILE* in = fopen(bench_root().photo.c_str(), "rb");
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_YCbCr;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> rows((size_t)cinfo.output_width * cinfo.output_components * cinfo.rec_outbuf_height);
    std::vector<JSAMPROW> ptrs((size_t)cinfo.rec_outbuf_height);
    for (int i = 0; i < cinfo.rec_outbuf_height; i++) ptrs[i] = rows.data() + (size_t)i * cinfo.output_width * 3;
    while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, ptrs.data(), cinfo.rec_outbuf_height);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    fclose(in);
}

void BM_ViewPhoto(benchmark::State& state) {
    bench_root();
    Create_Surface();
    g_USB_Mode = 2;
    in_turn(state, plain_decode, {{"tv_show_jpeg", view_photo}});
}
BENCHMARK(BM_ViewPhoto)->Iterations(15)->UseRealTime();
}  // namespace
