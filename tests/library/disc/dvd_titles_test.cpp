// A DVD's title sets: the listing, the cells taken from the IFOs, the presentation times of VOBUs
// and the copy of a cell into a song file, on small DVD folders mounted through the drive stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/boot/platform_init.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "library/record/copy_entry.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "platform/peers/peer_common.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "support/bringup.h"
#include "support/disc_images.h"
#include "support/manual_clock.h"
#include "support/test_root.h"
#include "tools/disc_fuzz.h"
#include "tv_ui/tv_menu.h"
#include "support/typed_keys.h"

namespace {
constexpr size_t SECTOR = 2048;
using CellSpec = DvdCellSpec;
using ChainSpec = DvdChainSpec;

void be32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
}
void be16(std::string& b, size_t at, uint16_t v) {
    b[at] = (char)(v >> 8);
    b[at + 1] = (char)v;
}
std::string ifo_bytes(const std::vector<ChainSpec>& chains) { return dvd_ifo_bytes(chains); }
std::string vob_sector(uint32_t s) { return dvd_vob_sector(s); }

class DvdTitles : public ::testing::Test {
protected:
    TestRoot root;
    DiscImages images;
    ManualClock clock;
    std::string disc = "dvd";

    void SetUp() override {
        Create_Surface();
        plat_mknod("/dev/sr0", 'b', 11, 0);
        plat_mkdir(CDROM_MOUNT_POINT, 0777);
        snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
        g_video_type = 0;
        SetupPageFlag = 2;
        COPY_DISC_STATUS = 0;
        now_copy_to_up_hdd = 0;
        vexo_uart_drop_keys();
        images.put(disc, "VIDEO_TS/VIDEO_TS.IFO", "DVDVIDEO-VMG");
        images.put(disc, "VIDEO_TS/VIDEO_TS.VOB", "menu");
    }
    void TearDown() override {
        for (FILE*& f : fvob) {
            if (f) fclose(f);
            f = nullptr;
        }
        CDROM_Stop();
        close_bringup();
    }
    void title_set(int n, const std::vector<ChainSpec>& chains, const std::vector<uint32_t>& vobs) {
        char name[64];
        snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_0.IFO", n);
        images.put(disc, name, ifo_bytes(chains));
        uint32_t s = 0;
        for (size_t k = 0; k < vobs.size(); k++) {
            std::string bytes;
            for (uint32_t i = 0; i < vobs[k]; i++) bytes += vob_sector(s++);
            snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_%d.VOB", n, (int)k + 1);
            images.put(disc, name, bytes);
        }
    }
    // Mounts the folder and reads it as the directory read does: the index of the last item.
    int read_disc() {
        PlatCdromState st;
        st.disc = images.path(disc);
        EXPECT_EQ(plat_cdrom_set_state(st), 0);
        return MTReadCDROM_DIR();
    }
    // Puts a disc image the build made in the drive and reads it as read_disc does.
    static int read_build_disc(const char* image) {
        PlatCdromState st;
        st.disc = std::string(KVOD_TEST_DISCS) + "/" + image;
        EXPECT_EQ(plat_cdrom_set_state(st), 0);
        return MTReadCDROM_DIR();
    }
    static std::vector<std::vector<uint32_t>> cells() {
        std::vector<std::vector<uint32_t>> t;
        for (int i = 0; i < tmaps_index; i++)
            t.push_back({(uint32_t)tmaps[i].ifoflag, tmaps[i].pgc_no, tmaps[i].s_add, tmaps[i].e_add, tmaps[i].cycle,
                         (uint32_t)tmaps[i].cell_sec, tmaps[i].pgc_start_sec, tmaps[i].pgc_total_sec, (uint32_t)tmaps[i].timebase});
        return t;
    }
};

// Two title sets: set 1's cells first, chain start seconds from 0 again in set 2; cells that are
// short, timeless, in a timeless chain or seen before in the IFO are not taken.
TEST_F(DvdTitles, CellsOfTheTitleSets) {
    title_set(1,
              {{{{0, 1100}, {1100, 500}, {1600, 1200}}},
               {{{2800, 1050, -1, 2, 1}, {0, 1100, -1, 1, 1}}},
               {{{0, 2000, -1, 4, 1}}, 0},
               {{{0, 1100, 0, 3, 1}}, 5}},
              {1500, 2350});
    title_set(2, {{{{0, 1250}}}}, {1250});
    ASSERT_EQ(read_disc(), 3);
    EXPECT_EQ(CD_Flag, 2);
    EXPECT_EQ(ifo_num, 2);
    EXPECT_EQ(vob_num, 3);
    // set, chain, s_add, e_add, cycle, seconds, chain start, chain length, timebase
    const std::vector<std::vector<uint32_t>> want = {
        {0, 0, 0, 1099, 1100, 10, 0, 21, 0},
        {0, 0, 1600, 2799, 1200, 11, 0, 21, (uint32_t)(10 - 16)},
        {0, 1, 2800, 3849, 1050, 10, 21, 10, (uint32_t)-28},
        {1, 0, 0, 1249, 1250, 12, 0, 12, 0},
    };
    EXPECT_EQ(cells(), want);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(cdpos[i], i);
        EXPECT_EQ(cdfsize[i], (long long)(tmaps[i].cycle / 512) << 20);
    }
}

TEST_F(DvdTitles, SourceListSizeAndVobuTimes) {
    title_set(1, {{{{0, 5000}}}}, {5000});
    ASSERT_EQ(read_disc(), 0);
    EXPECT_EQ(cdfsize[0], 9LL << 20);  // 5000 / 512 whole MiB
    struct Case {
        const char* what;
        int byte;  // patched
        uint8_t value;
        uint32_t ptm;
        int seconds;
    } cases[] = {
        {"900 000", -1, 0, 900000, 10},
        {"89 999", -1, 0, 89999, 0},
        {"PCI sub-stream 1", 44, 1, 900000, 0},
        {"no pack start", 3, 0xB9, 900000, 0},
    };
    const std::string host = root.host("/mnt/cdrom/video_ts/vts_01_1.vob");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string first = vob_sector(0);
        be32(first, 57, c.ptm);
        if (c.byte >= 0) first[c.byte] = (char)c.value;
        FILE* f = fopen(host.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        fwrite(first.data(), 1, first.size(), f);
        fclose(f);
        EXPECT_EQ(Get_VOBU_PTM(0, 0), c.seconds);
    }
    EXPECT_EQ(Get_VOBU_PTM(0, 5000), 0);  // past the title set
    EXPECT_EQ(Get_VOBU_PTM(0, 4950), 49);
    EXPECT_EQ(Get_VOBU_PTM(1, 0), 0);  // no such title set
}

// The bounds of the listing and the analysis.
TEST_F(DvdTitles, ListingAndAnalysisBounds) {
    struct Case {
        const char* what;
        std::vector<std::string> files;  // under VIDEO_TS, small
        int ifos, vobs;
    } cases[] = {
        {"title VOB before any IFO", {"AAA_01_1.VOB", "VTS_01_0.IFO", "VTS_01_1.VOB"}, 1, 1},
        {"name of 20 bytes", {"VTS_01_0.IFO", "VTS_01_1234567890.VOB", "VTS_02_0123456789012.IFO", "VTS_02_1.VOB"}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        disc = std::string("list") + std::to_string(&c - cases);
        for (const std::string& f : c.files) images.put(disc, "VIDEO_TS/" + f, "x");
        PlatCdromState st;
        st.disc = images.path(disc);
        ASSERT_EQ(plat_cdrom_set_state(st), 0);
        CDROM_Stop();
        ASSERT_EQ(mount_cdrom(), 0);
        MTRecordDVD_Find_Dirfile();
        EXPECT_EQ(ifo_num, c.ifos);
        EXPECT_EQ(vob_num, c.vobs);
        for (int i = 0; i < vob_num; i++) EXPECT_EQ(strvob[i].vobflag, 0);
    }
    // More than 30 title sets: the 31st and its VOB are left out.
    disc = "many";
    for (int n = 1; n <= 31; n++) {
        char name[32];
        snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_0.IFO", n);
        images.put(disc, name, "x");
        snprintf(name, sizeof name, "VIDEO_TS/VTS_%02d_1.VOB", n);
        images.put(disc, name, "x");
    }
    PlatCdromState st;
    st.disc = images.path(disc);
    ASSERT_EQ(plat_cdrom_set_state(st), 0);
    CDROM_Stop();
    ASSERT_EQ(mount_cdrom(), 0);
    MTRecordDVD_Find_Dirfile();
    EXPECT_EQ(ifo_num, 30);
    EXPECT_EQ(vob_num, 30);
    EXPECT_EQ(strvob[29].vobflag, 29);
}

// IFOs that give more than the tables hold, or point outside themselves.
TEST_F(DvdTitles, IfoBounds) {
    title_set(1, {{{{0, 1100}}}}, {1150});
    ASSERT_EQ(read_disc(), 0);
    auto chain_of = [](int cells, uint8_t vob) {
        ChainSpec ch;
        for (int i = 0; i < cells; i++) ch.cells.push_back({0, 1100, -1, vob, (uint8_t)(i + 1)});
        return ch;
    };
    std::string cut = ifo_bytes({chain_of(1, 1), chain_of(3, 2)});
    cut.resize(cut.size() - 4);  // the last cell's position entry lies past the end: the first
                                 // chain's cell stays, the second chain adds none
    std::string far = ifo_bytes({chain_of(1, 1)});
    be16(far, SECTOR + 16 + 0xE8, 0x7000);  // C_PBIT beyond the file
    std::string low = ifo_bytes({chain_of(1, 1)});
    be16(low, SECTOR + 16 + 0xE8, 100);  // C_PBIT inside the chain's head
    std::string srp = ifo_bytes({chain_of(1, 1)});
    be32(srp, SECTOR + 12, 0x100000);  // the chain itself beyond the file
    std::vector<ChainSpec> hundred;
    for (int k = 0; k < 100; k++) hundred.push_back(chain_of(1, (uint8_t)(k + 1)));
    std::string broken = ifo_bytes(hundred);
    be16(broken, SECTOR, 299);
    struct Case {
        const char* what;
        std::string ifo;
        int cells;
    } cases[] = {
        {"chain of 120 cells", ifo_bytes({chain_of(120, 1)}), 99},
        {"100 chains", ifo_bytes(hundred), 99},
        {"299 chains", broken, 0},
        {"position entry past the end", cut, 1},
        {"cell table past the end", far, 0},
        {"cell table inside the head", low, 0},
        {"chain past the end", srp, 0},
        {"shorter than its first sector", std::string(100, '\0'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        root.write("/tmp/t.ifo", c.ifo);
        tmaps_index = 0;
        char path[] = "/tmp/t.ifo";
        MTRecordDVD_Analysis_Ifo(path, 0);
        EXPECT_EQ(tmaps_index, c.cells);
    }
}

// 299 cells end the analysis: the rest of the chain and later title sets add nothing.
TEST_F(DvdTitles, AnalysisStopsAt299Cells) {
    std::vector<ChainSpec> chains(4);
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 99; i++) chains[k].cells.push_back({0, 1100, -1, (uint8_t)(k + 1), (uint8_t)(i + 1)});
    title_set(1, chains, {1150});
    title_set(2, {{{{0, 1100}}}}, {1150});
    ASSERT_EQ(read_disc(), 298);
    EXPECT_EQ(tmaps_index, 299);
    EXPECT_EQ(tmaps[298].ifoflag, 0);
    EXPECT_EQ(tmaps[298].pgc_no, 3u);
    EXPECT_EQ(cdpos[298], 298);
}

class CellCopy : public DvdTitles {
protected:
    void SetUp() override {
        DvdTitles::SetUp();
        // Cells: across the two files, at the second file's first sector, to the set's end.
        title_set(1, {{{{1000, 1100}, {1500, 1100}, {2800, 1050}}}}, {1500, 2350});
        ASSERT_EQ(read_disc(), 2);
        MTRecordDVD_Start_Read();
        for (int i = 0; i < 3; i++) {
            memcpy(COPYDATA[i].SongNo, i == 0 ? "00500001" : i == 1 ? "00500002" : "00500003", 8);
            COPYDATA[i].LF[0] = 'A';
        }
        copy_icount = 2;
    }
    std::string sectors(uint32_t first, uint32_t count) {
        std::string b;
        for (uint32_t s = first; s < first + count; s++) b += vob_sector(s);
        return b;
    }
};

TEST_F(CellCopy, CopiesCellsWhole) {
    struct Case {
        int cell, row;
        const char* file;
        uint32_t first, count;
    } cases[] = {
        {0, 0, "/mnt/net1/song/00/50/00/00500001.vob", 1000, 1100},
        {1, 1, "/mnt/net1/song/00/50/00/00500002.vob", 1500, 1100},
        {2, 2, "/mnt/net1/song/00/50/00/00500003.vob", 2800, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        root.write(std::string(c.file, strlen(c.file) - 4) + ".dat", "old");
        EXPECT_EQ(MTRecordDVD_Pick_Out(c.cell, c.row), 1);
        const std::string copy = root.read(c.file);
        EXPECT_EQ(copy.size(), (size_t)c.count * SECTOR);
        EXPECT_TRUE(copy == sectors(c.first, c.count));
        EXPECT_FALSE(root.exists(std::string(c.file, strlen(c.file) - 4) + ".dat"));
        EXPECT_EQ(COPYDATA[c.row].LF[0], 'A');
    }
}

TEST_F(CellCopy, DeleteKeyAndFailures) {
    struct Case {
        const char* what;
        uint8_t key;
        bool block_file, closed;
        int result, status;
        std::vector<char> marks;
    } cases[] = {
        // A [Delete] typed before the copy began waits in the key box: it cancels nothing.
        {"[Delete] typed before", 0x55, false, false, 1, 0, {'A', 'A', 'A'}},
        {"song file cannot be made", 0, true, false, 0, 0, {'A', 'A', 'A'}},
        {"VOB files not opened", 0, false, true, 0, 0, {'A', 'A', 'A'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; i++) COPYDATA[i].LF[0] = 'A';
        COPY_DISC_STATUS = 0;
        type_remote_key(c.key);
        if (c.block_file) root.write("/mnt/net1/song/00/50/00/00500002.vob/x", "");
        if (c.closed) {
            for (FILE*& f : fvob) {
                if (f) fclose(f);
                f = nullptr;
            }
        }
        EXPECT_EQ(MTRecordDVD_Pick_Out(1, 1), c.result);
        EXPECT_EQ(COPY_DISC_STATUS, c.status);
        EXPECT_EQ((std::vector<char>{COPYDATA[0].LF[0], COPYDATA[1].LF[0], COPYDATA[2].LF[0]}), c.marks);
        struct stat st;
        if (!c.block_file) {
            // Copied whole, or nothing left of a failed copy.
            EXPECT_EQ(plat_stat("/mnt/net1/song/00/50/00/00500002.vob", &st) == 0, c.result == 1);
        }
        plat_remove("/mnt/net1/song/00/50/00/00500002.vob/x");
        plat_remove("/mnt/net1/song/00/50/00/00500002.vob");
    }
}

// The title set's files end before the cell does, as the drive leaves them when the disc is
// taken out during the copy (emptied) or when they are shorter than the cell says: the copy is
// cut short, and nothing of it is kept, neither the song nor its temporary.
TEST_F(CellCopy, ACellCutShortIsNotKept) {
    // Cell 0 crosses into the second file, cell 1 begins it (1 100 of its 2 350 sectors) and
    // cell 2 ends it.
    const struct {
        const char* what;
        uintmax_t second_file_sectors;
        std::vector<bool> cut;
    } cases[] = {{"the second file 100 sectors short", 2250, {false, false, true}},
                 {"the disc taken out", 0, {true, true, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::resize_file(root.host(std::string("/mnt/cdrom/video_ts/") + strvob[1].fname),
                                     c.second_file_sectors * SECTOR);
        for (int cell = 0; cell < 3; cell++) {
            SCOPED_TRACE(cell);
            const std::string song = "/mnt/net1/song/00/50/00/0050000" + std::to_string(cell + 1) + ".vob";
            EXPECT_EQ(MTRecordDVD_Pick_Out(cell, cell), c.cut[cell] ? 0 : 1);
            if (c.cut[cell]) {
                EXPECT_EQ(disc_copy_failure, DISC_COPY_READ);
            }
            EXPECT_EQ(root.exists(song), !c.cut[cell]);
            EXPECT_EQ(copy_temporaries(root), std::vector<std::string>{});
            plat_remove(song.c_str());
        }
    }
}

// A [Delete] typed while the cell is copied cancels the copy: the copy's temporary goes, no song
// is filed and the entry and those after it lose their marks. The cell's file is a pipe here,
// so that the key comes while the copy is at a known sector.
TEST_F(CellCopy, ADeleteTypedDuringTheCopyCancelsItAndKeepsNothing) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fclose(fvob[1]);  // cell 1 begins the second file
    fvob[1] = fdopen(fds[0], "rb");
    ASSERT_NE(fvob[1], nullptr);
    FILE* feed = fdopen(fds[1], "wb");
    ASSERT_NE(feed, nullptr);
    setvbuf(feed, nullptr, _IONBF, 0);
    int result = -1;
    std::thread copy([&] { result = MTRecordDVD_Pick_Out(1, 1); });
    // Ten sectors taken from the pipe: the copy has begun (keys typed before it are dropped).
    const std::string first = sectors(1500, 10);
    ASSERT_EQ(fwrite(first.data(), 1, first.size(), feed), first.size());
    int left = 1;
    ASSERT_TRUE(peer_wait_until([&] { return ioctl(fds[0], FIONREAD, &left) == 0 && left == 0; }, 10000));
    type_remote_key(0x55);
    const std::string more = sectors(1510, 10);
    fwrite(more.data(), 1, more.size(), feed);
    fclose(feed);
    copy.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(COPY_DISC_STATUS, 4);
    EXPECT_FALSE(root.exists("/mnt/net1/song/00/50/00/00500002.vob"));
    EXPECT_EQ(copy_temporaries(root), std::vector<std::string>{});
    EXPECT_EQ((std::vector<char>{COPYDATA[0].LF[0], COPYDATA[1].LF[0], COPYDATA[2].LF[0]}), (std::vector<char>{'A', 0, 0}));
}

TEST_F(CellCopy, LocatingSectors) {
    struct Case {
        int set;
        uint32_t addr;
        int row;
        uint64_t offset;
    } cases[] = {{0, 0, 0, 0}, {0, 1499, 0, 1499 * SECTOR}, {0, 1500, 1, 0}, {0, 3849, 1, 2349 * SECTOR}, {0, 3850, -1, 0}, {1, 0, -1, 0}};
    for (const Case& c : cases) {
        uint64_t offset = 0;
        EXPECT_EQ(dvd_locate_sector(c.set, c.addr, &offset), c.row) << c.addr;
        if (c.row >= 0) {
            EXPECT_EQ(offset, c.offset) << c.addr;
        }
        EXPECT_EQ(MTRecordDVD_Fvob_Find(c.addr, c.set), c.row < 0 ? vob_num : c.row);
    }
}
}  // namespace

namespace {
// The test DVD of the build (dvdauthor: title set 1 with 3 chapters, title set 2 with 2): every
// chapter is one cell, set 1's first, the chain times start at 0 in each set, and a cell copies
// the VOB bytes whole.
TEST_F(DvdTitles, TestDvdCellsAndCopy) {
    ASSERT_EQ(read_build_disc("dvd.iso"), 4);
    std::vector<int> sets;
    for (int i = 0; i < tmaps_index; i++) sets.push_back(tmaps[i].ifoflag);
    EXPECT_EQ(sets, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_EQ(tmaps[0].pgc_start_sec, 0u);
    EXPECT_EQ(tmaps[3].pgc_start_sec, 0u);
    EXPECT_EQ(tmaps[3].s_add, 0u);
    MTRecordDVD_Start_Read();
    memcpy(COPYDATA[0].SongNo, "00500010", 8);
    ASSERT_EQ(MTRecordDVD_Pick_Out(4, 0), 1);
    const std::string copy = root.read("/mnt/net1/song/00/50/00/00500010.vob");
    ASSERT_EQ(copy.size(), (size_t)tmaps[4].cycle * SECTOR);
    uint64_t offset = 0;
    const int v = dvd_locate_sector(1, tmaps[4].s_add, &offset);
    ASSERT_GE(v, 0);
    const std::string vob = root.read(std::string("/mnt/cdrom/video_ts/") + strvob[v].fname);
    EXPECT_TRUE(copy == vob.substr(offset, copy.size()));
}
}  // namespace

namespace {
// The synthetic DVD of the build, its title-set files written field by field by the disc
// maker: the stream list, labels, palette and picture height its IFOs give, and seeks through
// its time maps (4 s) and VOBU address maps (VOBUs of 50 sectors, half a second apart).
TEST_F(DvdTitles, SyntheticDvdListsAndMaps) {
    // The short cell is not taken: the first chain's time map counts seconds its cells do not,
    // which the seeks' passes make up.
    ASSERT_EQ(read_build_disc("synthetic-dvd.iso"), 3);
    ASSERT_EQ(cells(), (std::vector<std::vector<uint32_t>>{
                           {0, 0, 0, 1099, 1100, 10, 0, 21, 0},
                           {0, 0, 1600, 2799, 1200, 11, 0, 21, (uint32_t)-6},
                           {0, 1, 2800, 3849, 1050, 10, 21, 10, (uint32_t)-28},
                           {1, 0, 0, 1249, 1250, 12, 0, 12, 0},
                       }));
    ASSERT_EQ(vob_num, 3);

    // Set 1: streams "en", "xx" and one unnamed; the last chain lists 1 then 0 and its palette holds.
    snprintf(subtitle_Language[2], sizeof subtitle_Language[2], "keep");
    g_DVD_cur_cell = 0;
    Get_SPUInfo();
    EXPECT_EQ(subtitle_count, 2);
    EXPECT_EQ(subtitle_ID[0], 0x21);
    EXPECT_EQ(subtitle_ID[1], 0x20);
    EXPECT_STREQ(subtitle_Language[0], "\xd3\xa2\xd3\xef");  // "English" in GBK
    EXPECT_STREQ(subtitle_Language[1], "xx");
    EXPECT_STREQ(subtitle_Language[2], "keep");
    EXPECT_EQ(TV_picture_line, 576);
    const uint8_t palette[3][3] = {{255, 255, 254}, {255, 163, 254}, {0, 0, 0}};
    for (int e = 0; e < 3; e++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(Subpicture_Palette[e][c], palette[e][c]) << e << " " << c;
    // Set 2 has none.
    g_DVD_cur_cell = 3;
    Get_SPUInfo();
    EXPECT_EQ(subtitle_count, 0);

    struct Case {
        const char* name;
        uint32_t from_cell, seek;
        int vob;
        uint32_t sector;  // of that file
        uint32_t cell;
    } cases[] = {
        {"3 s, below the map's unit", 0, 3, 0, 300, 0},
        {"9 s", 0, 9, 0, 900, 0},
        {"13 s, in the cell not taken: the cell stays", 0, 13, 0, 1300, 0},
        {"15 s, the first sector of the second file", 0, 15, 1, 0, 0},
        {"18 s of the later cell, its seconds found by the passes", 1, 18, 1, 900, 1},
        {"5 s of the second chain, through its own time map", 2, 5, 1, 1800, 2},
        {"7 s of set 2, no time map", 3, 7, 2, 700, 3},
        {"21 s, the chain's length: next cell", 0, 21, 1, 100, 1},
        {"21 s from the chain's last cell: the next chain's", 1, 21, 1, 1300, 2},
        {"12 s in the table's last cell: cell 0", 3, 12, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_DVD_cur_cell = c.from_cell;
        dvd_refresh_cell_state();
        DVD_SeekToCell(c.from_cell);
        ASSERT_NE(file_vob, nullptr);
        DVD_SeekToSecond(c.seek);
        EXPECT_EQ(vob_no, c.vob);
        EXPECT_EQ(file_vob != nullptr ? (long long)ftello(file_vob) : -1, (long long)c.sector * SECTOR);
        EXPECT_EQ(g_DVD_cur_cell, c.cell);
    }
    if (file_vob != nullptr) fclose(file_vob);
    file_vob = nullptr;
}
}  // namespace
