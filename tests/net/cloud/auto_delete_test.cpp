// The download disk scan and the automatic deletion run: which disk takes downloads, which songs
// a run deletes, what comes back on the cloud side, and where the warning goes on each page.
#include <cstring>
#include <gtest/gtest.h>

#include "net/cloud/auto_delete_tip.h"
#include "net/cloud/thread_rig.h"
#include "vexo_vga/3d_ui/queue/cloud_queue.h"
#include "vexo_vga/3d_ui/shell/main_page.h"
#include "vexo_vga/3d_ui/shell/service_panel.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"
#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/frame/vga_pointer.h"

// Checks the choice of a download disk, the automatic deletion of songs and the screen position of
// the deletion tip, against the globals that the code under test reads or fills. The disk and
// deletion tests build a ThreadRig, put disks, song files or a catalogue in place, make one call
// and then compare files, flags and counters. The tip test needs no rig: it sets the three
// current-page pointers and asks for a place.
TEST(CloudDiskScan, PicksTheFirstSystemDiskWithRoom) {
    const struct {
        const char* name;
        std::vector<unsigned long long> free_mb;  // per disk, 10240 MB each
        int not_system;                           // a disk without its catalogue file (0: none)
        char hard_disk;
        // Both are sums over the disks that count: unused in MB, all in units of 1024 MB, so a
        // disk of 10240 MB adds 10.
        int unused, all;
    } cases[] = {
        {"3000 and 5000 MB free", {3000, 5000}, 0, 2, 8000, 20},
        {"4096 qualifies", {4096}, 0, 1, 4096, 10},
        {"4095 does not", {4095}, 0, 0, 4095, 10},
        {"the second of two with room", {1000, 6000, 9000}, 0, 2, 16000, 30},
        {"a drive without the catalogue counts for nothing", {3000, 9000}, 2, 0, 3000, 10},
    };
    for (const auto& c : cases) {
        ThreadRig rig((int)c.free_mb.size());
        for (size_t d = 0; d < c.free_mb.size(); d++) rig.disk((int)d + 1, c.free_mb[d], 10240);
        // Without its catalogue file disk 2 is neither chosen nor counted: its 9000 MB free are
        // left out, and 3000 of 10 remains.
        if (c.not_system != 0) {
            const std::string dir = "/mnt/net" + std::to_string(c.not_system) + "/vod_tolm/song_vexo.txt";
            ASSERT_EQ(plat_remove(dir.c_str()), 0);
        }
        Ftp_Get_Hard_Disk_Msg();
        EXPECT_EQ(hard_msg.HardDisk.load(), c.hard_disk) << c.name;
        EXPECT_EQ(hard_msg.unused.load(), c.unused) << c.name;
        EXPECT_EQ(hard_msg.all.load(), c.all) << c.name;
        // Multiplying first keeps the precision: 8000 * 100 / 1024 = 781, then 781 / 20 = 39.
        // Dividing 8000 by 1024 first would give 35.
        EXPECT_EQ(hard_msg.percent.load(), c.unused * 100 / 1024 / c.all) << c.name;
    }
}

namespace {
// The path comes from the same function the client uses, so a test can write a song's file and
// later look for it without knowing the directory layout. It is fixed to disk 1.
std::string media(const char* number) {
    char rel[64];
    ftp_get_song_path(number, rel, sizeof rel);
    return std::string("/mnt/net1/") + rel + ".mpg";
}

struct Row {
    const char* number;
    char language;
};
}  // namespace

// A run removes at most ten songs and spares those on the chart. Songs of language 4 go first, and
// the others are touched only when no 4 is there to take.
TEST(CloudAutoDelete, DeletesTenOffTheChartByLanguage) {
    std::vector<Row> twelve_4;
    // A Row keeps only a pointer, so the number texts need storage that stays in place while the
    // rows are used.
    static char numbers[12][12];
    for (int i = 0; i < 12; i++) {
        // Gives 30000001 to 30000012; the remainder keeps the last part at two digits, so eight
        // characters and the ending zero fit in 12 bytes.
        snprintf(numbers[i], sizeof numbers[i], "300000%02d", (i + 1) % 100);
        twelve_4.push_back({numbers[i], '4'});
    }
    // Set in after the first row, these three would be among the first ten by position. They must
    // survive, which shows that the language decides and not the place in the catalogue.
    twelve_4.insert(twelve_4.begin() + 1, {{"30000101", '1'}, {"30000102", '2'}, {"30000103", '3'}});
    const struct {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> chart;
        std::vector<std::string> deleted;
    } cases[] = {
        {"twelve of language 4: the first ten",
         twelve_4,
         {},
         {"30000001", "30000002", "30000003", "30000004", "30000005", "30000006", "30000007", "30000008", "30000009",
          "30000010"}},
        {"languages 3 and 2 before 1", {{"30000101", '1'}, {"30000102", '2'}, {"30000103", '3'}}, {}, {"30000101", "30000102", "30000103"}},
        {"only language 1 off the chart: pass 4, the chart kept",
         {{"30000201", '1'}, {"30000202", '1'}},
         {"30000202"},
         {"30000201"}},
    };
    for (const auto& c : cases) {
        ThreadRig rig;
        std::vector<SONGDATA> local;
        for (const Row& r : c.rows) {
            local.push_back(make_song(r.number, "LOCAL", r.language, '2'));
            rig.root.write(media(r.number), "media");
        }
        CloudCatalogue::load(local, {});
        std::string chart;
        for (const auto& n : c.chart) {
            SONGDATA s = make_song(n.c_str(), "TOP", '1', '2');
            // The chart file is a plain row of SONGDATA records as they lie in memory, with no
            // separator between them.
            chart.append((const char*)&s, sizeof s);
        }
        if (!chart.empty()) rig.root.write("/mnt/vod_tolm/top_8.txt", chart);
        rig.with_main_loop([] { Auto_Del_Song_Proc(); });
        // Collected in row order, so the comparison tells which songs went, not in which order the
        // run deleted them.
        std::vector<std::string> gone;
        for (const Row& r : c.rows)
            if (!rig.root.exists(media(r.number))) gone.emplace_back(r.number);
        EXPECT_EQ(gone, c.deleted) << c.name;
        // A finished run has taken back its start flag, asked for the closing tip and marked the
        // download list for a refresh.
        EXPECT_FALSE(Del_Start_Flag.load()) << c.name;
        EXPECT_TRUE(Del_End_Tip_Flag.load()) << c.name;
        EXPECT_EQ(cloud_download_list_fresh_flag.load(), 1) << c.name;
    }
}

TEST(CloudAutoDelete, ADeletedSongTheSheetOffersComesBackOnTheCloudSide) {
    ThreadRig rig;
    SONGDATA offered = make_song("30000001", "OFFERED", '4', '2');
    rig.root.write("/mnt/vod_tolm/song_server_list.txt", sheet_of({offered}));
    rig.root.write(media("30000001"), "media");
    CloudCatalogue::load({offered}, {});
    // Taken before the run, so that the later check measures only what the deletion added.
    const uint32_t cloud_before = g_CloudCount;
    rig.with_main_loop([] { Auto_Del_Song_Proc(); });
    EXPECT_FALSE(rig.root.exists(media("30000001")));
    EXPECT_EQ(rig.root.read("/mnt/vod_tolm/song_vexo_diff_app.txt").substr(0, 8), "30000001");
    EXPECT_EQ(g_CloudCount, cloud_before + 1);
    // Stops here if the cloud side is empty, because the next line reads its first entry. Cloud
    // entries follow the local ones, so that entry has the index g_local_song_cnt.
    ASSERT_GT(g_CloudCount, 0u);
    EXPECT_EQ(CloudCatalogue::number(g_local_song_cnt), "30000001");
}

// The only local song is also on the chart, so there is nothing to delete. The call itself spends
// the minute, and it is made without a main loop: no request to the main thread may be left
// pending.
TEST(CloudAutoDelete, ARunThatFindsNothingRestsAMinute) {
    ThreadRig rig;
    CloudCatalogue::load({make_song("30000202", "TOP", '1', '2')}, {});
    SONGDATA top = make_song("30000202", "TOP", '1', '2');
    rig.root.write("/mnt/vod_tolm/top_8.txt", std::string((const char*)&top, sizeof top));
    const uint64_t start = plat_clock_ms();
    Auto_Del_Song_Proc();
    EXPECT_GE(plat_clock_ms() - start, 60000u);
    EXPECT_FALSE(thread_comm_pending());
}

TEST(CloudAutoDeleteTip, PlaceFollowsThePage) {
    using Init = void (*)(int);
    using Proc = void (*)(void);
    // Centred pages follow from this width: (1280 - 192) / 2 = 544.
    const int w = 192;
    const struct {
        const char* name;
        Init page;
        Init under;
        // Tells apart two states with the same page and the same page under it: the service panel
        // over the main page puts the tip at x = 100, while the QR code handler moves it to 544
        // and asks for a restore first.
        Proc mouse;
        int x, y;
        bool over_parent, restore_first;
    } cases[] = {
        {"main page", vga_3th_init_main, nullptr, nullptr, (1280 - w) / 2, 67, false, false},
        {"chart page", VGA_3th_Init_Top, nullptr, nullptr, 80, 130, false, false},
        {"other page", VGA_3th_Init_NewSong, nullptr, nullptr, 80, 172, false, false},
        {"featured-category list", vga_3th_tese_cmd, nullptr, nullptr, 80, 165, false, true},
        {"download queue over the main page", VGA_3th_Cloud_Iint_order, vga_3th_init_main, nullptr, (1280 - w) / 2, 67,
         true, true},
        {"download queue over the chart", VGA_3th_Cloud_Iint_order, VGA_3th_Init_Top, nullptr, 80, 130, true, false},
        {"download queue over another page", VGA_3th_Cloud_Iint_order, VGA_3th_Init_NewSong, nullptr, 80, 172, false,
         false},
        {"service panel over the main page", VGA_3th_FUWU_init, vga_3th_init_main, nullptr, 100, 67, true, false},
        {"service panel over the chart", VGA_3th_FUWU_init, VGA_3th_Init_Top, nullptr, 80, 130, false, true},
        {"QR code over the main page", VGA_3th_FUWU_init, vga_3th_init_main, VGA_3th_FUWU_QRCode, (1280 - w) / 2, 67,
         true, true},
    };
    for (const auto& c : cases) {
        VEXO_CUR_INIT_PROC = c.page;
        VEXO_CUR_INIT_PROC_bak = c.under;
        VEXO_CUR_PROC_MOUSE = c.mouse;
        const AutoDelTipPlace p = auto_del_tip_place(w);
        EXPECT_EQ(p.x, c.x) << c.name;
        EXPECT_EQ(p.y, c.y) << c.name;
        EXPECT_EQ(p.over_parent, c.over_parent) << c.name;
        EXPECT_EQ(p.restore_first, c.restore_first) << c.name;
    }
    // These pointers are globals that outlive the test, so they are cleared for whatever runs next
    // in this process.
    VEXO_CUR_INIT_PROC = nullptr;
    VEXO_CUR_INIT_PROC_bak = nullptr;
    VEXO_CUR_PROC_MOUSE = nullptr;
}
