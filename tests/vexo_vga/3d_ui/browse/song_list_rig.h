// The 3-D song pages on the generated skin: the packs of the list pages, the page background,
// the touch fonts of the build, the manual clock with a double of the picture worker, and a
// list of songs: records of the test's own or a generated catalogue of N songs loaded as
// start-up loads it. For the list engine's tests and the pages built on it.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/settings/side_settings.h"
#include "net/ftp_server.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/display/plat_png.h"
#include "platform/host/plat_clock.h"
#include "platform/nexus_platform.h"
#include "support/song_records.h"
#include "support/font_files.h"
#include "support/test_pictures.h"
#include "tools/catalogue_gen.h"
#include "vexo_vga/3d_ui/browse/song_pages.h"
#include "vexo_vga/3d_ui/shell/icon_pack.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/shell_fixture.h"
#include "vexo_vga/classic/list_draw.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/text_fixture.h"
#include "vexo_vga/frame/vga_pointer.h"

// The picture worker as the song pages meet it, answering at the requester's next sleep (the
// manual clock's hook, on the thread that installed it): a song request (1) becomes done (3) and
// is recorded with the mode, page and limit it carried; a singer request (17, 273) becomes done
// (51) unless singers_busy. silent: no answer at all.
struct PictureWorkerDouble {
    struct Request {
        int mode, page, limit;
        bool operator==(const Request&) const = default;
    };
    static inline std::vector<Request> requests;
    static inline bool silent = false, singers_busy = false;
    static inline std::thread::id owner;

    static void install() {
        requests.clear();
        silent = singers_busy = false;
        owner = std::this_thread::get_id();
        plat_clock_set_sleep_hook(answer);
    }
    static void remove() { plat_clock_set_sleep_hook(nullptr); }
    static void answer(uint64_t) {
        if (silent || std::this_thread::get_id() != owner) return;
        const int flag = g_songlist_pic_flag.load(std::memory_order_acquire);
        if (flag == PIC_SONGS_REQUEST) {
            requests.push_back({g_singer_song_mode.load(), g_singer_song_page.load(), g_singer_song_limit.load()});
            g_songlist_pic_flag.store(PIC_SONGS_DONE, std::memory_order_release);
        } else if ((flag == PIC_SINGER_PAGE_REQUEST || flag == PIC_SINGER_PICTURES_REQUEST) && !singers_busy) {
            g_songlist_pic_flag.store(PIC_SINGERS_DONE, std::memory_order_release);
        }
    }
};

class SongListRig : public ShellScreen {
protected:
    static constexpr uint32_t kPageTint = 0xFF102040;
    static constexpr const char* kPictureIndex = "/mnt/vod_tolm/vexo/song_pic.index";
    // One pass of the current page with the pointer at (x, y) and its event (0: none, 9 a press,
    // 8 a release), and a tap: a press and a release there.
    static void pointer_pass(int event, int x, int y) {
        g_cur_mousex = x;
        g_cur_mousey = y;
        g_msflag = event;
        VEXO_CUR_PROC_MOUSE();
        g_msflag = 0;
    }
    static void pointer_tap(int x, int y) {
        pointer_pass(9, x, y);
        pointer_pass(8, x, y);
    }
    ManualClock clock;
    std::vector<SONGDATA> records;
    SONGDATA* catalogue_table = nullptr;

    void SetUp() override {
        ShellScreen::SetUp();
        use_generated_skin();
        // Pages without song pictures (a slide built through the worker's double then matches
        // one built directly); the picture tests bring the index back.
        std::filesystem::remove(root.host(kPictureIndex));
        g_SetupData.Language = '0';
        g_Language_Index = 0;
        Vexo_Create_Mouse_Surface(0);
        for (void (*load)(int) : kPacks) load(0);
        g_cur_mousex = 1240;  // the cursor away from the list and the bar
        g_cur_mousey = 670;
        page_background();
        g_songlist_pic_flag = PIC_SONGS_DONE;
        g_songlist_mode = -10;
        PictureWorkerDouble::install();
    }
    void TearDown() override {
        PictureWorkerDouble::remove();
        plat_graphics2d_record(false);
        for (void (*load)(int) : kPacks) load(1);
        song = {};
        singer = {};
        h_bar = {};
        order_del = {};
        cloud_down = {};
        g_Slide_Current = g_Slide_Up = g_Slide_Dn = nullptr;
        g_Song_Page_Current = g_Song_Page_Up = g_Song_Page_Dn = nullptr;
        g_SongBuffer = nullptr;
        VGA_SongListCount = VGA_SongTPage = VGA_Current_Page = VGA_SongCLimit = 0;
        if (catalogue_table != nullptr) {
            NEXUS_Memory_Free(catalogue_table);
            g_SongData = nullptr;
            g_local_song_cnt = g_CloudCount = 0;
        }
        g_basic_setting.CloudAddLocalFlag = 0;
        g_songlist_pic_flag = PIC_SONGS_DONE;
        g_songlist_mode = -10;
        touch_fonts::unload();
        ShellScreen::TearDown();
    }

    // No page current, no key, touch or cloud refresh waiting, no search typed.
    static void leave_page() {
        VEXO_CUR_INIT_PROC = nullptr;
        VEXO_ESC_PROC = nullptr;
        VEXO_ESC_PROC_bak = nullptr;
        VEXO_CUR_PROC_MOUSE = nullptr;
        g_keyflag = 0;
        g_msflag = 0;
        Cloud_Show_Refresh_Flag = 0;
        Cloud_Go_To_Home_Flag = 0;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        memset(g_VGA_Bihua_Input, 0, sizeof g_VGA_Bihua_Input);
    }

    // The list as a query leaves it: these records in this order, on page 0.
    void use_songs(std::vector<SONGDATA> songs) {
        records = std::move(songs);
        g_SongBuffer = records.data();
        for (size_t i = 0; i < records.size(); i++) search_song_result[i] = (uint32_t)i;
        VGA_SongListCount = (int)records.size();
        VGA_Current_Page = 0;
        VGA_SongTPage = (VGA_SongListCount + 8) / 9;
    }
    // n numbered songs ("00000001" on) in language '1' named "songN" by "singerN".
    void use_numbered(int n) {
        std::vector<SONGDATA> songs;
        for (int i = 1; i <= n; i++) songs.push_back(song_of(i, ("song" + std::to_string(i)).c_str(),
                                                             ("singer" + std::to_string(i)).c_str(), '1'));
        use_songs(std::move(songs));
    }
    static SONGDATA song_of(int no, const char* name, const char* who, char language, bool cloud = false) {
        SONGDATA s = test_song_record(no);
        memcpy(s.SongName, name, strnlen(name, sizeof s.SongName));
        memcpy(s.Singer, who, strnlen(who, sizeof s.Singer));
        s.Language = language;
        if (cloud) s.MP3Background[2] = 'S';
        return s;
    }
    // A generated catalogue of songs local songs and cloud cloud-only ones, loaded as start-up
    // loads it, listed whole by the song page's all-songs query.
    void use_catalogue(int songs, int cloud) {
        CatalogueShape shape;
        shape.data_songs = songs;
        shape.cloud_songs = cloud;
        shape.singers = 4;
        shape.stroke_dictionary = false;
        make_catalogue(shape);
        if (catalogue_table == nullptr) {
            NEXUS_MemoryAllocationSettings settings;
            NEXUS_Memory_GetDefaultAllocationSettings(&settings);
            void* table = nullptr;
            NEXUS_Memory_Allocate((size_t)SONG_TABLE_ROWS * sizeof(SONGDATA), &settings, &table);
            catalogue_table = static_cast<SONGDATA*>(table);
        }
        g_SongData = catalogue_table;
        g_MountCount = 0;
        Open_Song();
        read_cloud_song_list();
        g_basic_setting.CloudAddLocalFlag = 1;
        g_vga_navigation_flag = 2;
        memset(g_VGA_Spare_Input, 0, sizeof g_VGA_Spare_Input);
        VGA_Make_SongList(2, 0);
    }

    // The touch fonts of the build (simplified Chinese and Korean), made once a run.
    void real_fonts() {
        place_build_tree(font_dir(), root.host("/mnt/vod_tolm/font"));
        touch_fonts::load();
    }
    static const std::string& font_dir() {
        return generated_font_dir("song_list", "fnt24chs.txt fnt32chs.txt fnt32kor.txt");
    }

    // A surface like the slides (which) or the page surfaces, cleared.
    static Singer_Slide scratch_like(const Singer_Slide& like) {
        NEXUS_SurfaceCreateSettings cs;
        NEXUS_Surface_GetCreateSettings(like.surface, &cs);
        Singer_Slide s{vexo_surface_create(cs.width, cs.height), {}};
        NEXUS_Surface_GetMemory(s.surface, &s.mem);
        return s;
    }
    static bool same_pixels(NEXUS_SurfaceHandle a, NEXUS_SurfaceHandle b) {
        NEXUS_SurfaceMemory ma, mb;
        NEXUS_Surface_GetMemory(a, &ma);
        NEXUS_Surface_GetMemory(b, &mb);
        return ma.bufferSize == mb.bufferSize && memcmp(ma.buffer, mb.buffer, ma.bufferSize) == 0;
    }
    // Whether a slide and a page surface hold page as the engine builds it afresh.
    ::testing::AssertionResult holds_page(const Singer_Slide* slide, const Singer_Slide* page_surface, int page) {
        if (slide == nullptr || page_surface == nullptr) return ::testing::AssertionFailure() << "no surface";
        Singer_Slide s = scratch_like(*slide), p = scratch_like(*page_surface);
        get_song_page(page, &s, &p);
        const bool slide_same = same_pixels(s.surface, slide->surface);
        const bool page_same = same_pixels(p.surface, page_surface->surface);
        NEXUS_Surface_Destroy(s.surface);
        NEXUS_Surface_Destroy(p.surface);
        if (slide_same && page_same) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "page " << page << (slide_same ? "" : ": slide differs")
                                             << (page_same ? "" : ": page surface differs");
    }

    // The singer page's surfaces, as the frame dispatcher frees them when the page closes.
    static void free_singer_surfaces() {
        auto destroy = [](NEXUS_SurfaceHandle& h) {
            if (h != nullptr) NEXUS_Surface_Destroy(h);
            h = nullptr;
        };
        for (NEXUS_SurfaceHandle& h : g_SingerPicture_Surface) destroy(h);
        for (NEXUS_SurfaceHandle& h : g_Singer_Surface) destroy(h);
        destroy(g_SingerBase_Surface);
    }

    static uint32_t at_back(int x, int y) { return back()[y * 1280 + x]; }
    static uint32_t at_screen(int x, int y) { return screen()[y * 1280 + x]; }
    // The screen as a guest sees it, for a person to look at.
    static void snapshot(const char* name) { plat_png_write(test_picture_path(name).c_str(), screen(), 1280, 720); }

private:
    static constexpr void (*kPacks[])(int) = {vga_3th_read_song_baseicon,  vga_3th_read_vga_del_icon,
                                              vga_3th_read_singer_baseicon, vga_3th_read_scrollbar,
                                              vga_3th_songdisp_surface,     vga_3th_read_cloud_down_icon};

    // The skin's background as a page opens it: the clean copy (surface 2), the page's own
    // (surface 0) and the back buffer.
    static void page_background() {
        NEXUS_SurfaceHandle clean = g_tmp_tbuf.surface[2];
        if (vga_read_picture(clean, "/mnt/vod_tolm/vexo/img_new/background_icon.pcx", 1280, 720) != 1)
            fill(clean, kPageTint);
        vga_copy(&clean, 0, 0, &g_tmp_tbuf.surface[0], 0, 0, 1280, 720);
        vga_copy(&clean, 0, 0, &g_surface_tbuf, 0, 0, 1280, 720);
        update_disp(0, 0, 1280, 720);
    }
};
