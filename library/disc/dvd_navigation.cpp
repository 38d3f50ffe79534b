// The disc playback position: seeking to a DVD cell's start or to a second of the current
// program chain through the title set's time map and VOBU address map, and stepping on at the end
// of a cell or track. Player thread only; the position globals are plain words.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_ifo_file.h"
#include "library/disc/dvd_navigation.h"
#include "library/disc/dvd_titles.h"
#include "library/removable_medium.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"

namespace {
constexpr long long SECTOR = 2048;
constexpr long TMAPTI_AT = 212, ADMAP_AT = 228;
constexpr int NAV_READ = 64;

bool is_dvd() { return CD_Flag != 1; }

uint32_t cell_count() { return is_dvd() ? (uint32_t)std::max(tmaps_index, 0) : std::min<uint32_t>(CellCount, DISC_CELL_ROWS); }

void next_cell() {
    const uint32_t n = cell_count();
    g_DVD_cur_cell = n == 0 || g_DVD_cur_cell + 1 >= n ? 0 : g_DVD_cur_cell + 1;
}

// Closes the fed VOB and opens row v of strvob in its place; false when it does not open.
bool open_vob(int v) {
    char path[128];
    dvd_vob_path(v, path, sizeof path);
    if (file_vob != nullptr) fclose(file_vob);
    file_vob = plat_fopen(path, "rb");
    if (file_vob == nullptr) {
        DPRINTF_MEDIUM_READ(path, "can't open file '%s'", path);
        return false;
    }
    Player_Check_AudioCodec(path);
    return true;
}

// The ends of a seek that found a place (or gave up after the fed file changed).
void seek_done() {
    pack_parser_reset = 1;
    g_DVD_prev_sec = 0;
}
}  // namespace

void dvd_refresh_cell_state(void) {
    const uint32_t cur = g_DVD_cur_cell;
    if (!is_dvd()) {
        if (cur >= DISC_CELL_ROWS) return;
        CurrentCell = cur;
        disc_reader_at(CellSector[cur][0]);
        g_DVD_TotalSec = g_DVD_cell_end_time = (CellSector[cur][1] - CellSector[cur][0] + 150) / 75;
        g_DVD_cur_Timebase = 0;
        return;
    }
    if (cur >= (uint32_t)tmaps_index || cur >= (uint32_t)TMAP_ROWS) return;
    const TMAP& t = tmaps[cur];
    uint32_t end = 0;
    for (uint32_t i = 0; i <= cur; i++)
        if (tmaps[i].ifoflag == t.ifoflag && tmaps[i].pgc_no == t.pgc_no) end += (uint32_t)tmaps[i].cell_sec;
    g_DVD_cell_end_time = end;
    g_DVD_cur_Timebase = t.timebase;
    g_DVD_TotalSec = t.pgc_total_sec;
}

bool dvd_position_cell(unsigned int cell_no) {
    if (cell_no >= (unsigned)tmaps_index || cell_no >= (unsigned)TMAP_ROWS) {
        DPRINTF(2, "cell %u of %d: no seek", cell_no, tmaps_index);
        return false;
    }
    const TMAP& t = tmaps[cell_no];
    uint64_t offset = 0;
    const int v = dvd_locate_sector(t.ifoflag, t.s_add, &offset);
    if (v >= 0) {
        vob_no = v;
    } else {
        DPRINTF(2, "cell %u: sector %u is in no VOB file of title set %d", cell_no, t.s_add, t.ifoflag + 1);
    }
    cdrom_song_start_addr = (int64_t)offset;
    cdrom_song_end_addr = (int64_t)t.cycle * SECTOR;
    return true;
}

void DVD_SeekToCell(unsigned int cell_no) {
    const int old = vob_no;
    if (!dvd_position_cell(cell_no)) return;
    const bool opened = vob_no >= 0 && vob_no < vob_num && open_vob(vob_no);
    if (vob_no != old) Get_SPUInfo();
    if (opened && fseeko(file_vob, cdrom_song_start_addr, SEEK_SET) != 0) perror("DVD_SeekToCell => fseeko : ");
    pack_parser_reset = 1;
    g_DVD_cur_sec = 0;
    g_DVD_prev_sec = 0;
}

void DVD_CellChanged(void) {
    if (g_DVD_Trick_Mode != 0) return;
    if (!is_dvd()) {
        if (g_DVD_RepeatMode == 1) return;
        next_cell();
        const uint32_t sector = CurrentSector;  // the raw reader has moved on already
        dvd_refresh_cell_state();
        CurrentSector = sector;
        g_DVD_prev_sec = 0;
        return;
    }
    if (g_DVD_RepeatMode == 1) {
        DVD_SeekToCell(g_DVD_cur_cell);
        g_DVD_cur_sec = 0;
        Player_Flush();
    } else {
        next_cell();
    }
    g_DVD_prev_sec = 0;
    dvd_refresh_cell_state();
}

namespace {
// The VOBU address map of the title set: entry i is the start sector of VOBU i.
struct Admap {
    const DvdIfoFile* ifo;
    long long at = 0;  // byte of the map's first entry
    uint32_t M = 0;    // VOBUs listed, and held by the file
    bool entry(uint32_t i, uint32_t* v) const { return i < M && ifo->be32(at + 4LL * i, v); }
};

Admap read_admap(const DvdIfoFile& ifo) {
    Admap a{&ifo};
    uint32_t sector, end;
    if (!ifo.be32(ADMAP_AT, &sector) || !ifo.be32((long long)sector * SECTOR, &end) || end < 3) return a;
    a.at = (long long)sector * SECTOR + 4;
    const long long held = (ifo.size() - a.at) / 4;
    a.M = (uint32_t)std::min<long long>((end - 3) / 4, std::max(held, 0LL));
    return a;
}

using MapPoint = DvdMapPoint;

MapPoint time_map_point(const DvdIfoFile& ifo, const TMAP& x, uint32_t seek_sec) {
    const MapPoint start{x.s_add, 0, 0};
    uint32_t tmapti, offset;
    if (!ifo.be32(TMAPTI_AT, &tmapti) || tmapti == 0) return start;
    const long long table = (long long)tmapti * SECTOR;
    unsigned char head[4];
    if (!ifo.be32(table + 8 + 4LL * x.pgc_no, &offset) || !ifo.read(table + offset, head, sizeof head)) return start;
    const uint32_t U = head[0], N = dvd_be16(head + 2);
    if (U == 0) return start;
    const uint32_t G = seek_sec / U * U;
    if (G < U) return {x.s_add, 0, seek_sec};
    // Entry k covers k x U seconds; past the last entry (or the file) the last one serves.
    const long long held = (ifo.size() - (table + offset)) / 4 - 1;
    const uint32_t k = (uint32_t)std::min<long long>({(long long)(G / U), (long long)N, std::max(held, 0LL)});
    uint32_t e;
    if (k == 0 || !ifo.be32(table + offset + 4LL * k, &e)) return {x.s_add, 0, seek_sec};
    return {e & 0x7FFFFFFF, G, seek_sec - G};
}

// Moves i from the first guess to the VOBU that starts at S (or the nearest on the way).
uint32_t walk_to(const Admap& map, uint32_t i, uint32_t* S) {
    for (uint32_t n = 0; n < map.M; n++) {
        uint32_t e;
        if (!map.entry(i, &e)) break;
        if (*S == 0) {
            *S = e;
            break;
        }
        if (e < *S && i + 1 < map.M) {
            i++;
        } else if (e > *S && i > 0) {
            i--;
        } else {
            break;
        }
    }
    return i;
}

// The first cell of x's program chain that holds title-set sector s; keep when none does.
uint32_t cell_holding(const TMAP& x, uint64_t s, uint32_t keep) {
    for (int c = 0; c < tmaps_index && c < TMAP_ROWS; c++) {
        const TMAP& t = tmaps[c];
        if (t.ifoflag == x.ifoflag && t.pgc_no == x.pgc_no && t.s_add <= s && s <= t.e_add) return (uint32_t)c;
    }
    return keep;
}

// Title-set sector of the fed file's position.
uint64_t fed_sector(int ifoflag) {
    uint64_t before = 0;
    for (int i = 0; i < vob_no && i < vob_num; i++)
        if (strvob[i].vobflag == ifoflag) before += strvob[i].size / SECTOR;
    const long long pos = file_vob != nullptr ? ftello(file_vob) : 0;
    return before + (uint64_t)(pos > 0 ? pos : 0) / SECTOR;
}

enum class Placed { ok, lost, gone };  // positioned; no file holds the VOBU; the fed file failed

// Puts the feed at VOBU i of the map.
Placed place_at(const Admap& map, uint32_t i, const TMAP& x, uint32_t seek_sec) {
    uint32_t V;
    if (!map.entry(i, &V)) return Placed::lost;
    uint64_t offset;
    const int v = dvd_locate_sector(x.ifoflag, V, &offset);
    if (v < 0) {
        DPRINTF(2, "start_sector = %d, seek_sec = %d ===> ??? ", (int)V, (int)seek_sec);
        return Placed::lost;
    }
    if (v != vob_no || file_vob == nullptr) {
        vob_no = v;
        if (!open_vob(v)) return Placed::gone;
        Get_SPUInfo();
    }
    if (fseeko(file_vob, (off_t)offset, SEEK_SET) != 0) {
        perror("DVD_SeekToSecond => fseeko : ");
        return Placed::lost;
    }
    return Placed::ok;
}
}  // namespace

DvdMapPoint dvd_time_map_point(const TMAP& cell, uint32_t seek_sec) {
    char path[128];
    dvd_ifo_path(cell.ifoflag, path, sizeof path);
    const DvdIfoFile ifo(path);
    return time_map_point(ifo, cell, seek_sec);
}

void DVD_SeekToSecond(uint32_t seek_sec) {
    if (!is_dvd() || g_DVD_cur_cell >= (uint32_t)tmaps_index || g_DVD_cur_cell >= (uint32_t)TMAP_ROWS) return;
    const uint32_t X = g_DVD_cur_cell;
    const TMAP& x = tmaps[X];
    if (seek_sec >= x.pgc_total_sec) {
        next_cell();
        g_DVD_Trick_Mode = 0;
        g_DVD_prev_sec = 0;
        dvd_refresh_cell_state();
        DVD_SeekToCell(g_DVD_cur_cell);
        Player_Flush();
        return;
    }
    char path[128];
    dvd_ifo_path(x.ifoflag, path, sizeof path);
    DvdIfoFile ifo(path);
    const Admap map = read_admap(ifo);
    if (!ifo.is_open() || map.M == 0) {
        // Without the title set's maps the cell plays from its start.
        DPRINTF(2, "%s: no VOBU map, seek to the cell's start", path);
        if (file_vob != nullptr && fseeko(file_vob, cdrom_song_start_addr, SEEK_SET) != 0)
            perror("DVD_SeekToSecond => fseeko : ");
        seek_done();
        return;
    }
    MapPoint m = time_map_point(ifo, x, seek_sec);
    uint32_t i = 2 * (x.pgc_start_sec + m.G);
    if (i >= map.M) i = m.G;
    if (i >= map.M) i = map.M - 1;
    uint32_t F = X;  // a position in no cell of the chain keeps the current cell
    bool walk = true;
    // The VOBU with the largest second not above the target, kept for when the passes run out.
    long long best_i = -1, best_W = -1;
    for (int pass = 0;; pass++) {
        if (walk) {
            i = walk_to(map, i, &m.S);
            i += 2 * m.D;
            walk = false;
        }
        if (i >= map.M) i = map.M - 1;
        if (pass == DVD_SEEK_PASSES) {
            if (best_i >= 0 && place_at(map, (uint32_t)best_i, x, seek_sec) == Placed::gone) return seek_done();
            F = cell_holding(x, fed_sector(x.ifoflag), F);
            DPRINTF(3, "seek to %u s: %d passes, VOBU %lld of %lld s kept", seek_sec, pass, best_i, best_W);
            break;
        }
        const Placed placed = place_at(map, i, x, seek_sec);
        if (placed == Placed::gone) return seek_done();
        if (placed == Placed::lost) break;
        F = cell_holding(x, fed_sector(x.ifoflag), F);
        unsigned char nav[NAV_READ];
        if (fread(nav, 1, sizeof nav, file_vob) != sizeof nav) {
            perror("DVD_SeekToSecond => fread : ");
            break;
        }
        if (!dvd_nav_pack(nav)) {
            DPRINTF(2, "VOBU %u at seek %u s: no navigation pack", i, seek_sec);
            return;
        }
        const long long W = (long long)(dvd_be32(nav + 57) / 90000) + tmaps[F].timebase;
        if (W == (long long)seek_sec) {
            fseeko(file_vob, -NAV_READ, SEEK_CUR);
            break;
        }
        if (W < (long long)seek_sec && W > best_W) {
            best_W = W;
            best_i = i;
        }
        if (W < (long long)seek_sec && i >= map.M - 1) {
            if (X + 1 < (uint32_t)tmaps_index && X + 1 < (uint32_t)TMAP_ROWS) {
                if (tmaps[X + 1].timebase < W) break;
                m = {tmaps[X + 1].s_add, m.G, 0};  // the target lies in the next cell
                i = 0;
                walk = true;
                continue;
            }
            g_DVD_cur_cell = 0;
            F = 0;
            dvd_refresh_cell_state();
            break;
        }
        // One VOBU a second of difference.
        const long long step = (long long)i + ((long long)seek_sec - W);
        i = (uint32_t)std::max(step, 0LL);
    }
    ifo.close();
    if (F != g_DVD_cur_cell) {
        g_DVD_cur_cell = F;
        dvd_refresh_cell_state();
    }
    seek_done();
}
