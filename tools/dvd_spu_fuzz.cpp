// Sub-picture units, their packs and IFOs with maps, and the fuzz runs of the subtitle parser and
// the time seek.
#include "tools/dvd_spu_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/drives/drives.h"
#include "library/disc.h"
#include "library/disc/dvd_subtitles.h"
#include "library/disc/dvd_titles.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "tools/fuzz_input.h"

namespace {
constexpr size_t SECTOR = 2048;

// Big-endian, like put32 and get32. It overwrites in place, so b must already reach past at + 1;
// bits above the low 16 are dropped.
void put16(std::string& b, size_t at, uint32_t v) {
    b[at] = (char)(v >> 8);
    b[at + 1] = (char)v;
}
void put32(std::string& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (24 - 8 * i));
}
uint32_t get32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v = v << 8 | (uint8_t)b[at + i];
    return v;
}

// Nibbles of run-length pixel data.
struct Nibbles {
    std::string bytes;
    // True while the low nibble of the last byte is still free.
    bool half = false;
    // Appends the low n nibbles of v, the highest first, so leading zero nibbles are kept.
    void put(unsigned v, int n) {
        for (int k = n - 1; k >= 0; k--) {
            const unsigned d = v >> (4 * k) & 15;
            if (half) {
                bytes.back() = (char)(bytes.back() | d);
            } else {
                bytes += (char)(d << 4);
            }
            half = !half;
        }
    }
    // The free low nibble is already zero, so clearing the flag is enough to start the next row on
    // a whole byte.
    void align() { half = false; }
};

// Each run becomes its length and pixel value as length << 2 | value, in one to four nibbles; the
// leading zeros tell a reader how long the code is. Four pixels of value 1 give 17, written as the
// two nibbles 1 1; twenty give 81, written as 0 5 1.
void encode_row(Nibbles& out, const std::string& row) {
    size_t x = 0;
    while (x < row.size()) {
        const unsigned v = (unsigned)(row[x] - '0') & 3;
        size_t n = 1;
        while (x + n < row.size() && row[x + n] == row[x]) n++;
        // A length of zero in a four-nibble code means the rest of the line. Runs of up to 3 stay
        // with the normal code, which takes one nibble.
        if (x + n == row.size() && n > 3) {
            out.put(v, 4);  // to the end of the line
        } else {
            // A code holds a length of at most 255, so a run of 300 inside a row is written as 255
            // and then 45.
            const unsigned c = (unsigned)std::min<size_t>(n, 255);
            n = c;
            const unsigned code = c << 2 | v;
            out.put(code, c < 4 ? 1 : c < 16 ? 2 : c < 64 ? 3 : 4);
        }
        x += n;
    }
    out.align();
}

bool write_machine_file(const char* path, const std::string& bytes) {
    FILE* f = plat_fopen(path, "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the condition, so the file is closed after a short write as well, and
    // a failed flush counts as failure.
    return fclose(f) == 0 && ok;
}
}  // namespace

// Layout: unit size and control offset (two bytes each), even rows, odd rows, then one or two
// control sequences. Offsets count from the start of the unit, hence the 4 added to the pixel
// data's size. Sizes and offsets are 16 bits wide, so a unit must stay below 65536 bytes.
std::string dvd_spu_unit(const DvdSpuUnit& u) {
    const int width = u.rows.empty() ? 1 : (int)u.rows[0].size();
    const int height = (int)u.rows.size() + u.extra_lines;
    Nibbles px;
    for (size_t r = 0; r < u.rows.size(); r += 2) encode_row(px, u.rows[r]);
    const size_t bottom = 4 + px.bytes.size();
    for (size_t r = 1; r < u.rows.size(); r += 2) encode_row(px, u.rows[r]);
    const size_t control = 4 + px.bytes.size();
    // Four bytes kept for the sequence's date and the offset of the next one, filled in once the
    // commands are complete.
    std::string c(4, '\0');
    c += {3, (char)(u.colors[3] << 4 | u.colors[2]), (char)(u.colors[1] << 4 | u.colors[0])};
    c += {4, (char)(u.contrast[3] << 4 | u.contrast[2]), (char)(u.contrast[1] << 4 | u.contrast[0])};
    const int x_end = u.x_end >= 0 ? u.x_end : u.x + width - 1, y_end = u.y + height - 1;
    // Start and end are 12 bits each, packed into three bytes per axis. For x = 100 and 16 columns
    // the end is 115, giving 06 40 73.
    c += {5, (char)(u.x >> 4), (char)((u.x & 15) << 4 | x_end >> 8), (char)x_end, (char)(u.y >> 4),
          (char)((u.y & 15) << 4 | y_end >> 8), (char)y_end};
    c += {6, 0, 4, (char)(bottom >> 8), (char)bottom};
    c += {1, (char)0xFF};
    put16(c, 0, (uint32_t)u.start_date);
    const size_t second = control + c.size();
    if (u.stop_date >= 0) {
        put16(c, 2, (uint32_t)second);
        std::string s(4, '\0');
        put16(s, 0, (uint32_t)u.stop_date);
        // The last sequence points to itself, which ends the chain; without a stop command the
        // first one does so.
        put16(s, 2, (uint32_t)second);
        s += {2, (char)0xFF};
        c += s;
    } else {
        put16(c, 2, (uint32_t)control);
    }
    std::string unit(4, '\0');
    unit += px.bytes + c;
    put16(unit, 0, (uint32_t)unit.size());
    put16(unit, 2, (uint32_t)control);
    return unit;
}

std::string dvd_spu_packs(const std::string& unit, uint8_t id, uint32_t pts, size_t payload) {
    std::string out;
    // The test for at == 0 gives an empty unit one pack too; the break below then ends the loop.
    for (size_t at = 0; at < unit.size() || at == 0; at += payload) {
        const bool first = at == 0;
        const size_t n = std::min(payload, unit.size() - at);
        // Whatever the payload leaves free at the end of the sector stays 0xFF.
        std::string p(SECTOR, (char)0xFF);
        const char head[] = {0, 0, 1, (char)0xBA, 0x44, 0, 4, 0, 4, 1, 1, (char)0x89, (char)0xC3, (char)0xF8};
        memcpy(p.data(), head, sizeof head);
        const uint8_t H = first ? 5 : 0;
        const char pes[] = {0, 0, 1, (char)0xBD};
        memcpy(p.data() + 14, pes, 4);
        // The length counts what follows it: three header bytes, the PTS if there is one, the
        // sub-stream id and the data. A first pack with 2000 bytes has 2009.
        put16(p, 18, (uint32_t)(3 + H + 1 + n));
        p[20] = (char)0x81;
        p[21] = (char)(first ? 0x80 : 0);
        p[22] = (char)H;
        if (first) {
            // The PTS is spread over five bytes, with marker bits set in the first, third and
            // fifth. 90000 becomes 21 00 05 BF 21.
            p[23] = (char)(0x21 | ((pts >> 30) & 7) << 1);
            p[24] = (char)(pts >> 22);
            p[25] = (char)(((pts >> 15) & 0x7F) << 1 | 1);
            p[26] = (char)(pts >> 7);
            p[27] = (char)((pts & 0x7F) << 1 | 1);
        }
        p[23 + H] = (char)id;
        // The data must fit behind the headers: at most 2019 bytes in the first pack, where the
        // PTS takes five.
        memcpy(p.data() + 24 + H, unit.data() + at, n);
        out += p;
        if (n == 0) break;
    }
    return out;
}

std::string dvd_ifo_with_maps(const std::vector<DvdChainSpec>& chains, const DvdIfoMaps& m) {
    std::string b = dvd_ifo_bytes(chains);
    b[512] = (char)m.video[0];
    b[513] = (char)m.video[1];
    // The count is the full list's length, while the entries written here and in the chains stop
    // at 32.
    b[597] = (char)m.streams.size();
    for (size_t i = 0; i < m.streams.size() && i < 32; i++) {
        const std::string& l = m.streams[i].lang;
        b[598 + 6 * i] = (char)(l.size() == 2 ? 1 : 0);
        if (l.size() == 2) {
            b[600 + 6 * i] = l[0];
            b[601 + 6 * i] = l[1];
        }
    }
    for (size_t k = 0; k < chains.size(); k++) {
        // The chain's offset is in the second half of its 8-byte search pointer and counts from
        // the table's start in sector 1.
        const size_t pgc = SECTOR + get32(b, SECTOR + 8 + 8 * k + 4);
        for (size_t j = 0; j < m.streams.size() && j < 32; j++) {
            const uint8_t n = m.streams[j].number;
            b[pgc + 0x1C + 4 * j] = (char)(0x80 | n);
            b[pgc + 0x1D + 4 * j] = (char)n;
        }
        for (int e = 0; e < 16; e++) put32(b, pgc + 0xA4 + 4 * e, m.palette[e]);
    }
    // The header refers to tables by sector number, so each one appended must begin on a sector
    // boundary.
    b.resize((b.size() + SECTOR - 1) / SECTOR * SECTOR, '\0');
    if (m.time_map) {
        const size_t tmapti = b.size();
        std::string t(8 + 4 * chains.size(), '\0');
        put16(t, 0, (uint32_t)chains.size());
        for (size_t k = 0; k < chains.size(); k++) {
            // Taken before the map is appended, so it is the map's own start; with one chain that
            // is 12.
            put32(t, 8 + 4 * k, (uint32_t)t.size());
            const std::vector<uint32_t> none;
            const std::vector<uint32_t>& e = k < m.time_maps.size() ? m.time_maps[k] : none;
            std::string map(4, '\0');
            map[0] = (char)m.time_unit;
            // A count given in entry_counts replaces the real one, so a map can announce more or
            // fewer entries than it holds.
            put16(map, 2, k < m.entry_counts.size() ? m.entry_counts[k] : (uint32_t)e.size());
            for (uint32_t s : e) {
                map += std::string(4, '\0');
                put32(map, map.size() - 4, s);
            }
            t += map;
        }
        put32(t, 4, (uint32_t)t.size() - 1);
        b += t;
        b.resize((b.size() + SECTOR - 1) / SECTOR * SECTOR, '\0');
        put32(b, 212, (uint32_t)(tmapti / SECTOR));
    }
    const size_t admap = b.size();
    std::string a(4, '\0');
    // The address of the table's last byte: 50 entries give 4 + 200 - 1 = 203.
    put32(a, 0, (uint32_t)(4 * m.vobus.size() + 3));
    for (uint32_t s : m.vobus) {
        a += std::string(4, '\0');
        put32(a, a.size() - 4, s);
    }
    b += a;
    b.resize((b.size() + SECTOR - 1) / SECTOR * SECTOR, '\0');
    put32(b, 228, (uint32_t)(admap / SECTOR));
    return b;
}

int dvd_spu_fuzz_prepare() {
    plat_clock_set_manual(true);
    return 0;
}

int dvd_spu_fuzz_one(const uint8_t* data, size_t size) {
    // Parser state is global, so it is put back before each input; otherwise a result would depend
    // on the inputs run earlier.
    dvd_subtitle_ring_reset();
    pack_parser_reset = 1;
    subtitle_count = 2;
    subtitle_ID[0] = 0x20;
    subtitle_ID[1] = 0x21;
    // The lowest bit of the first byte picks the picture height; the byte is still parsed as part
    // of the first pack.
    TV_picture_line = data != nullptr && size > 0 && (data[0] & 1) ? 576 : 480;
    static std::vector<unsigned char> chunk(16 * SECTOR);
    for (size_t at = 0; at < size; at += chunk.size()) {
        const size_t n = std::min(chunk.size(), size - at);
        memcpy(chunk.data(), data + at, n);
        Parse_DVD_pack(chunk.data(), (int)n);
        // Checked after each chunk, since a unit can be gathered over several packs and chunks.
        must(spu_read_size <= SPU_BUFFER_SIZE && spu_read_size <= SPU_SZ, "gathered length");
    }
    const int units = spu_save_index;
    for (const SPU_Data& s : spu_data) {
        if (s.subtitle_data == nullptr) continue;
        must(s.X_start <= s.X_end && s.X_end < SPU_FRAME_W, "columns in the frame");
        must(s.first_line <= s.last_line, "rows in order");
    }
    dvd_subtitle_ring_reset();
    return units;
}

std::string dvd_spu_fuzz_seed() {
    DvdSpuUnit a;
    a.x = 100;
    a.y = 400;
    a.rows = {"0011112222333300", "0123012301230123", "3333333333333333", "0000000000000000"};
    a.start_date = 10;
    a.stop_date = 200;
    DvdSpuUnit b = a;
    // Each of the 60 rows is a single run to the end of the line, so it takes just two bytes.
    b.rows.assign(60, std::string(700, '1'));
    return dvd_spu_packs(dvd_spu_unit(a), 0x20, 90000) + dvd_spu_packs(dvd_spu_unit(b), 0x21, 180000);
}

namespace {
const std::vector<DvdChainSpec> SEEK_CHAINS = {{{{0, 1100}, {1100, 1400}}}};
}

// Lays out 2500 sectors as two files of 1500 and 1000; s runs on across them. The second cell
// starts at sector 1100 and so crosses from one file into the other. The cell table is filled by
// hand and must agree with SEEK_CHAINS.
int dvd_seek_fuzz_prepare() {
    plat_clock_set_manual(true);
    if (make_dirent("/mnt/cdrom/video_ts", 0777) != 0) return -1;
    const uint32_t files[] = {1500, 1000};
    uint32_t s = 0;
    for (int n = 0; n < 2; n++) {
        std::string bytes;
        for (uint32_t i = 0; i < files[n]; i++) bytes += dvd_vob_sector(s++);
        strvob[n] = VOB{};
        snprintf(strvob[n].fname, sizeof strvob[n].fname, "vts_01_%c.vob", (char)('1' + n));
        strvob[n].size = files[n] * (uint32_t)SECTOR;
        char path[64];
        snprintf(path, sizeof path, "/mnt/cdrom/video_ts/%s", strvob[n].fname);
        if (!write_machine_file(path, bytes)) return -1;
    }
    vob_num = 2;
    // Cells 0-10 s and 11-24 s of one chain.
    tmaps_index = 2;
    // At 50 sectors per half second, 1100 sectors last 11 s and 1400 last 14 s.
    tmaps[0] = TMAP{0, 1099, 1100, 0, 25, 0, 0, 0, 11};
    tmaps[1] = TMAP{1100, 2499, 1400, 0, 25, 0, 0, 0, 14};
    CD_Flag = 2;
    return 0;
}

int dvd_seek_fuzz_one(const uint8_t* data, size_t size) {
    if (!write_machine_file("/mnt/cdrom/video_ts/vts_01_0.ifo",
                            std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    g_DVD_cur_cell = 0;
    vob_no = 0;
    Get_SPUInfo();
    must(subtitle_count <= 32 && (subtitle_count == 0 || subtitle_no < subtitle_count), "stream list");
    // The first three seconds fall in the first cell and the last two in the second; 24 is the
    // title's final second.
    for (uint32_t sec : {0u, 3u, 7u, 12u, 24u}) {
        // Only the cell goes back to the start; vob_no carries over from the seek before.
        g_DVD_cur_cell = 0;
        DVD_SeekToSecond(sec);
        must(g_DVD_cur_cell < (uint32_t)tmaps_index, "current cell");
        must(vob_no >= 0 && vob_no < vob_num, "fed file");
    }
    return subtitle_count;  // the fed file stays open for the next input
}

std::string dvd_seek_fuzz_seed() {
    DvdIfoMaps m;
    m.streams = {{0, "en"}, {1, "zh"}};
    m.time_unit = 2;
    // Twelve entries two seconds apart reach 24 s. Each is a multiple of 50 and so also stands in
    // the VOBU map below.
    m.time_maps = {{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200}};
    for (uint32_t s = 0; s < 2500; s += DVD_TEST_VOBU) m.vobus.push_back(s);
    return dvd_ifo_with_maps(SEEK_CHAINS, m);
}
