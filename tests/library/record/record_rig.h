// The recording pages on their own: the machine's TV surface, the manual clock, a recording
// list and a small catalogue, the page save buffer, and a look at the OSD whenever a one-second
// notice runs.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete_tool.h"
#include "library/disc.h"
#include "library/record/copy_entry.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record_page.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_mount.h"
#include "support/bringup.h"
#include "support/font_files.h"
#include "support/manual_clock.h"
#include "support/song_records.h"
#include "support/test_root.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/tv_osd.h"

class RecordRig : public ::testing::Test {
protected:
    TestRoot root;
    ManualClock clock;
    std::vector<SONGDATA> catalogue;
    std::vector<uint32_t> saved = std::vector<uint32_t>(RECORD_SAVE_PIXELS, 0);
    // What shows at the probe point during each one-second notice.
    static inline std::function<void()> on_notice;
    static inline std::vector<uint32_t> notices;
    static inline int probe_x = 0, probe_y = 0;

    void SetUp() override {
        Create_Surface();
        memset(&g_SetupData, 0, sizeof g_SetupData);
        g_SetupData.Language = '2';
        Change_Message();
        Preview_original_OSD = saved.data();
        memset(COPYDATA, 0, sizeof COPYDATA);
        copy_icount = -1;
        songinfo_page = songinfo_tpage = songinfo_copysong = 0;
        CD_Flag = 1;
        usb_copy_flag = 0;
        now_copy_to_up_hdd = now_get_up_hdd_no = 0;
        USER_INPUT_STATUS = INPUTMODE_SELECT_STATUS = 0;
        Enter_Count = 0;
        std::fill(std::begin(record_failure), std::end(record_failure), RECORD_KEPT);
        notices.clear();
        plat_clock_set_sleep_hook([](uint64_t us) {
            if (us >= 1000000) notices.push_back(osd(probe_x, probe_y));
        });
    }
    void TearDown() override {
        plat_clock_set_sleep_hook(nullptr);
        g_SongData = nullptr;
        g_local_song_cnt = 0;
        Preview_original_OSD = nullptr;
        Close_FNT();
        close_bringup();
    }
    void install(const std::vector<int>& numbers) {
        catalogue.clear();
        for (int no : numbers) catalogue.push_back(test_song_record(no));
        g_SongData = catalogue.data();
        g_local_song_cnt = (uint32_t)catalogue.size();
    }
    // The machine's data folder shared, an empty song drive at /mnt/net1 (and whatever else
    // mtab lists, count drives in all), a catalogue of the one song 99999 with room for 16.
    void song_drives(const char* mtab = "/dev/sda1 /mnt/net1 ext3 rw 0 0\n", const char* count = "1") {
        EXPECT_EQ(plat_mount_share_data_dir(), 0);
        root.write("/mnt/net1/vod_tolm/song_vexo.txt", "");
        root.write("/mnt/net1/song/.keep", "");
        root.write("/etc/mtab", mtab);
        root.write("/tmp/mount_count", count);
        Get_MountCount(0);
        install({99999});
        catalogue.resize(16);
        g_SongData = catalogue.data();
    }
    // Entries 0..n-1 in use, those listed chosen ('A').
    static void entries(int n, const std::vector<int>& chosen) {
        copy_icount = n - 1;
        for (int i : chosen) COPYDATA[i].LF[0] = 'A';
    }
    static std::string number(int i) { return std::string(COPYDATA[i].SongNo, 8); }
    static void set_number(int i, const std::string& digits) {
        memset(COPYDATA[i].SongNo, 0, 8);
        memcpy(COPYDATA[i].SongNo, digits.data(), digits.size());
    }
public:
    static uint32_t osd(int x, int y) { return static_cast<uint32_t*>(g_TV_surface_addr)[y * 720 + x]; }
    static void clear_osd(uint32_t colour) {
        uint32_t* p = static_cast<uint32_t*>(g_TV_surface_addr);
        std::fill(p, p + 720 * 480, colour);
    }
    // Pixels of the colour inside [x0, x1) x [y0, y1).
    static int count(uint32_t colour, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += osd(x, y) == colour;
        return n;
    }
    // Pixels of text drawn in white (its edges blend) inside [x0, x1) x [y0, y1).
    static int bright(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += (osd(x, y) & 0xF8F8F8) == 0xF8F8F8;
        return n;
    }
    static std::vector<uint32_t> area(int x, int y, int w, int h) {
        std::vector<uint32_t> v;
        for (int r = y; r < y + h; r++)
            for (int c = x; c < x + w; c++) v.push_back(osd(c, r));
        return v;
    }
    // The rectangle's pixels as the text drawn alone on a clear OSD shows them.
    static std::vector<uint32_t> drawn_alone(int x, int y, const char* text, int w, int h, uint32_t colour = 0xFFFFFFFF,
                                             uint32_t edge = 0xFF000000) {
        clear_osd(0);
        tv_menu_literal(x, y, colour, edge, text);
        return area(x, y, w, h);
    }

protected:
    // A recording run during which the disc is taken out, as soon as a copy's temporary holds
    // `bytes`: each entry is then filed whole (whole(i) bytes at song(i)) or not recorded for the
    // disc taken out, with a plain line naming it; no temporary is left. The entries filed.
    int run_taking_the_disc_out(uintmax_t bytes, const std::function<std::string(int)>& song,
                                const std::function<size_t(int)>& whole) {
        std::string log;
        {
            CaptureFd err(2);
            WhenACopyHolds eject(root, bytes, [] {
                PlatCdromState s = plat_cdrom_state();
                s.disc.clear();
                plat_cdrom_set_state(s);
            });
            MTCopy_Source_File();
            log = err.finish();
            EXPECT_TRUE(eject.acted());
        }
        EXPECT_EQ(copy_temporaries(root), std::vector<std::string>{});
        int kept = 0;
        for (int i = 0; i <= copy_icount; i++) {
            SCOPED_TRACE(i);
            char line[80];
            snprintf(line, sizeof line, "song %08d not recorded: the disc was taken out", 500000 + i);
            if (root.exists(song(i))) {
                kept++;
                EXPECT_EQ(root.read(song(i)).size(), whole(i)) << "whole";
                EXPECT_EQ(record_failure[i], RECORD_KEPT);
                EXPECT_EQ(log.find(line), std::string::npos) << log;
            } else {
                EXPECT_EQ(record_failure[i], RECORD_DISC_GONE);
                EXPECT_NE(log.find(line), std::string::npos) << log;
                EXPECT_NE(COPYDATA[i].LF[0], 'A');
            }
        }
        EXPECT_LT(kept, copy_icount + 1) << "the disc was taken out during a copy";
        EXPECT_EQ(songinfo_copysong, kept);
        // The page said so as each went, never that a read failed.
        EXPECT_NE(log.find(",219) Disc taken out"), std::string::npos) << log;
        EXPECT_EQ(log.find("Read Error!"), std::string::npos) << log;
        // Nor the log: no error line (its level's red) for a read of the disc taken out.
        std::istringstream lines(log);
        for (std::string l; std::getline(lines, l);)
            EXPECT_TRUE(l.find("\33[0;31m[") == std::string::npos || (l.find("taken out") == std::string::npos &&
                                                                      l.find("CDROMREADRAW") == std::string::npos &&
                                                                      l.find("/mnt/cdrom") == std::string::npos))
                << l;
        return kept;
    }
    void probe(int x, int y) {
        probe_x = x;
        probe_y = y;
        notices.clear();
    }
    // The recording pages' pictures of the demo generator, made once a run.
    static const std::string& record_pages() {
        struct Dir {
            std::string path = ::testing::TempDir() + "/record_pages_" + std::to_string(getpid());
            Dir() {
                const std::string vexo = path + "/mnt/vod_tolm/vexo";
                const std::string make = std::string(KVOD_SOURCE_DIR) + "/tools/make-demo-pictures --record-pages '" + vexo + "'";
                EXPECT_EQ(system(make.c_str()), 0) << make;
            }
            ~Dir() { std::filesystem::remove_all(path); }
        };
        static Dir made;
        static const std::string pages = made.path + "/mnt/net1/vod_tolm/record";
        return pages;
    }
    // The generated TV fonts and the recording pages' pictures in the machine root.
    void fonts_and_pages() {
#ifdef KVOD_MAKE_FONTS
        place_build_tree(generated_font_dir("record", "fnt32chs.txt fnt48chs.txt"), root.host("/mnt/vod_tolm/font"));
#endif
        Open_FNT();
        place_build_tree(record_pages(), root.host("/mnt/net1/vod_tolm/record"));
    }
};

constexpr uint32_t RED = 0xFFFF0000, WHITE = 0xFFFFFFFF, YELLOW = 0xFFFFFF00, BLACK = 0xFF000000;
