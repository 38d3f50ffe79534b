// A DVD's listing and its title-set analysis: the cells of every program chain become the
// cell time map and the recording source list.
#include "library/disc/dvd_titles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc/cdrom.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_fs.h"

IFO strifo[DVD_FILE_ROWS];
int ifo_num;
// Rows below tmaps_index are valid. The index stops at TMAP_MAX (299), one short of the row count,
// so a write at tmaps_index stays in bounds as long as a full map is refused first.
TMAP tmaps[TMAP_ROWS];
int tmaps_index;
int file_num;

namespace {
constexpr int LIST_NAMES = 200;
constexpr int LIST_NAME_CHARS = 60;
constexpr int PGC_ROWS = 99;
constexpr int CELL_ROWS = 99;
// Two limits apply to the chain count: above 298 the IFO is dropped entirely, while 100 to 298
// chains are cut to the first PGC_ROWS.
constexpr unsigned PGC_MAX = 298;  // more program chains: the IFO is taken as broken
constexpr uint32_t MIN_CELL_SECTORS = 1024;
constexpr long SECTOR = 2048;
constexpr long PGC_HEAD = 234;  // cell count, time, ... through the C_PBIT offset at 0xE8
constexpr long C_PBI = 24, C_POSI = 4;
constexpr const char* VIDEO_TS = "video_ts";

// One cell of a program chain, as the IFO gives it.
struct CELL {
    char STC_discontinuity_flag;
    char vob_id;
    char cell_id;
    unsigned long times;        // seconds
    unsigned long s_add;        // first VOBU start sector
    unsigned long e_add;        // last VOBU end sector
    unsigned long last_sector;  // last VOBU start sector
};
// One program chain; only its accepted cells, packed from 0.
struct PGCIT {
    unsigned long s_add;  // offset from the start of VTS_PGCIT
    unsigned char cell_num;
    CELL cell[CELL_ROWS];
};
// The working table of one IFO (main thread only).
PGCIT g_pgcit[PGC_ROWS];

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would run into
// the sign bit when shifted by 24.
uint32_t be32(const unsigned char* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
uint16_t be16(const unsigned char* p) { return (uint16_t)(p[0] << 8 | p[1]); }
// Each nibble is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int bcd(unsigned char v) { return (v >> 4) * 10 + (v & 0x0F); }
// Bytes 01 23 45 (hex) give 3600 + 1380 + 45 = 5025 seconds. The frame byte that follows in the
// IFO's time field is not read, so a time below one second counts as 0.
int seconds_of(const unsigned char* hms) { return bcd(hms[0]) * 3600 + bcd(hms[1]) * 60 + bcd(hms[2]); }

// An open IFO and its length: every read must lie inside the file.
struct IfoFile {
    FILE* f;
    long long size;

    // The range check comes first because the offsets passed in are built from values found in the
    // IFO itself. With size 0, which is what a failed seek to the end leaves, every non-empty read
    // is refused.
    bool read(long long at, void* buf, long n) const {
        if (at < 0 || at + n > size) {
            DPRINTF(2, "read of %ld bytes at %lld lies outside the IFO of %lld bytes", n, at, size);
            return false;
        }
        if (fseeko(f, at, SEEK_SET) != 0) {
            perror("MTRecordDVD_Analysis_Ifo ===> fseek : ");
            DPRINTF(2, "fseek to %lld failed", at);
        }
        if (fread(buf, 1, (size_t)n, f) != (size_t)n) {
            perror("MTRecordDVD_Analysis_Ifo ===> fread : ");
            DPRINTF(2, "fread of %ld bytes at %lld failed", n, at);
            return false;
        }
        return true;
    }
};

// Callers pass the all-lower and all-upper spelling; a mixed-case name matches neither. The match
// may sit anywhere in the name.
bool has(const char* name, const char* a, const char* b) { return strstr(name, a) != nullptr || strstr(name, b) != nullptr; }

void print_cell_table() {
    printf("%-12s %-10s %-8s %-8s %-8s %-8s %-6s %-13s %-13s\n", "Video name", "Video size", "IFO Flag", "S_ADD",
           "E_ADD", "TIMEBASE", "PGC_NO", "PGC_TOTAL_SEC", "PGC_START_SEC");
    for (int i = 0; i < tmaps_index; i++) {
        const TMAP& t = tmaps[i];
        printf("%-12d %-10u %-8d %-8u %-8u %-8d %-6u %-13u %-13u\n", i, t.cycle, t.ifoflag, t.s_add, t.e_add, t.timebase,
               t.pgc_no, t.pgc_total_sec, t.pgc_start_sec);
    }
}

// A cell with the same non-zero ids among the cells accepted so far in this IFO.
int same_cell(const char (*ids)[2], int count, char vob_id, char cell_id) {
    // An id of 0 never counts as a duplicate, so such cells are accepted however often they occur.
    if (vob_id == 0 || cell_id == 0) return -1;
    for (int k = 0; k < count; k++)
        if (ids[k][0] == vob_id && ids[k][1] == cell_id) return k;
    return -1;
}

// Reads the cells of program chain i at byte pgc of the IFO into g_pgcit[i]; false when a read
// failed (the IFO's analysis ends).
bool read_cells(const IfoFile& ifo, int i, long long pgc, const unsigned char* head, char (*ids)[2], int* id_count) {
    PGCIT& p = g_pgcit[i];
    // Offset 0xE8 of the chain's head holds the cell table's position, relative to the chain. A
    // value below PGC_HEAD would place the table inside the head just read.
    const long cpbit = be16(head + 0xE8);
    if (cpbit < PGC_HEAD || pgc + cpbit > ifo.size) {
        DPRINTF(2, "pgcits[%d]: cell table at %ld lies outside the IFO", i, cpbit);
        return false;
    }
    const int cells = head[3];
    int taken = cells;
    if (taken > CELL_ROWS) {
        DPRINTF(2, "pgcits[%d] has %d cells: cells from %d on left out", i, cells, CELL_ROWS);
        taken = CELL_ROWS;
    }
    // m counts accepted cells and j counts cells on disc. A rejected cell leaves m alone, so the
    // next one overwrites its slot and the accepted cells stay packed. Because m never exceeds j,
    // the row index stays below CELL_ROWS.
    int m = 0;
    for (int j = 0; j < taken; j++) {
        unsigned char c[C_PBI];
        if (!ifo.read(pgc + cpbit + j * C_PBI, c, C_PBI)) return false;
        CELL& cell = p.cell[m];
        cell.times = (unsigned long)seconds_of(c + 4);
        cell.STC_discontinuity_flag = (char)((c[0] & 0x02) != 0);
        if (cell.times == 0) {
            cell.vob_id = cell.cell_id = 0;
            DPRINTF(3, "pgcits[%d].cell[%d].times = %d", i, j, 0);
            continue;
        }
        cell.s_add = be32(c + 8);
        cell.last_sector = be32(c + 16);
        cell.e_add = be32(c + 20);
        // The difference is one less than the sector count, so the shortest cell kept spans 1025
        // sectors, a little over 2 MiB.
        if ((uint32_t)(cell.e_add - cell.s_add) < MIN_CELL_SECTORS) {
            DPRINTF(3, "available_cell_count = %d, e_add - s_add = %d ", m, (int)(cell.e_add - cell.s_add));
            continue;
        }
        unsigned char pos[C_POSI];
        // The position entries are read from directly behind the cell table, so the offset needs
        // the full count, not the capped one. With 120 cells they start at 120 * 24 = 2880 bytes;
        // using 99 would land inside the cell table.
        if (!ifo.read(pgc + cpbit + cells * C_PBI + j * C_POSI, pos, C_POSI)) return false;
        cell.vob_id = (char)pos[1];
        cell.cell_id = (char)pos[3];
        const int same = same_cell(ids, *id_count, cell.vob_id, cell.cell_id);
        if (same >= 0) {
            DPRINTF(3, "the same ID ===> cell %d (vob %d, cell %d) of pgc %d is accepted cell %d", j, cell.vob_id,
                    cell.cell_id, i, same);
            continue;
        }
        // Ids are recorded only on acceptance, so a cell dropped for its length does not block a
        // later one with the same ids.
        ids[*id_count][0] = cell.vob_id;
        ids[*id_count][1] = cell.cell_id;
        (*id_count)++;
        m++;
    }
    p.cell_num = (unsigned char)m;
    return true;
}

// Enters the accepted cells of program chain i; false once the map is full.
bool enter_cells(int iflag, int i, uint32_t* pgc_start_sec) {
    const PGCIT& p = g_pgcit[i];
    const int first_entry = tmaps_index;
    // s is the chain's running length in seconds, and it places each cell on the chain's own
    // clock.
    int s = 0;
    bool room = true;
    for (int k = 0; k < p.cell_num && room; k++) {
        const CELL& c = p.cell[k];
        const int first = Get_VOBU_PTM(iflag, c.s_add);
        const int last = Get_VOBU_PTM(iflag, c.last_sector);
        // Measured from the start of the first VOBU to the start of the last, so the last VOBU's
        // own play time is not included.
        const int duration = last - first;
        TMAP& t = tmaps[tmaps_index];
        t = TMAP{};
        t.s_add = (uint32_t)c.s_add;
        t.e_add = (uint32_t)c.e_add;
        // Presentation times need not start at 0 or run on between cells. If the first cell runs
        // from 10 to 70, its timebase is -10 and s becomes 60. A second cell starting at 5 gets 60
        // - 5 = 55, so its second 20 is second 75 of the chain.
        t.timebase = s - first;
        t.cell_sec = duration;
        t.pgc_start_sec = *pgc_start_sec;
        t.pgc_no = (uint32_t)i;
        t.ifoflag = iflag;
        s += duration;
        DPRINTF(3, "tmaps[%d]: s_add = %u, e_add = %u, timebase = %d, cell_sec = %d, pgc_no = %d, ifoflag = %d",
                tmaps_index, t.s_add, t.e_add, t.timebase, t.cell_sec, i, iflag);
        tmaps_index++;
        if (tmaps_index >= TMAP_MAX) {
            DPRINTF(2, "%d cells: the analysis stops", tmaps_index);
            room = false;
        }
    }
    // The total is known only after the last cell, so it is filled in afterwards for all entries
    // of this chain, including when the map filled up midway.
    for (int e = first_entry; e < tmaps_index; e++) tmaps[e].pgc_total_sec = (uint32_t)s;
    *pgc_start_sec += (uint32_t)s;
    return room;
}

// The program chains of one IFO; the cells entered as far as the reading went.
void analyse_chains(const IfoFile& ifo, int iflag) {
    unsigned char mat[SECTOR];
    if (!ifo.read(0, mat, SECTOR)) return;
    // The IFO stores the table's position in sectors: 3 means byte 6144. The multiplication is
    // done in 64 bits so that a large value reaches the range check in read without wrapping.
    const long long pgcit = (long long)be32(mat + 0xCC) * SECTOR;
    DPRINTF(3, "VTS_PGCIT = %u, VTSM_PGCI_UT = %u, VTSM_C_ADT = %u, VTS_C_ADT = %u", be32(mat + 0xCC), be32(mat + 0xD0),
            be32(mat + 0xD8), be32(mat + 0xE0));
    unsigned char head[8];
    if (!ifo.read(pgcit, head, sizeof head)) return;
    const unsigned pgci_num = be16(head);
    DPRINTF(3, "pgci_num = %u, end address = %u", pgci_num, be32(head + 4));
    if (pgci_num > PGC_MAX) {
        printf("ifo file error....! pgci_num = %d\n", (int)pgci_num);
        return;
    }
    int chains = (int)pgci_num;
    if (chains > PGC_ROWS) {
        DPRINTF(2, "%d program chains: chains from %d on left out", chains, PGC_ROWS);
        chains = PGC_ROWS;
    }
    for (int i = 0; i < chains; i++) {
        unsigned char srp[8];
        // Eight-byte search entries follow the eight-byte table header; the last four bytes of
        // each give the chain's offset from the table's start.
        if (!ifo.read(pgcit + 8 + 8LL * i, srp, sizeof srp)) return;
        g_pgcit[i].s_add = be32(srp + 4);
        g_pgcit[i].cell_num = 0;
    }
    // Shared by all chains of this IFO, so a cell reused by a later chain is entered once. Each
    // accepted cell takes one row, and PGC_ROWS * CELL_ROWS covers the maximum. The count restarts
    // at 0 per call, which makes old contents harmless.
    static char ids[PGC_ROWS * CELL_ROWS][2];
    int id_count = 0;
    // Starts at 0 for each title set and grows by each chain's entered length; skipped chains add
    // nothing.
    uint32_t pgc_start_sec = 0;
    for (int i = 0; i < chains; i++) {
        const long long pgc = pgcit + (long long)g_pgcit[i].s_add;
        unsigned char pgc_head[PGC_HEAD];
        if (!ifo.read(pgc, pgc_head, PGC_HEAD)) return;
        if (seconds_of(pgc_head + 4) == 0) {
            g_pgcit[i].cell_num = 0;
            DPRINTF(3, " ***** SKIP ***** i = %d, pgci_num = %d", i, (int)pgci_num);
            continue;
        }
        // On a failed read this chain enters nothing, since enter_cells is not reached; cells of
        // earlier chains stay in the map.
        if (!read_cells(ifo, i, pgc, pgc_head, ids, &id_count)) return;
        if (!enter_cells(iflag, i, &pgc_start_sec)) return;
    }
}
}  // namespace

void MTRecordDVD_Find_Dirfile(void) {
    // The counts are cleared before the directory is opened, so a failure leaves empty lists
    // instead of those of the previous disc.
    file_num = 0;
    ifo_num = 0;
    vob_num = 0;
    printf("into MTRecordDVD_Find_Dirfile...\n");
    char dir_path[64];
    snprintf(dir_path, sizeof dir_path, "%s/%s", CDROM_MOUNT_POINT, VIDEO_TS);
    DIR* dir = plat_opendir(dir_path);
    if (dir == nullptr) {
        perror("MTRecordDVD_Find_Dirfile => opendir : ");
        return;
    }
    static char names[LIST_NAMES][LIST_NAME_CHARS + 1];
    while (file_num < LIST_NAMES) {
        const dirent* d = plat_readdir(dir);
        if (d == nullptr) break;
        const size_t n = strnlen(d->d_name, LIST_NAME_CHARS);
        // The name is copied because a directory entry may be overwritten by the next read. A name
        // cut at 60 characters is still longer than DVD_NAME_MAX and is therefore left out below.
        memcpy(names[file_num], d->d_name, n);
        names[file_num++][n] = '\0';
    }
    int ifoflag = -1;  // the title set the next title VOBs belong to; -1 none (or left out)
    // Listing order matters: a title VOB is assigned to the title set whose IFO came last before
    // it.
    for (int n = 0; n < file_num; n++) {
        const char* name = names[n];
        const bool long_name = strlen(name) > (size_t)DVD_NAME_MAX;
        if (has(name, ".ifo", ".IFO") && !has(name, "video_ts", "VIDEO_TS")) {
            // Cleared before the checks, so the VOBs of a title set that is left out are not
            // credited to the one before it.
            ifoflag = -1;
            if (long_name || ifo_num >= DVD_FILE_ROWS) {
                DPRINTF(2, "title set %s left out (%s)", name, long_name ? "name too long" : "more than 30");
                continue;
            }
            IFO& ifo = strifo[ifo_num];
            ifo = IFO{};
            snprintf(ifo.fname, sizeof ifo.fname, "%s", name);
            ifo.ifoflag = ifoflag = ifo_num;
            ifo_num++;
        } else if (has(name, ".vob", ".VOB") && !has(name, "video_ts", "VIDEO_TS") && !has(name, "_0.vob", "_0.VOB")) {
            if (ifoflag < 0 || long_name || vob_num >= DVD_FILE_ROWS) {
                DPRINTF(2, "title VOB %s left out (%s)", name,
                        ifoflag < 0 ? "no title set" : long_name ? "name too long" : "more than 30");
                continue;
            }
            VOB& v = strvob[vob_num];
            v = VOB{};
            snprintf(v.fname, sizeof v.fname, "%s", name);
            v.vobflag = ifoflag;
            snprintf(v.path, sizeof v.path, "%s/%s/%s", CDROM_MOUNT_POINT, VIDEO_TS, name);
            struct stat st;
            if (plat_stat(v.path, &st) != 0) {
                perror("MTRecordDVD_Find_Dirfile => stat : ");
                // The row is kept with size 0, so the file still counts in vob_num and in its
                // title set's vobcount.
                v.size = 0;
            } else {
                v.size = (uint32_t)st.st_size;
            }
            vob_num++;
            strifo[ifoflag].vobcount++;
        }
    }
    plat_closedir(dir);
    printf("vob_num=%d ifo_num=%d\n", vob_num, ifo_num);
}

void MTRecordDVD_Analysis_Ifo(char* path, int iflag) {
    if (tmaps_index >= TMAP_MAX) return;  // the map is full: later title sets add nothing
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        printf("ifo file not exist!\n");
        return;
    }
    IfoFile ifo{f, 0};
    if (fseeko(f, 0, SEEK_END) == 0) ifo.size = ftello(f);
    analyse_chains(ifo, iflag);
    // Runs even when the analysis ended early, so the cells entered up to that point get their
    // length too. Rows of earlier title sets are recomputed to the same value.
    for (int i = 0; i < tmaps_index; i++) tmaps[i].cycle = tmaps[i].e_add - tmaps[i].s_add + 1;
    fclose(f);
}

void MTRecordDVD_Save_Ifo_Info(void) {
    MTRecordDVD_Find_Dirfile();
    for (int i = 0; i < ifo_num; i++) {
        const std::string name(strifo[i].fname);
        snprintf(strifo[i].path, sizeof strifo[i].path, "%s/%s/%s", CDROM_MOUNT_POINT, VIDEO_TS, name.c_str());
    }
    // The map must be emptied once before the loop, because each analysis appends to it.
    tmaps_index = 0;
    g_DVD_TotalSec = 0;
    for (int i = 0; i < ifo_num; i++) MTRecordDVD_Analysis_Ifo(strifo[i].path, strifo[i].ifoflag);
    ricount = 0;
    for (int i = 0; i < tmaps_index; i++) {
        // 512 sectors of 2048 bytes make 1 MiB, so the size is rounded down to whole MiB: 1500
        // sectors give 2, that is 2097152 bytes.
        cdfsize[i] = (long long)(uint32_t)((tmaps[i].cycle / 512) << 20);
        // Item i of the source list stands for tmaps[i], so both must keep the same order.
        cdpos[i] = (uint16_t)i;
        ricount++;
    }
    copy_icount = tmaps_index;
    print_cell_table();
}
