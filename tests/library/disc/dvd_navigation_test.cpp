// The disc playback position: seeks to a DVD cell and to a second of its program chain through
// the title set's maps, and the step at a cell's or track's end, on a small DVD in the machine
// root (VOBUs of 50 sectors, half a second apart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/media/media_trace.h"
#include "platform/media/nexus_playback.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/test_root.h"
#include "tools/dvd_spu_fuzz.h"

namespace {
constexpr uint32_t SECTOR = 2048;

// Set 1: chain of cells 0-1499 (0-14 s) and 1500-2499 (15-24 s, a second VOB from 1500); set 2:
// one cell of 1250 sectors.
const std::vector<DvdChainSpec> SET1 = {{{{0, 1500}, {1500, 1000}}}};
const std::vector<DvdChainSpec> SET2 = {{{{0, 1250}}}};

// The player's playpump for the life of a test, so that Player_Flush shows in the media trace.
struct PumpWatch {
    NEXUS_PlaypumpHandle saved = playpump;
    char saved_type = g_video_type;
    PumpWatch() {
        playpump = NEXUS_Playpump_Open(0, nullptr);
        g_video_type = 0;
        plat_media_trace_record(true);
    }
    ~PumpWatch() {
        plat_media_trace_record(false);
        NEXUS_Playpump_Close(playpump);
        playpump = saved;
        g_video_type = saved_type;
    }
    // Flushes since the last call.
    static long flushes() {
        const std::vector<std::string> t = plat_media_trace();
        plat_media_trace_record(true);
        return std::count(t.begin(), t.end(), "Playpump_Flush pump0");
    }
};

class DvdNavigation : public ::testing::Test {
protected:
    TestRoot root;
    DvdIfoMaps maps;
    std::vector<std::pair<uint32_t, uint32_t>> nav_times;  // sector, 90 kHz: VOBUs with other times

    void SetUp() override {
        maps.time_unit = 2;
        // Entry k: the VOBU at k x 2 s of the chain (cell 1's times run one second ahead).
        maps.time_maps = {{200, 400, 600, 800, 1000, 1200, 1400, 1650, 1850, 2050, 2250}};
        for (uint32_t s = 0; s < 2500; s += DVD_TEST_VOBU) maps.vobus.push_back(s);
        CD_Flag = 2;
        g_DVD_Trick_Mode = g_DVD_RepeatMode = 0;
        subtitle_count = 0;
    }
    void TearDown() override {
        if (file_vob != nullptr) fclose(file_vob);
        file_vob = nullptr;
        CD_Flag = 0;
    }
    void vob(const char* name, uint32_t first, uint32_t sectors) {
        std::string b;
        for (uint32_t s = first; s < first + sectors; s++) {
            std::string sec = dvd_vob_sector(s);
            for (auto [at, pts] : nav_times)
                if (at == s)
                    for (int i = 0; i < 4; i++) sec[57 + i] = (char)(pts >> (24 - 8 * i));
            b += sec;
        }
        root.write(std::string("/mnt/cdrom/video_ts/") + name, b);
    }
    // Writes the disc, lists its VOBs and cells as the title analysis does, and feeds cell 0.
    void disc() {
        root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", dvd_ifo_with_maps(SET1, maps));
        DvdIfoMaps two;
        two.vobus = {0, 50, 100};
        root.write("/mnt/cdrom/video_ts/vts_02_0.ifo", dvd_ifo_with_maps(SET2, two));
        const struct {
            const char* name;
            uint32_t first, sectors;
            int set;
        } vobs[] = {{"vts_01_1.vob", 0, 1500, 0}, {"vts_01_2.vob", 1500, 1000, 0}, {"vts_02_1.vob", 0, 1250, 1}};
        vob_num = 0;
        for (const auto& v : vobs) {
            vob(v.name, v.first, v.sectors);
            VOB& e = strvob[vob_num++];
            e = VOB{};
            snprintf(e.fname, sizeof e.fname, "%s", v.name);
            snprintf(e.path, sizeof e.path, "/mnt/cdrom/video_ts/%s", v.name);
            e.size = v.sectors * SECTOR;
            e.vobflag = v.set;
        }
        // s_add, e_add, cycle, chain, chain length, chain start, set, timebase, seconds
        tmaps_index = 3;
        tmaps[0] = TMAP{0, 1499, 1500, 0, 23, 0, 0, 0, 14};
        tmaps[1] = TMAP{1500, 2499, 1000, 0, 23, 0, 0, -1, 9};
        tmaps[2] = TMAP{0, 1249, 1250, 0, 12, 0, 1, 0, 12};
        g_DVD_cur_cell = 0;
        vob_no = -1;
        dvd_refresh_cell_state();
        DVD_SeekToCell(0);
        ASSERT_NE(file_vob, nullptr);
    }
    static long long fed() { return file_vob != nullptr ? (long long)ftello(file_vob) : -1; }
};

// Seeks to cells: the file that holds the cell's first sector, from its start.
TEST_F(DvdNavigation, SeekToCell) {
    disc();
    struct Case {
        unsigned cell;
        int vob;
        long long offset, length;
    } cases[] = {
        {1, 1, 0, 1000LL * SECTOR},  // first sector of the set's second VOB: that file at 0
        {2, 2, 0, 1250LL * SECTOR},  // sector 0 of set 2: its first VOB
        {0, 0, 0, 1500LL * SECTOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        g_DVD_prev_sec = 5;
        g_DVD_cur_sec = 5;
        pack_parser_reset = 0;
        DVD_SeekToCell(c.cell);
        EXPECT_EQ(vob_no, c.vob);
        EXPECT_EQ(cdrom_song_start_addr, c.offset);
        EXPECT_EQ(cdrom_song_end_addr, c.length);
        EXPECT_EQ(fed(), c.offset);
        EXPECT_EQ(g_DVD_prev_sec, 0u);
        EXPECT_EQ(g_DVD_cur_sec, 0u);
        EXPECT_EQ(pack_parser_reset, 1);
    }
}

// Where the time map puts a seek before the VOBUs are looked at.
TEST_F(DvdNavigation, TimeMapPoint) {
    struct Case {
        const char* name;
        bool time_map;
        uint8_t unit;
        uint16_t entries;  // N; 0: the entries listed
        uint32_t seek;
        DvdMapPoint want;
    } cases[] = {
        {"on the map", true, 2, 0, 5, {400, 4, 1}},
        {"below the map's unit", true, 2, 0, 1, {0, 0, 1}},
        {"no time map", false, 2, 0, 5, {0, 0, 0}},
        {"time unit 0", true, 0, 0, 5, {0, 0, 0}},
        {"past the last entry", true, 2, 3, 20, {600, 20, 0}},
        {"the last entry", true, 2, 0, 22, {2250, 22, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DvdIfoMaps m = maps;
        m.time_map = c.time_map;
        m.time_unit = c.unit;
        if (c.entries != 0) m.entry_counts = {c.entries};
        root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", dvd_ifo_with_maps(SET1, m));
        TMAP cell{};
        const DvdMapPoint p = dvd_time_map_point(cell, c.seek);
        EXPECT_EQ(p.S, c.want.S);
        EXPECT_EQ(p.G, c.want.G);
        EXPECT_EQ(p.D, c.want.D);
    }
}

// Seeks to a second of the chain: the feed starts at the navigation pack of the VOBU of that
// second, in the cell that holds it.
TEST_F(DvdNavigation, SeekToSecond) {
    struct Case {
        const char* name;
        bool time_map;
        uint8_t unit;
        uint32_t from_cell, seek;
        int vob;
        long long offset;
        uint32_t cell;
        long flushes;  // a step to the next cell flushes the player; the player flushes after its own seeks
    } cases[] = {
        {"5 s", true, 2, 0, 5, 0, 500LL * SECTOR, 0, 0},
        {"1 s, below the unit", true, 2, 0, 1, 0, 100LL * SECTOR, 0, 0},
        {"5 s without a time map", false, 2, 0, 5, 0, 500LL * SECTOR, 0, 0},
        {"5 s with time unit 0", true, 0, 0, 5, 0, 500LL * SECTOR, 0, 0},
        {"16 s, in the second cell", true, 2, 0, 16, 1, 200LL * SECTOR, 1, 0},
        {"3 s from the second cell", true, 2, 1, 3, 0, 300LL * SECTOR, 0, 0},
        {"23 s, the chain's length: next cell", true, 2, 0, 23, 1, 0, 1, 1},
        {"12 s in the last cell: cell 0", true, 2, 2, 12, 0, 0, 0, 1},
    };
    PumpWatch pump;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        maps.time_map = c.time_map;
        maps.time_unit = c.unit;
        disc();
        g_DVD_cur_cell = c.from_cell;
        dvd_refresh_cell_state();
        DVD_SeekToCell(c.from_cell);
        g_DVD_prev_sec = 7;
        g_DVD_Trick_Mode = 2;
        pack_parser_reset = 0;
        PumpWatch::flushes();
        DVD_SeekToSecond(c.seek);
        EXPECT_EQ(PumpWatch::flushes(), c.flushes);
        EXPECT_EQ(vob_no, c.vob);
        EXPECT_EQ(fed(), c.offset);
        EXPECT_EQ(g_DVD_cur_cell, c.cell);
        EXPECT_EQ(g_DVD_TotalSec, tmaps[c.cell].pgc_total_sec);
        EXPECT_EQ(g_DVD_cur_Timebase, tmaps[c.cell].timebase);
        EXPECT_EQ(g_DVD_prev_sec, 0u);
        EXPECT_EQ(pack_parser_reset, 1);
        g_DVD_Trick_Mode = 0;
    }
}

// VOBU times that step around the target for ever: the passes end, at the VOBU with the largest
// second not above it.
TEST_F(DvdNavigation, SeekThatAlternatesEnds) {
    maps.time_map = false;
    nav_times = {{900, 8 * 90000}, {950, 9 * 90000}, {1000, 11 * 90000}};
    disc();
    DVD_SeekToSecond(10);
    EXPECT_EQ(vob_no, 0);
    EXPECT_EQ(fed(), 950LL * SECTOR);
    EXPECT_EQ(g_DVD_cur_cell, 0u);
}

// No navigation pack where the map points: the seek ends there and the position state stays.
TEST_F(DvdNavigation, SeekOntoNoNavigationPack) {
    maps.vobus[10] = 510;
    maps.time_map = false;
    disc();
    g_DVD_prev_sec = 4;
    pack_parser_reset = 0;
    maps.vobus = {510};
    root.write("/mnt/cdrom/video_ts/vts_01_0.ifo", dvd_ifo_with_maps(SET1, maps));
    DVD_SeekToSecond(5);
    EXPECT_EQ(fed(), 510LL * SECTOR + 64);
    EXPECT_EQ(g_DVD_prev_sec, 4u);
    EXPECT_EQ(pack_parser_reset, 0);
}

// The step at a cell's or track's end.
TEST_F(DvdNavigation, CellChanged) {
    disc();
    struct Case {
        const char* name;
        int cd_flag;
        char repeat, trick;
        uint32_t from, to;
        bool seeks;  // the feed restarts at the cell's first sector, the player flushed once
        uint32_t total, end;
    } cases[] = {
        {"DVD, all cells", 2, 0, 0, 0, 1, false, 23, 23},
        {"DVD, all cells, last cell", 2, 0, 0, 2, 0, false, 23, 14},
        {"DVD, single repeat", 2, 1, 0, 1, 1, true, 23, 23},
        {"DVD, trick play", 2, 0, 2, 1, 1, false, 0, 0},
        {"VCD track 1000-8499", 1, 0, 0, 0, 1, false, 101, 101},
        {"VCD, last track", 1, 0, 0, 1, 0, false, 2, 2},
        {"VCD, single repeat", 1, 1, 0, 0, 0, false, 0, 0},
    };
    PumpWatch pump;
    CellCount = 2;
    CellSector[0][0] = 0;
    CellSector[0][1] = 74;
    CellSector[1][0] = 1000;
    CellSector[1][1] = 8499;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CD_Flag = c.cd_flag;
        g_DVD_RepeatMode = c.repeat;
        g_DVD_Trick_Mode = c.trick;
        g_DVD_cur_cell = c.from;
        g_DVD_TotalSec = g_DVD_cell_end_time = 0;
        g_DVD_prev_sec = 3;
        CurrentSector = 4444;
        if (file_vob != nullptr) fseeko(file_vob, 4096, SEEK_SET);
        PumpWatch::flushes();
        DVD_CellChanged();
        EXPECT_EQ(PumpWatch::flushes(), c.seeks ? 1 : 0);
        EXPECT_EQ(g_DVD_cur_cell, c.to);
        EXPECT_EQ(g_DVD_TotalSec, c.total);
        EXPECT_EQ(g_DVD_cell_end_time, c.end);
        EXPECT_EQ(g_DVD_prev_sec, c.trick != 0 || (c.cd_flag == 1 && c.repeat == 1) ? 3u : 0u);
        EXPECT_EQ(CurrentSector, 4444u) << "the raw reader keeps its place";
        if (c.cd_flag == 2) { EXPECT_EQ(fed(), c.seeks ? 0 : 4096); }
        if (c.cd_flag == 1 && c.trick == 0 && c.repeat == 0) { EXPECT_EQ(CurrentCell, c.to); }
    }
}
}  // namespace
