// Loading every skin-wide pack of the generated 3-D skin, against reading the same files whole
// into freshly allocated buffers. The catalogue is empty, so the chart names cost no list query.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "support/bringup.h"
#include "support/test_root.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

namespace fs = std::filesystem;

namespace {
// A machine root with the generated skin, on the 3-D skin in simplified Chinese.
struct Skin {
    TestRoot root;
    std::vector<std::string> files;  // host paths of the packs the skin-wide load reads
    Skin() {
        std::string vexo = root.host("/mnt/vod_tolm/vexo");
        std::string cmd = std::string(KVOD_MAKE_SKIN_3D) + " " + vexo + " > /dev/null";
        if (std::system(cmd.c_str()) != 0) abort();
        Create_Surface();
        for (int i = 0; i < 4; i++) VGA_BG[i] = (unsigned char)(i + 1);
        g_SetupData.VGA_BG = 2;
        g_SetupData.Language = '0';
        const char* page_scoped[] = {"new_order_icon.pcx", "cloud_downlist_icon.pcx", "song_vga_del.pcx",
                                     "preview_icon.pcx"};
        for (const auto& e : fs::directory_iterator(vexo + "/img_new")) {
            std::string name = e.path().filename().string();
            bool skip = !e.is_regular_file();
            for (const char* p : page_scoped) skip = skip || name == p;
            if (!skip) files.push_back(e.path().string());
        }
        for (const auto& e : fs::directory_iterator(vexo + "/img_new/button1")) files.push_back(e.path().string());
        for (const char* name : {"newtop_disk/top_singer.pcx", "newtop_disk/top_disk.pcx", "newtop_disk/up_down.pcx"})
            files.push_back(vexo + "/img_new/" + name);
        for (const char* name : {"top_icon.pcx", "singerbase.pcx", "singer_pingyin.pcx", "pingyin_del.pcx"})
            files.push_back(vexo + "/img3/" + name);
    }
    ~Skin() { close_bringup(); }
};

Skin& skin() {
    static Skin s;
    return s;
}
}  // namespace

static void BM_ReadSkinFilesWhole(benchmark::State& state) {
    Skin& s = skin();
    for (auto _ : state) {
        for (const std::string& path : s.files) {
            FILE* f = fopen(path.c_str(), "rb");
            if (f == nullptr) continue;
            fseek(f, 0, SEEK_END);
            long size = ftell(f);
            fseek(f, 0, SEEK_SET);
            std::unique_ptr<char[]> buffer(new char[(size_t)size]);
            benchmark::DoNotOptimize(fread(buffer.get(), 1, (size_t)size, f));
            fclose(f);
        }
    }
}
BENCHMARK(BM_ReadSkinFilesWhole)->Unit(benchmark::kMillisecond);

static void BM_LoadSkinPacks(benchmark::State& state) {
    skin();
    for (auto _ : state) {
        vga_3th_skin_packs(0);
        state.PauseTiming();
        vga_3th_skin_packs(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSkinPacks)->Unit(benchmark::kMillisecond);
