// The fuzz runs over the disc readers, their seeds and the small DVD pieces they are made of.
#include "tools/disc_fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "core/drives/drives.h"
#include "library/disc.h"
#include "library/disc/dvd_titles.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_devices.h"
#include "platform/host/plat_fs.h"
#include "playback/next_song.h"
#include "tools/fuzz_input.h"

namespace {
constexpr size_t SECTOR = 2048;
constexpr uint32_t TOC_SECTORS = 20000;
constexpr size_t TOC_ENTRIES = 40;

// Packs two decimal digits into one byte, so 45 becomes 0x45; v has to stay within 0 to 99.
uint8_t bcd(int v) { return (uint8_t)((v / 10) << 4 | v % 10); }
// Overwrites four existing bytes at at; 3725 seconds gives 01 02 05 in the first three. Hours wrap
// at 100 to stay within two digits.
void hms(std::string& b, size_t at, int s) {
    b[at] = (char)bcd(s / 3600 % 100);
    b[at + 1] = (char)bcd(s / 60 % 60);
    b[at + 2] = (char)bcd(s % 60);
    b[at + 3] = (char)0xC0;
}
void be32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
}
void be16(std::string& b, size_t at, uint16_t v) {
    b[at] = (char)(v >> 8);
    b[at + 1] = (char)v;
}
// Negative seconds ask for a length worked out from the size, at half a second per DVD_TEST_VOBU
// sectors. dvd_vob_sector steps its time stamps at the same rate, so the two agree.
int vobu_seconds(const DvdCellSpec& c) { return c.seconds >= 0 ? c.seconds : (int)(c.sectors / DVD_TEST_VOBU / 2); }

bool write_machine_file(const char* path, const std::string& bytes) {
    FILE* f = plat_fopen(path, "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // bytes may fail to reach the file only at that point.
    return fclose(f) == 0 && ok;
}

std::string g_toc_dir;  // host folder of the TOC input's CUE and BIN
}  // namespace

// Builds one header sector, then the chain table: 8 bytes, 8 more per chain, then the chain
// bodies. Each body is a 0xEC-byte header, 24 bytes per cell for its times and sectors, and 4
// bytes per cell for its ids.
std::string dvd_ifo_bytes(const std::vector<DvdChainSpec>& chains) {
    std::string pgcit(8 + 8 * chains.size(), '\0'), body;
    for (size_t k = 0; k < chains.size(); k++) {
        const DvdChainSpec& ch = chains[k];
        std::string pgc(0xEC, '\0');
        int total = 0;
        for (const DvdCellSpec& c : ch.cells) total += vobu_seconds(c);
        pgc[3] = (char)ch.cells.size();
        hms(pgc, 4, ch.seconds >= 0 ? ch.seconds : total);
        be16(pgc, 0xE8, 0xEC);
        for (const DvdCellSpec& c : ch.cells) {
            std::string e(24, '\0');
            hms(e, 4, vobu_seconds(c));
            be32(e, 8, c.first);
            // The start of the cell's last VOBU, so a cell needs at least DVD_TEST_VOBU sectors or
            // this falls before its first sector.
            be32(e, 16, c.first + c.sectors - DVD_TEST_VOBU);
            be32(e, 20, c.first + c.sectors - 1);
            pgc += e;
        }
        for (size_t i = 0; i < ch.cells.size(); i++) {
            const DvdCellSpec& c = ch.cells[i];
            // A cell_id of zero takes the cell's place in the chain, counted from 1. Both ids are
            // cut to one byte.
            pgc += std::string{0, (char)c.vob_id, 0, (char)(c.cell_id ? c.cell_id : i + 1)};
        }
        // Offsets count from the start of the table, and pgcit already has its full size here.
        // With two chains the first body is at 24. The offset has to be taken before body grows.
        be32(pgcit, 8 + 8 * k + 4, (uint32_t)(pgcit.size() + body.size()));
        body += pgc;
    }
    be16(pgcit, 0, (uint16_t)chains.size());
    // The table's last byte, not its length, hence the minus one.
    be32(pgcit, 4, (uint32_t)(pgcit.size() + body.size() - 1));
    std::string mat(SECTOR, '\0');
    memcpy(mat.data(), "DVDVIDEO-VTS", 12);
    // The table's position in sectors: mat is exactly one sector long, so the table appended to it
    // begins at sector 1.
    be32(mat, 0xCC, 1);
    return mat + pgcit + body;
}

// The filler depends on the sector number, so neighbouring sectors differ and a copy from the
// wrong place shows. The first sector of each VOBU also carries the pack, system and PCI headers.
std::string dvd_vob_sector(uint32_t s) {
    std::string b(SECTOR, '\0');
    for (size_t i = 0; i < SECTOR; i++) b[i] = (char)(s * 13 + i);
    if (s % DVD_TEST_VOBU == 0) {
        const char pack[] = {0, 0, 1, (char)0xBA}, sys[] = {0, 0, 1, (char)0xBB}, pci[] = {0, 0, 1, (char)0xBF};
        memcpy(b.data(), pack, 4);
        memcpy(b.data() + 14, sys, 4);
        memcpy(b.data() + 38, pci, 4);
        b[44] = 0;
        // 45000 ticks of the 90 kHz DVD clock are half a second, the length vobu_seconds gives
        // each VOBU.
        be32(b, 57, s / DVD_TEST_VOBU * 45000);
    }
    return b;
}

// Has to succeed before dvd_ifo_fuzz_one runs: it writes the title's two VOB files and fills
// strvob and vob_num to match.
int dvd_ifo_fuzz_prepare() {
    plat_clock_set_manual(true);
    if (make_dirent("/mnt/cdrom/video_ts", 0777) != 0 || make_dirent("/tmp", 0777) != 0) return -1;
    const uint32_t files[] = {1500, 1000};
    uint32_t s = 0;
    for (int n = 0; n < 2; n++) {
        std::string bytes;
        // s runs on across both files, so the second file starts at title sector 1500 and its
        // content continues the first's.
        for (uint32_t i = 0; i < files[n]; i++) bytes += dvd_vob_sector(s++);
        strvob[n] = VOB{};
        snprintf(strvob[n].fname, sizeof strvob[n].fname, "vts_01_%c.vob", (char)('1' + n));
        char path[64];
        snprintf(path, sizeof path, "/mnt/cdrom/video_ts/%s", strvob[n].fname);
        if (!write_machine_file(path, bytes)) return -1;
    }
    vob_num = 2;
    return 0;
}

int dvd_ifo_fuzz_one(const uint8_t* data, size_t size) {
    if (!write_machine_file("/tmp/fuzz.ifo", std::string(reinterpret_cast<const char*>(data), size))) return 0;
    // Starts the count afresh, so the checks below cover this input's cells and not those of an
    // earlier run.
    tmaps_index = 0;
    char path[] = "/tmp/fuzz.ifo";
    MTRecordDVD_Analysis_Ifo(path, 0);
    must(tmaps_index >= 0 && tmaps_index <= TMAP_MAX, "cell count");
    for (int i = 0; i < tmaps_index; i++) {
        const TMAP& t = tmaps[i];
        must(t.cycle == t.e_add - t.s_add + 1, "cell length");
        // Both ends are inclusive, so a difference of 1024 means at least 1025 sectors.
        must(t.e_add - t.s_add >= 1024, "short cell taken");
        must(t.ifoflag == 0 && t.pgc_no < 99, "cell's title set and chain");
    }
    return tmaps_index;
}

std::string dvd_ifo_fuzz_seed() {
    // The 300-sector cell is below the length the run accepts. The second chain's first cell
    // covers sectors 1400 to 2449, across the file boundary at 1500, and its second goes back to
    // the first chain's opening sectors.
    return dvd_ifo_bytes({{{{0, 1100}, {1100, 300}}}, {{{1400, 1050, -1, 2, 1}, {0, 1100, -1, 1, 1}}}});
}

// Writes the BIN once, since it is about 47 MB (20000 raw sectors of 2352 bytes); each run then
// rewrites just the small CUE beside it.
int disc_toc_fuzz_prepare() {
    plat_clock_set_manual(true);
    char tmpl[] = "/tmp/kvod-toc-XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return -1;
    g_toc_dir = tmpl;
    FILE* bin = fopen((g_toc_dir + "/toc.bin").c_str(), "wb");
    if (bin == nullptr) return -1;
    std::string sector(2352, '\x11');
    for (uint32_t i = 0; i < TOC_SECTORS; i++) fwrite(sector.data(), 1, sector.size(), bin);
    fclose(bin);
    if (plat_mkdir("/dev", 0755) != 0 && !plat_exists("/dev")) return -1;  // a fresh root has none
    if (plat_mknod("/dev/sr0", 'b', 11, 0) != 0) return -1;
    snprintf(cdrom_device_path, sizeof cdrom_device_path, "/dev/sr0");
    return 0;
}

int disc_toc_fuzz_one(const uint8_t* data, size_t size) {
    std::string cue = "FILE \"toc.bin\" BINARY\n";
    // Four bytes make a track: number, a byte whose bit 2 selects data or audio, and a big-endian
    // start frame. Leftover bytes are ignored, and numbers above 99 or starts out of order go into
    // the CUE as they are.
    for (size_t e = 0; e < TOC_ENTRIES && 4 * e + 4 <= size; e++) {
        const uint8_t* p = data + 4 * e;
        const unsigned start = (unsigned)p[2] << 8 | p[3];
        char t[96];
        // There are 75 frames to a second and 4500 to a minute: start 5300 is written as 01:10:50.
        snprintf(t, sizeof t, "  TRACK %02u %s\n    INDEX 01 %02u:%02u:%02u\n", p[0], (p[1] & 4) ? "MODE2/2352" : "AUDIO",
                 start / 4500, start / 75 % 60, start % 75);
        cue += t;
    }
    FILE* f = fopen((g_toc_dir + "/toc.cue").c_str(), "w");
    if (f == nullptr) return 0;
    fputs(cue.c_str(), f);
    fclose(f);
    PlatCdromState st;
    st.disc = g_toc_dir + "/toc.cue";
    if (plat_cdrom_set_state(st) != 0) return 0;
    g_video_type = 6;
    g_DVD_Mode = 0;
    const int ret = open_disc();
    // Checked before the loop, which uses CellCount to index Cell and CellSector.
    must(CellCount <= 32, "track table size");
    for (unsigned i = 0; i < CellCount; i++) {
        must(Cell[i][0] >= 1 && Cell[i][0] <= 99 && Cell[i][1] == 1, "track number");
        must(CellSector[i][1] >= CellSector[i][0] && CellSector[i][1] - CellSector[i][0] > 4511, "short track kept");
    }
    if (ret == 0 && CellCount > 0) {
        static char block[32768];
        unsigned got = 0;
        // The position is checked before copy_disc, as reading may move it.
        must(CurrentCell == 0 && CurrentSector == CellSector[0][0], "reader at the first entry");
        copy_disc(block, sizeof block, &got);
        must(got <= sizeof block, "bytes delivered");
    }
    // Runs whether or not open_disc succeeded, so the next input doesn't begin with this disc
    // open.
    close_disc();
    return (int)CellCount;
}

std::string disc_toc_fuzz_seed() {
    // The starts are frames 0, 300, 5300 and 10300. Track 1 is just 300 frames long, too short for
    // the check above, while the next two have 5000 each and the last runs to the end of the BIN.
    const uint8_t entries[][4] = {{1, 4, 0, 0}, {2, 4, 0x01, 0x2C}, {3, 4, 0x14, 0xB4}, {4, 4, 0x28, 0x3C}};
    return std::string(reinterpret_cast<const char*>(entries), sizeof entries);
}
