// The disc directory read, the track table, the sector reader and the track copy of video CDs and
// audio CDs, against the drive stand-in with generated images and the test discs of the build.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_preview.h"
#include "library/disc/dvd_navigation.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "playback/next_song.h"
#include "support/bringup.h"
#include "support/disc_images.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "support/typed_keys.h"

namespace {
std::vector<unsigned> table_tracks() {
    std::vector<unsigned> t;
    for (unsigned i = 0; i < CellCount; i++) t.push_back(Cell[i][0]);
    return t;
}

std::string payload(uint32_t lba, size_t from, size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = (char)DiscImages::pattern(lba, from + i);
    return s;
}

// The payload bytes of a BIN's sector, as the drive stores them.
std::string bin_payload(const std::string& bin, uint32_t lba) {
    std::ifstream f(bin, std::ios::binary);
    f.seekg((std::streamoff)lba * 2352 + 24);
    std::string s(VCD_PAYLOAD, '\0');
    f.read(s.data(), (std::streamsize)s.size());
    return s;
}

// INDEX 01 points of a CUE sheet, as LBAs.
std::vector<uint32_t> cue_starts(const std::string& cue) {
    std::ifstream f(cue);
    std::vector<uint32_t> starts;
    std::string line;
    while (std::getline(f, line)) {
        unsigned m, s, fr;
        if (sscanf(line.c_str(), " INDEX 01 %u:%u:%u", &m, &s, &fr) == 3) starts.push_back((m * 60 + s) * 75 + fr);
    }
    return starts;
}

class DiscReader : public ::testing::Test {
protected:
    TestRoot root;
    DiscImages images;
    ManualClock clock;

    void SetUp() override {
        Create_Surface();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        g_video_type = 0;
        g_DVD_Mode = 0;
        g_DVD_RepeatMode = 0;
        SetupPageFlag = 2;
        COPY_DISC_STATUS = 0;
        vexo_uart_drop_keys();
    }
    void TearDown() override {
        CDROM_Stop();
        close_bringup();
    }
    static void insert(const std::string& disc) {
        PlatCdromState s;
        s.disc = disc;
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
    static void fail_sectors(uint32_t first, uint32_t last) {
        PlatCdromState s = plat_cdrom_state();
        s.failing.emplace_back(first, last);
        ASSERT_EQ(plat_cdrom_set_state(s), 0);
    }
    std::string vcd(const std::vector<uint32_t>& file_sizes, const std::vector<uint32_t>& tracks, const std::string& name) {
        return images.video_cd(file_sizes, tracks, name);
    }
    // A CUE sheet of tracks over one BIN of `sectors` audio sectors.
    std::string cue(const std::string& name, const std::vector<std::pair<int, uint32_t>>& tracks, uint32_t sectors) {
        images.audio({sectors}, name);
        std::string text = "FILE \"" + name + ".bin\" BINARY\n";
        for (const auto& [number, start] : tracks) {
            char t[80];
            snprintf(t, sizeof t, "  TRACK %02d AUDIO\n    INDEX 01 %s\n", number, DiscImages::msf(start).c_str());
            text += t;
        }
        std::ofstream(images.path(name + ".cue")) << text;
        return images.path(name + ".cue");
    }
};

// Which tracks get an entry: track 1 only when it holds sound, short tracks dropped, 32 entries.
TEST_F(DiscReader, TrackTableFromTheTableOfContents) {
    std::vector<std::pair<int, uint32_t>> many;
    for (int t = 1; t <= 34; t++) many.emplace_back(t, t <= 32 ? (uint32_t)(t - 1) * 10 : 4910 + (uint32_t)(t - 33) * 10);
    struct Case {
        const char* what;
        std::string disc;
        char video_type;
        int result;
        std::vector<unsigned> tracks;
        uint32_t first, last;  // sectors of the first entry
    } cases[] = {
        {"video CD: data track 1, tracks 2-4", vcd({}, {4600, 4512, 4513}, "v"), 0, 0, {2, 4}, 0, 0},
        {"audio CD: track 1 is a song", images.audio({4513, 4600}, "a"), 6, 0, {1, 2}, 0, 4512},
        {"34 tracks: 33 and 34 left out", cue("many", many, 4930), 6, 0, {32}, 310, 4909},
        {"first track after the last", cue("back", {{3, 0}, {2, 4600}}, 9300), 6, -1, {}, 0, 0},
        {"track 0", cue("zero", {{0, 0}, {1, 4600}}, 9300), 6, -1, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insert(c.disc);
        g_video_type = c.video_type;
        EXPECT_EQ(open_disc(), c.result);
        EXPECT_EQ(table_tracks(), c.tracks);
        if (c.result == 0 && c.video_type == 6) {
            EXPECT_EQ(CellSector[0][0], c.first);
            EXPECT_EQ(CellSector[0][1], c.last);
            EXPECT_EQ(CurrentSector, c.first);
        }
        EXPECT_GE(DiscDevice, 0);
        close_disc();
    }
}

// The source list of a video CD: the size rule, 23 entries examined, and items only for tracks
// of the table (file sizes and track lengths disagree about a track of about a minute).
TEST_F(DiscReader, VideoCdSourceList) {
    std::vector<uint32_t> small(24, 1000);
    struct Case {
        const char* what;
        std::string disc;
        int last;
        std::vector<unsigned> tracks;  // of the items, by disc_item_cell
        std::vector<long long> sizes;
        int examined;
        int unlisted;  // files left out of the list, each said
    } cases[] = {
        {"size rule and track table",
         vcd({10000000, 10000000, 9090909, 9090910}, {4513, 4512, 4513, 4513}, "rules"), 1, {2, 5},
         {11000000, 10000001}, 4, 2},
        {"24 entries", vcd(small, {}, "many"), -1, {}, {}, 23, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insert(c.disc);
        EXPECT_EQ(MTReadCDROM_DIR(), c.last);
        EXPECT_EQ(CD_Flag, 1);
        EXPECT_EQ(copy_icount, c.last);
        EXPECT_EQ(ricount, c.examined);
        EXPECT_EQ(disc_unlisted_tracks, c.unlisted);
        std::vector<unsigned> tracks;
        std::vector<long long> sizes;
        for (int i = 0; i <= copy_icount; i++) {
            const int cell = disc_item_cell(i);
            ASSERT_GE(cell, 0);
            tracks.push_back(Cell[cell][0]);
            sizes.push_back(cdfsize[i]);
        }
        EXPECT_EQ(tracks, c.tracks);
        EXPECT_EQ(sizes, c.sizes);
    }
}

// An audio CD has a track table in the disc playback mode, no source list on the recording page;
// a data disc without "mpegav" or "video_ts" is no video disc.
TEST_F(DiscReader, AudioCdAndDataDisc) {
    images.put("data", "ADD_SONG.TXT", "list");
    struct Case {
        const char* what;
        std::string disc;
        int page;
        int result, flag;
        std::vector<unsigned> tracks;
    } cases[] = {
        {"audio CD, disc mode", images.audio({4600, 4600}, "cd"), 0, 0, 1, {1, 2}},
        {"audio CD, recording page", images.path("cd.cue"), 2, -1, 0, {}},
        {"data disc", images.iso("data", "data.iso"), 2, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        insert(c.disc);
        CellCount = 0;
        SetupPageFlag = c.page;
        ASSERT_EQ(GetCdromDevice_Status(), 2);
        EXPECT_EQ(MTReadCDROM_DIR(), c.result);
        EXPECT_EQ(CD_Flag, c.flag);
        EXPECT_EQ(table_tracks(), c.tracks);
    }
}

// The test disc's 58 s tracks fail the size rule but pass the short-track rule: the items are
// tracks 2 and 4, and item 1 copies track 4.
TEST_F(DiscReader, TestVideoCdItemsCopyTheirOwnTracks) {
    const std::string cue_path = std::string(KVOD_TEST_DISCS) + "/vcd.cue";
    const std::vector<uint32_t> starts = cue_starts(cue_path);
    ASSERT_EQ(starts.size(), 5u);
    insert(cue_path);
    ASSERT_EQ(MTReadCDROM_DIR(), 1);
    EXPECT_EQ(table_tracks(), (std::vector<unsigned>{2, 3, 4, 5}));
    for (unsigned i = 0; i < 4; i++) EXPECT_EQ(CellSector[i][0], starts[i + 1]);
    EXPECT_EQ(Cell[disc_item_cell(1)][0], 4u);
    char path[] = "/mnt/net1/song/t4.dat";
    plat_mkdir("/mnt/net1", 0777);
    plat_mkdir("/mnt/net1/song", 0777);
    ASSERT_EQ(save_disc(1, path), 1);
    const std::string copy = root.read(path);
    const std::string bin = std::string(KVOD_TEST_DISCS) + "/vcd.bin";
    ASSERT_EQ(copy.size(), (size_t)(starts[4] - starts[3]) * VCD_PAYLOAD);
    EXPECT_EQ(copy.substr(0, VCD_PAYLOAD), bin_payload(bin, starts[3]));
    EXPECT_EQ(copy.substr(copy.size() - VCD_PAYLOAD), bin_payload(bin, starts[4] - 1));
}

class SectorReader : public DiscReader {
protected:
    void SetUp() override {
        DiscReader::SetUp();
        insert(vcd({}, {4513, 4513}, "two"));
        ASSERT_EQ(open_disc(), 0);
        ASSERT_EQ(table_tracks(), (std::vector<unsigned>{2, 3}));
    }
};

// Reads of several sizes from a sector: each call goes on at the byte where the last one ended.
TEST_F(SectorReader, BuffersEndingInsideASector) {
    const uint32_t first = CellSector[0][0];
    struct Case {
        std::vector<unsigned> sizes;
    } cases[] = {{{2324}}, {{1000, 2000, 2324}}, {{1, 2323, 4648}}, {{32768, 32768}}};
    for (const Case& c : cases) {
        CurrentCell = 0;
        CurrentSector = first;
        inneroffset = 0;
        std::string got;
        for (unsigned size : c.sizes) {
            std::string buf(size, '\0');
            unsigned n = 0;
            ASSERT_EQ(copy_disc(buf.data(), size, &n), 1);
            ASSERT_EQ(n, size);
            got += buf;
        }
        std::string want;
        for (uint32_t s = first; want.size() < got.size(); s++) want += payload(s, 24, VCD_PAYLOAD);
        want.resize(got.size());
        EXPECT_EQ(got, want) << c.sizes.size();
    }
}

// The end of a track: outside the disc playback mode the rest is delivered with 2; in that mode
// the reader starts the same track again with repeat on, else the next one.
TEST_F(SectorReader, EndOfTheTrack) {
    struct Case {
        const char* what;
        char disc_mode, repeat;
        int result;
        unsigned bytes, cell;
        bool at_start;  // of that cell
    } cases[] = {
        {"copy", 0, 0, 2, 2 * VCD_PAYLOAD, 0, false},
        {"disc mode, repeat", 1, 1, 1, 2 * VCD_PAYLOAD, 0, true},
        {"disc mode", 1, 0, 1, 2 * VCD_PAYLOAD, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_DVD_Mode = c.disc_mode;
        g_DVD_RepeatMode = c.repeat;
        g_DVD_cur_cell = 0;
        CurrentCell = 0;
        CurrentSector = CellSector[0][1] - 1;
        inneroffset = 0;
        std::string buf(3 * VCD_PAYLOAD, '\0');
        unsigned n = 0;
        EXPECT_EQ(copy_disc(buf.data(), (unsigned)buf.size(), &n), c.result);
        EXPECT_EQ(n, c.bytes);
        EXPECT_EQ(buf.substr(0, n), payload(CellSector[0][1] - 1, 24, VCD_PAYLOAD) + payload(CellSector[0][1], 24, VCD_PAYLOAD));
        EXPECT_EQ(CurrentCell, c.cell);
        if (c.at_start) {
            EXPECT_EQ(CurrentSector, CellSector[c.cell][0]);
        }
    }
}

// A read that stopped inside a sector of track 2, then the reader moved to track 3 (the
// recording preview's cursor, a track picked in the disc playback mode): the next read begins
// with the first payload byte of track 3's first sector.
TEST_F(SectorReader, AMoveStartsAtTheFirstWholeSector) {
    cdpos[0] = 0;  // item 0: track 2
    cdpos[1] = 1;  // item 1: track 3
    struct Case {
        const char* what;
        void (*move)();
    } cases[] = {
        {"preview cursor", [] {
             copy_disc_flag = 1;
             CD_Flag = 1;
             OSDSongCursorIndex = 1;
             Change_PreviewSong();
         }},
        {"disc playback track", [] {
             CD_Flag = 1;
             g_DVD_Mode = 1;
             g_DVD_cur_cell = 1;
             dvd_refresh_cell_state();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentCell = 0;
        CurrentSector = CellSector[0][0];
        inneroffset = 0;
        std::string buf(1000, '\0');
        unsigned n = 0;
        ASSERT_EQ(copy_disc(buf.data(), 1000, &n), 1);
        c.move();
        ASSERT_EQ(CurrentCell, 1u);
        buf.assign(VCD_PAYLOAD, '\0');
        EXPECT_EQ(copy_disc(buf.data(), VCD_PAYLOAD, &n), 1);
        EXPECT_EQ(buf, payload(CellSector[1][0], 24, VCD_PAYLOAD));
        copy_disc_flag = 0;
        CD_Flag = 0;
        g_DVD_Mode = 0;
    }
}

// The raw read asks for LBA 0 as 00:02:00; a failed read returns 0 and stays on its sector.
TEST_F(SectorReader, RawReadAddressAndFailure) {
    fail_sectors(0, 0);
    plat_unlink("/var/log/sr0.log");
    CellSector[0][0] = 0;  // the reader reads whatever sector it is put on
    CurrentCell = 0;
    CurrentSector = 0;
    std::string buf(VCD_PAYLOAD, '\0');
    unsigned n = 7;
    EXPECT_EQ(copy_disc(buf.data(), VCD_PAYLOAD, &n), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(CurrentSector, 0u);
    EXPECT_EQ(plat_cdrom_log(), std::vector<std::string>{"readraw fail 0"});
}

// The track copy: whole, cancelled by [Delete], stopped by a read error, without memory or file.
TEST_F(SectorReader, TrackCopy) {
    plat_mkdir("/mnt/net1", 0777);
    cdpos[0] = 0;  // item 0: track 2
    cdpos[1] = 1;  // item 1: track 3
    const uint32_t first = CellSector[1][0], last = CellSector[1][1];
    struct Case {
        const char* what;
        int item;
        uint8_t key;
        bool read_error, no_memory;
        const char* path;
        int result, status;
        size_t bytes;
    } cases[] = {
        {"whole track", 1, 0, false, false, "/mnt/net1/t3.dat", 1, 0, (last - first + 1) * (size_t)VCD_PAYLOAD},
        // A [Delete] typed before the copy began waits in the key box: it cancels nothing.
        {"[Delete] typed before", 1, 0x55, false, false, "/mnt/net1/del.dat", 1, 0, (last - first + 1) * (size_t)VCD_PAYLOAD},
        {"read error", 1, 0, true, false, "/mnt/net1/err.dat", 0, 0, 32 * (size_t)VCD_PAYLOAD},
        {"no memory", 1, 0, false, true, "/mnt/net1/mem.dat", 0, 0, 0},
        {"no file", 1, 0, false, false, "/mnt/none/x.dat", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.read_error) fail_sectors(first + 40, first + 40);
        COPY_DISC_STATUS = 0;
        type_remote_key(c.key);
        plat_memory_set_fail(c.no_memory);
        char path[64];
        snprintf(path, sizeof path, "%s", c.path);
        EXPECT_EQ(save_disc(c.item, path), c.result);
        plat_memory_set_fail(false);
        EXPECT_EQ(COPY_DISC_STATUS, c.status);
        EXPECT_EQ(disc_recording, 0);
        const std::string copy = root.read(c.path);
        EXPECT_EQ(copy.size(), c.bytes);
        if (c.result == 1 && c.bytes > 0) {
            EXPECT_EQ(copy.substr(0, VCD_PAYLOAD), payload(first, 24, VCD_PAYLOAD));
            EXPECT_EQ(copy.substr(copy.size() - VCD_PAYLOAD), payload(last, 24, VCD_PAYLOAD));
        }
    }
}
}  // namespace
