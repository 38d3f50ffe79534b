// Recording from a disc: the entry's drive, disc and space checks against the drive stand-in,
// with the texts it shows read back from the log and the waits it makes on the manual clock.
#include <algorithm>
#include <filesystem>

#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "library/record/batch_tv_rig.h"
#include "library/record/record_list.h"
#include "platform/display/nexus_graphics2d.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "support/disc_images.h"
#include "tools/disc_fuzz.h"

namespace {
constexpr uint32_t RED = 0xFFFF0000;

// Sleep lengths noted by hook, cut to whole milliseconds. The entry test clears the list before
// each call, so a wait found there belongs to the row at hand.
std::vector<unsigned> g_waits_ms;

// The tests call MTShow_Record_Disc_Main directly and judge it by what it leaves behind: its
// return value, the copy globals, the stderr text, the recorded fills, the drive log and the
// sleeps. SetUp gives them a drive node and three discs to insert: plain data, a video CD and a
// DVD. The globals outlive a test, so SetUp and TearDown both put them back.
class DiscRecordEntry : public BatchTvRig {
protected:
    DiscImages images;
    std::string vcd_image, dvd_folder;

    // Noted first, then handed to answer_hook, so that the rig's own handling of a wait still runs
    // with this hook installed.
    static void hook(uint64_t us) {
        g_waits_ms.push_back((unsigned)(us / 1000));
        answer_hook(us);
    }
    void SetUp() override {
        BatchTvRig::SetUp();
        plat_clock_set_sleep_hook(hook);
        plat_mknod("/dev/sr0", 'b', 11, 0);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        g_N_Cdrom = 0;
        copy_disc_flag = 0;
        usb_copy_flag = 0;
        COPY_DISC_STATUS = 0;
        copy_disc_now_hd_size = 0;
        g_song_play_status = 4;
        images.put("data", "SONGS/LIST.TXT", "list");
        vcd_image = images.video_cd({4513 * 2324, 4513 * 2324}, {4513, 4513}, "v");
        // A DVD of one title set: one cell of 1 100 sectors in one VOB file.
        dvd_folder = "dvd";
        images.put(dvd_folder, "VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG");
        DvdChainSpec chain;
        chain.cells.push_back({0, 1100, 60});
        images.put(dvd_folder, "VIDEO_TS/VTS_01_0.IFO", dvd_ifo_bytes({chain}));
        // Built from sectors 0 to 1099 so that the file covers the whole span of the cell above; a
        // shorter one would end inside the cell.
        std::string vob;
        for (uint32_t s = 0; s < 1100; s++) vob += dvd_vob_sector(s);
        images.put(dvd_folder, "VIDEO_TS/VTS_01_1.VOB", vob);
    }
    void TearDown() override {
        CDROM_Stop();
        close_disc();
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        g_Preview_Flag = 0;
        g_song_play_status = 0;
        BatchTvRig::TearDown();
    }
    // An empty name means a drive without a disc. A failing ASSERT leaves only this helper, so the
    // calling test goes on.
    static void insert(const std::string& disc, bool tray_open = false) {
        PlatCdromState s;
        s.disc = disc;
        s.tray_open = tray_open;
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
    static bool waited(unsigned ms) { return std::find(g_waits_ms.begin(), g_waits_ms.end(), ms) != g_waits_ms.end(); }
    // Needs recording switched on before the drawing; position, size and colour must all match one
    // fill on the TV surface.
    static bool filled(int x, int y, int w, int h, uint32_t colour) {
        for (const PlatG2dRecord& r : plat_graphics2d_records())
            if (r.kind == PlatG2dRecord::fill && r.output == g_surface_TV && r.output_rect.x == x &&
                r.output_rect.y == y && r.output_rect.width == w && r.output_rect.height == h && r.color == colour)
                return true;
        return false;
    }
};

// The reading line " Read Disc..." shows only once a disc is there to read: with none, or while
// the tray closes, the drive's own notices stand alone where it would be.
TEST_F(DiscRecordEntry, TheEntryChecksTheDriveTheDiscAndTheSpace) {
    const std::string reading = "(180,216) Read Disc...";
    // The rows pin the space limits from both sides: a DVD is refused at 300 MB and taken at 301,
    // a VCD is refused at 100 MB and taken at 2 000.
    const struct {
        const char* name;
        std::string disc;  // "-": no drive node; "tray": the tray open, no disc
        int drives;
        long long net1_mb;  // -1: drive 1 cannot be measured
        int result;
        bool ejected;
        std::vector<std::string> texts;      // "(x,y) text" lines said
        // Each listed wait must occur, but others may too, so an empty list asks nothing.
        std::vector<unsigned> waits;
    } cases[] = {
        {"drive unreachable", "-", 2, 2000, 0, false, {}, {}},
        {"no disc", "", 2, 2000, 0, true, {}, {1000}},
        {"tray open, no disc", "tray", 2, 2000, 0, true, {}, {3000, 1000}},
        {"data disc", images.path("data"), 2, 2000, 0, true,
         {"(162,184) Nonstandard VCD/DVD", "(162,224) Wrong Disc!!"}, {1000}},
        {"drive 1 unmeasurable, one drive", vcd_image, 1, -1, 0, false, {"(180,216) Read HDD space ...", "(180,256) Read HDD space fail"}, {500, 1000}},
        {"VCD, 90 MB free", vcd_image, 2, 90, 0, false, {"(180,256)   HDD space too less"}, {500, 1000}},
        {"VCD, 100 MB free", vcd_image, 2, 100, 0, false, {"(180,256)   HDD space too less"}, {1000}},
        {"DVD, 300 MB free", images.path(dvd_folder), 2, 300, 0, false, {"(180,256)   HDD space too less"}, {1000}},
        {"VCD, 2 000 MB free", vcd_image, 2, 2000, 1, false, {"(180,216) Read HDD space ..."}, {500, 1000}},
        {"DVD, 301 MB free", images.path(dvd_folder), 2, 301, 1, false, {}, {500, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An accepted disc leaves copy_disc_flag and the play status at 1, so without this reset
        // the last row, the DVD with 301 MB, would start from the state of the VCD row before it.
        CDROM_Stop();
        copy_disc_flag = 0;
        COPY_DISC_STATUS = 0;
        g_song_play_status = 4;
        if (c.disc == "-") {
            std::filesystem::remove(root().host("/dev/sr0"));
        } else {
            if (!root().exists("/dev/sr0")) plat_mknod("/dev/sr0", 'b', 11, 0);
            insert(c.disc == "tray" ? "" : c.disc, c.disc == "tray");
        }
        drives(c.drives);
        if (c.net1_mb >= 0) plat_mount_set_space("/mnt/net1", (unsigned long long)c.net1_mb * MB, 10000 * MB);
        // With its folder renamed away drive 1 cannot be measured. It is moved back right after
        // the call, before the next row needs it.
        if (c.net1_mb < 0) std::filesystem::rename(root().host("/mnt/net1"), root().host("/mnt/net1-away"));
        plat_graphics2d_record(true);
        g_waits_ms.clear();
        const size_t ops_before = plat_cdrom_log().size();
        CaptureFd err(2);
        const int result = MTShow_Record_Disc_Main(1);
        const std::string log = err.finish();
        if (c.net1_mb < 0) std::filesystem::rename(root().host("/mnt/net1-away"), root().host("/mnt/net1"));
        EXPECT_EQ(result, c.result);
        for (const std::string& t : c.texts) EXPECT_NE(log.find(t), std::string::npos) << t << "\n" << log;
        const bool read = c.disc != "-" && c.disc != "" && c.disc != "tray";
        EXPECT_EQ(log.find(reading) != std::string::npos, read) << log;
        for (unsigned ms : c.waits) EXPECT_TRUE(waited(ms)) << ms;
        const std::vector<std::string> all = plat_cdrom_log();
        // The drive log may still hold operations of earlier rows, so only what follows ops_before
        // is looked at. The min keeps the start inside the vector should the log have become
        // shorter.
        const std::vector<std::string> ops(all.begin() + (long)std::min(ops_before, all.size()), all.end());
        const bool ejected = std::find(ops.begin(), ops.end(), "eject") != ops.end();
        EXPECT_EQ(ejected, c.ejected) << "the disc is handed back only on a drive failure";
        EXPECT_TRUE(filled(80, 75, 560, 340, 0xFF0080C0)) << "the panel";
        if (c.name == std::string("no disc")) {
            // No text is listed for this row, so its two notices are checked by their red boxes,
            // 304 and 368 pixels wide.
            EXPECT_TRUE(filled(162, 184, 16 * 19, 32, RED));
            EXPECT_TRUE(filled(162, 224, 16 * 23, 32, RED));
        }
        if (c.name == std::string("data disc")) {
            EXPECT_TRUE(filled(152, 174, 356, 90, RED));
        }
        if (c.net1_mb < 0) {
            EXPECT_TRUE(filled(170, 246, 292, 50, RED));
        }
        EXPECT_EQ(COPY_DISC_STATUS, c.result == 1 ? 5 : 0);
        EXPECT_EQ(copy_disc_flag, c.result);
        if (c.result == 1) {
            EXPECT_EQ(g_song_play_status.load(), 1) << "the preview starts";
        }
        plat_graphics2d_record(false);
    }
}

// Drive 1 is away and drive 2 too small, so the search must go on to drive 3 and leave its 3 000
// MB as the current size.
TEST_F(DiscRecordEntry, DriveOneUnmeasurableTakesAnotherDriveWithRoom) {
    insert(vcd_image);
    drives(3);
    plat_mount_set_space("/mnt/net3", 3000 * MB, 10000 * MB);
    std::filesystem::rename(root().host("/mnt/net1"), root().host("/mnt/net1-away"));
    const int result = MTShow_Record_Disc_Main(1);
    std::filesystem::rename(root().host("/mnt/net1-away"), root().host("/mnt/net1"));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(now_copy_to_up_hdd, 1);
    EXPECT_EQ(now_get_up_hdd_no, 3) << "drive 2 has 100 MB: too little";
    EXPECT_EQ(copy_disc_now_hd_size, 3000);
}

// Drive 1 really has 50 MB free, too little for a VCD. The first call succeeds only because the 2
// 000 already stored is believed; with 0 stored, the second measures 50 and refuses.
TEST_F(DiscRecordEntry, ModeZeroKeepsAMeasuredSize) {
    insert(vcd_image);
    plat_mount_set_space("/mnt/net1", 50 * MB, 10000 * MB);
    copy_disc_now_hd_size = 2000;
    CaptureFd err(2);
    EXPECT_EQ(MTShow_Record_Disc_Main(0), 1);
    const std::string log = err.finish();
    EXPECT_EQ(copy_disc_now_hd_size, 2000);
    EXPECT_EQ(log.find("Read HDD space ..."), std::string::npos) << "not measured again";
    CDROM_Stop();
    copy_disc_now_hd_size = 0;
    EXPECT_EQ(MTShow_Record_Disc_Main(0), 0) << "a size of 0 is measured";
    EXPECT_EQ(copy_disc_now_hd_size, 50);
}
}  // namespace
