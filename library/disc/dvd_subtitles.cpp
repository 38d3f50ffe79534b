// DVD subtitles: gathering sub-picture units out of the VOB packs, decoding them into the ring,
// showing and wiping them on the TV, and the stream list of the title set's IFO.
#include "library/disc/dvd_subtitles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/boot/platform_init.h"
#include "core/log/vexo_debug.h"
#include "library/disc/dvd_ifo_file.h"
#include "library/disc/dvd_titles.h"
#include "platform/display/nexus_surface.h"
#include "platform/nexus_platform.h"
#include "tv_ui/tv_osd.h"

// Gathers sub-picture data pack by pack, decodes each whole unit into a bitmap and draws or wipes
// it on the TV. Parse_DVD_pack passes matching packs to gather, which fills spu_buffer until
// SPU_SZ bytes are in, and prase_SPU_data then turns them into the ring slot at spu_save_index.
// Show_DVD_Subtitle draws the slot at spu_diaplay_index, and Clear_DVD_Subtitle wipes the one at
// spu_clear_index. Get_SPUInfo has to run first: while subtitle_count is 0, parsing, showing and
// clearing return at once.
uint8_t subtitle_count;
// Filled from the front by read_chain with values 0x20 to 0x3F, the same range gather accepts, so
// subtitle_no indexes available streams without gaps.
uint8_t subtitle_ID[SPU_STREAMS];
uint8_t Subpicture_Palette[16][3];
// Set by read_video; tv_line uses it to place a bitmap. 480 means that lines are used unchanged.
uint16_t TV_picture_line = 480;
// old_Stream_ID is the stream of the unit being gathered; 0 means none, which cannot clash with a
// real id because those start at 0x20.
uint8_t PTS_DTS_flags, pack_stuffing_length, PES_header_data_length, Stream_ID, old_Stream_ID;
// spu_read_size counts the bytes gathered so far. At 0 the next payload is taken as the start of a
// unit, and SPU_SZ and SP_DSCQT_SA are read from it.
uint32_t PES_packet_length, SPU_SZ, SP_DSCQT_SA, spu_read_size, PTS;
uint8_t spu_buffer[SPU_BUFFER_SIZE];
// A request flag: a seek sets it to 1, and the next Parse_DVD_pack drops the half-gathered unit
// and sets it back to 0.
uint8_t pack_parser_reset;

namespace {
constexpr int TV_W = 720, TV_H = 480;
// The decoder's work frame; rows are `width` bytes long.
uint8_t g_frame[SPU_FRAME_W * SPU_FRAME_H];

uint8_t next_slot(uint8_t i) { return (uint8_t)(i + 1 >= SPU_RING ? 0 : i + 1); }

// The null pointer marks a slot without a bitmap, so a second call does nothing. The slot's other
// fields stay, and Clear_DVD_Subtitle can still read its lines.
void free_bitmap(SPU_Data& s) {
    if (s.subtitle_data != nullptr) NEXUS_Memory_Free(s.subtitle_data);
    s.subtitle_data = nullptr;
}

// Forgets the unit in progress but leaves the ring alone. spu_buffer needs no clearing, since with
// spu_read_size at 0 the next payload is written from its start.
void reset_gathering() {
    PTS_DTS_flags = pack_stuffing_length = PES_header_data_length = Stream_ID = old_Stream_ID = 0;
    PES_packet_length = SPU_SZ = SP_DSCQT_SA = spu_read_size = PTS = 0;
}

bool listed(uint8_t id) {
    for (int k = 0; k < subtitle_count && k < SPU_STREAMS; k++)
        if (subtitle_ID[k] == id) return true;
    return false;
}

// One pack of private stream 1 carrying a listed sub-picture stream: its payload joins the unit.
void gather(const uint8_t* p, int sector_num, int packs) {
    // The length counts the bytes after its own field, so the PES packet ends at p + 20 +
    // PES_packet_length.
    PES_packet_length = dvd_be16(p + 18);
    PTS_DTS_flags = p[21] >> 6;
    const unsigned H = PES_header_data_length = p[22];
    // The optional header of H bytes follows p[22], and the sub-stream byte comes right after it.
    // H is at most 255, so this reads no further than p[278], inside the pack even before the
    // length is checked.
    const uint8_t id = p[23 + H];
    // Packs of other sub-streams may lie between those of one unit; returning here leaves the
    // gathered bytes and old_Stream_ID as they are.
    if (id < 0x20 || id > 0x3F || !listed(id)) return;
    // The PES packet must hold its header and the sub-stream byte and end inside the pack.
    if (PES_packet_length < H + 4 || 20 + PES_packet_length > (unsigned)DVD_PACK) {
        DPRINTF(2, "sector_num = %d: PES_packet_length = %u, header %u: unit dropped", sector_num,
                (unsigned)PES_packet_length, H);
        reset_gathering();
        return;
    }
    Stream_ID = id;
    if (old_Stream_ID == 0) {
        old_Stream_ID = id;
    } else if (id != old_Stream_ID) {
        DPRINTF(3, "sector_num = %d, spu_read_size = %d, SPU_SZ = %d, Stream_ID = 0x%02x, old_Stream_ID = 0x%02x, "
                   "size >> 11 = %d",
                sector_num, (int)spu_read_size, (int)SPU_SZ, id, old_Stream_ID, packs);
        // Another stream's unit starts: the incomplete one can never be whole.
        spu_read_size = 0;
        old_Stream_ID = id;
    }
    // A flag value of 2 or 3 means that the header carries a PTS, in five bytes with marker bits
    // between its parts. Bytes 21 00 05 BF 21 give 0 + (2 << 15) + (191 << 7) + 16 = 90000, one
    // second at 90 kHz. The sum is kept in 32 bits, so the top bit of the 33-bit stamp is lost.
    if (PTS_DTS_flags > 1 && H != 0) {
        PTS = ((uint32_t)((p[23] & 0x0E) >> 1) << 30) + ((uint32_t)(p[24] << 7 | p[25] >> 1) << 15) +
              (uint32_t)(p[26] << 7) + (uint32_t)(p[27] >> 1);
        // The stamp goes straight into the slot the unit will be decoded into. Packs without a PTS
        // leave it, so a unit spread over several packs keeps the stamp of its first.
        spu_data[spu_save_index].PTS = PTS;
        spu_data[spu_save_index].Stream_ID = id;
    }
    // Three fixed header bytes, H optional ones and the sub-stream byte are taken off; the length
    // check above keeps this from going below zero. With length 2028 and H = 5 the payload is 2019
    // bytes from p + 29, ending exactly at byte 2048.
    const unsigned payload = PES_packet_length - H - 4;
    if (spu_read_size == 0) {
        // A unit opens with its own total size and the offset of its control table, both counted
        // from the unit's first byte. They hold for all the packs that follow.
        SPU_SZ = dvd_be16(p + 24 + H);
        SP_DSCQT_SA = dvd_be16(p + 26 + H);
    }
    // This bounds the memcpy below: the unit must fit the buffer, and the payload must not run
    // past the unit's stated size.
    if (SPU_SZ > SPU_BUFFER_SIZE || spu_read_size + payload > SPU_SZ) {
        DPRINTF(2, "sector_num = %d: SPU_SZ = %u, gathered %u + %u: unit dropped", sector_num, (unsigned)SPU_SZ,
                (unsigned)spu_read_size, payload);
        reset_gathering();
        return;
    }
    memcpy(spu_buffer + spu_read_size, p + 24 + H, payload);
    spu_read_size += payload;
    // The check above keeps the count from passing SPU_SZ, so equality is enough to detect the
    // end. A unit of 3000 bytes might arrive as 2019 and then 981.
    if (spu_read_size == SPU_SZ) {
        prase_SPU_data(SP_DSCQT_SA, SPU_SZ);
        // With both at 0 the next pack may start a unit of any listed stream. Units of unselected
        // streams are decoded too; Show_DVD_Subtitle discards them.
        spu_read_size = 0;
        old_Stream_ID = 0;
    }
}

// The display area and pixel-data offsets a unit's control sequences set.
struct Controls {
    // Used as the row length of the work frame and the bitmap. The default keeps it above zero for
    // a unit that sets no display area.
    int width = SPU_FRAME_W;
    int x_start = 0, x_end = 0, y_start = 0, y_end = 0;
    // Byte offsets of the two fields' pixel data from the start of the unit.
    unsigned top = 0, bottom = 0;
};

// Walks the control sequences from addr to size: a sequence header (date, next) at addr and at
// each "next" offset, single command bytes elsewhere. A command whose arguments would pass the
// unit's end ends the walk. Dates count in 1/87 s.
Controls read_controls(SPU_Data& slot, unsigned addr, unsigned size) {
    Controls c;
    const uint8_t* b = spu_buffer;
    // next starts equal to at, so the first four bytes are read as a sequence header.
    unsigned at = addr, next = addr, date = 0;
    // Each pass moves at forward by at least one byte, so the walk ends even when a sequence's
    // next offset points back or to itself.
    while (at < size) {
        if (at == next) {
            if (at + 4 > size) break;
            date = dvd_be16(b + at);
            next = dvd_be16(b + at + 2);
            at += 4;
            continue;
        }
        const uint8_t cmd = b[at++];
        // Argument bytes for commands 0 to 6. Other bytes count as commands without arguments, so
        // the walk steps over them one at a time.
        static constexpr unsigned ARGS[7] = {0, 0, 0, 2, 2, 6, 4};
        const unsigned args = cmd < 7 ? ARGS[cmd] : 0;
        if (at + args > size) break;
        const uint8_t* a = b + at;
        at += args;
        switch (cmd) {
        // The date of the enclosing sequence becomes milliseconds: 261 gives 261 * 1000 / 87 =
        // 3000. The largest 16-bit date times 1000 still fits in 32 bits.
        case 0x01: slot.delay_ms = date * 1000 / 87; break;
        case 0x02: slot.clear_ms = date * 1000 / 87; break;
        case 0x03:
        case 0x04: {
            // The nibbles arrive for pixel value 3 first. Bytes 32 10 give v[3] = 3, v[2] = 2,
            // v[1] = 1 and v[0] = 0, so a decoded pixel value can index the array directly.
            uint8_t* v = cmd == 0x03 ? slot.PXD_color : slot.PXD_contrast;
            v[3] = a[0] >> 4;
            v[2] = a[0] & 15;
            v[1] = a[1] >> 4;
            v[0] = a[1] & 15;
            break;
        }
        case 0x05:
            // The area is kept inside the work frame, at least one pixel wide and high.
            c.x_end = std::min((a[1] & 15) << 8 | a[2], SPU_FRAME_W - 1);
            // Start and end are packed as two 12-bit numbers in three bytes: 00 02 CF means 0 and
            // 719. The end is limited first because the start is then limited to it, which keeps
            // start <= end.
            c.x_start = std::min(a[0] << 4 | a[1] >> 4, c.x_end);
            c.y_end = std::min((a[4] & 15) << 8 | a[5], SPU_FRAME_H - 1);
            c.y_start = std::min(a[3] << 4 | a[4] >> 4, c.y_end);
            // Both ends belong to the area, so 0 to 719 is 720 pixels.
            c.width = c.x_end - c.x_start + 1;
            // Show_DVD_Subtitle works out the bitmap's row length from these two again, so they
            // must agree with width.
            slot.X_start = (uint16_t)c.x_start;
            slot.X_end = (uint16_t)c.x_end;
            break;
        case 0x06:
            c.top = dvd_be16(a);
            c.bottom = dvd_be16(a + 2);
            break;
        default: break;  // forced start, end of sequence and unknown bytes
        }
    }
    return c;
}

// Nibble n of the unit.
unsigned nibble(unsigned n) { return n & 1 ? spu_buffer[n >> 1] & 15 : spu_buffer[n >> 1] >> 4; }

// The rows and counts the pixel decoding found.
struct Decoded {
    // 0 in first_line also stands for "no pixel found yet". A unit without visible pixels ends
    // with 0 and 0, which prase_SPU_data turns into one blank row.
    int first_line = 0, last_line = 0;
    long total = 0;
    int cleared_to = 0;  // the work frame's rows from the area's top up to this one are clean
};

// Run-length pixel data of both fields into the work frame; the data lies before the control
// table (nibbles below 2 x addr).
Decoded decode_pixels(const Controls& c, unsigned addr) {
    Decoded d;
    const unsigned end = 2 * addr;
    // Both fields must start before the control table. With addr 0, which prase_SPU_data passes
    // for a rejected unit, this is always true and nothing is decoded.
    if (c.top >= addr || c.bottom >= addr) {
        DPRINTF(2, "pixel data at %u and %u outside the %u bytes before the control table", c.top, c.bottom, addr);
        return d;
    }
    unsigned n = 2 * c.top;
    int x = 0, y = c.y_start;
    const int last_row = c.y_end & 1 ? c.y_end : c.y_end - 1;  // where decoding ends
    const int beyond = c.y_end & 1 ? c.y_end : c.y_end + 1;    // past the area in this field
    bool bottom_field = false;
    int& cleared = d.cleared_to;  // rows from y_start up to this one are cleared
    cleared = c.y_start;
    while (n < end) {
        // A run is one to four nibbles long, and leading zero bits tell how many. The low two bits
        // are the pixel value, the rest the count: D is 3 pixels of value 1, 26 is 9 of value 2,
        // 07D is 31 of value 1, and 0190 is 100 of value 0.
        unsigned v = nibble(n), count = 0;
        unsigned len;
        if (v >= 4) {
            len = 1;
        } else if (v >= 1) {
            len = 2;
        } else if (n + 1 < end && nibble(n + 1) >= 4) {
            len = 3;
        } else {
            len = 4;
        }
        // A code cut off by the control table is not decoded; the rows found so far are kept.
        if (n + len > end) break;
        for (unsigned k = 1; k < len; k++) v = v << 4 | nibble(n + k);
        if (len == 1) {
            count = v >> 2;
        } else if (len == 2) {
            count = (v & 0x3C) >> 2;
        } else if (len == 3) {
            count = (v & 0xFC) >> 2;
        } else if (v >= 0x100) {
            count = (v & 0x3FC) >> 2;
        } else if (v <= 3) {
            // A four-nibble code with a zero count fills the rest of the line: 0002 at x = 700 of
            // 720 gives 20 pixels of value 2. Values from 4 to 0xFF belong to no valid code and
            // end the decoding.
            count = (unsigned)(c.width - x);
        } else {
            printf("%s %d : spu_buffer[%d] = 0x%02x, data = 0x%04x, i = %d =====> UNKNOW !!! line = %d\n", __func__,
                   __LINE__, (int)(n >> 1), spu_buffer[n >> 1], v, (int)n, y);
            break;
        }
        n += len;
        // x is below width whenever a run starts, so the subtraction stays positive, and the cut
        // keeps the write inside row y.
        if (count > (unsigned)(c.width - x)) {
            // A run past the line's end stops at it.
            printf("%s %d : ERROR!!! pixel_count = %d, width = %d, x_pos = %d\n", __func__, __LINE__, (int)count,
                   c.width, x + (int)count);
            count = (unsigned)(c.width - x);
        }
        const uint8_t value = (uint8_t)(v & 3);
        if (y >= cleared) {  // rows are cleared as decoding first reaches them
            // The clearing includes the other field's rows that were passed over. From y_start 2,
            // row 2 clears itself and row 4 clears rows 3 and 4, so the second field later fills
            // its rows without wiping the first field's.
            memset(g_frame + (size_t)cleared * c.width, 0, (size_t)(y + 1 - cleared) * c.width);
            cleared = y + 1;
        }
        uint8_t* at = g_frame + (size_t)y * c.width + x;
        if (count <= 8) {
            for (unsigned k = 0; k < count; k++) at[k] = value;
        } else {
            memset(at, value, count);
        }
        if (value != 0) {
            if (d.first_line == 0) d.first_line = y;
            if (y > d.last_line) d.last_line = y;
        }
        x += (int)count;
        d.total += count;
        // Line-end handling waits until the row is full; a row may take many runs.
        if (x < c.width) continue;
        x = 0;
        // The rows of one field are every second line of the picture.
        y += 2;
        // Each line's data starts on a byte boundary, so an odd n means a filler nibble that must
        // be 0: n = 7 is checked and skipped to 8. As end is even, an odd n is still below it.
        if (n & 1) {
            if (nibble(n) != 0) {
                printf("%s %d : i = %d, spu_buffer[%d] = 0x%02x, data = 0x%02x, =====> UNKNOW !!! dummy data for "
                       "adjustment\n",
                       __func__, __LINE__, (int)n, (int)(n >> 1), spu_buffer[n >> 1], nibble(n));
                break;
            }
            n++;
        }
        // The first field is complete, so decoding jumps to the second field's own offset and
        // starts one line lower. If y_start is the frame's last row, that line lies outside it,
        // and the height check below ends the loop.
        if (y > beyond && n < end && !bottom_field) {
            bottom_field = true;
            y = c.y_start + 1;
            n = 2 * c.bottom;
        } else if (y == last_row) {
            break;
        }
        if (y >= SPU_FRAME_H) break;  // nothing below the work frame
    }
    return d;
}

// The bitmap's place on a 480-line TV for the title set's picture height.
int tv_line(int line) {
    switch (TV_picture_line) {
    case 576: return line * 5 / 6;
    case 288: return line * 6 / 5;
    case 240: return line * 2;
    default: return line;
    }
}
}  // namespace

void prase_SPU_data(unsigned int addr, unsigned int size) {
    SPU_Data& slot = spu_data[spu_save_index];
    // PTS and Stream_ID are left out of this reset because gather has already stored them for this
    // unit.
    slot.delay_ms = slot.clear_ms = 0;
    slot.X_start = slot.X_end = 0;
    if (size > SPU_BUFFER_SIZE || addr >= size) {
        DPRINTF(2, "control table at %u outside the unit of %u bytes", addr, size);
        // With both at 0 the control walk and the pixel decoding do nothing, and the unit goes on
        // as a single blank row.
        addr = size = 0;
    }
    const Controls c = read_controls(slot, addr, size);
    const Decoded d = decode_pixels(c, addr);
    slot.first_line = (uint16_t)d.first_line;
    slot.last_line = (uint16_t)d.last_line;
    // The ring has come round to a slot whose bitmap was not freed yet. The older bitmap gives way
    // to the new unit, and the PTS printed may already be the new one's.
    if (slot.subtitle_data != nullptr) {
        printf("spu_save_index = %d FULL???, PTS = %d\n", spu_save_index, (int)slot.PTS);
        free_bitmap(slot);
    }
    // Just the span from the first to the last row with a visible pixel is stored, at least one
    // row. Rows 400 to 431 at width 720 take 32 * 720 = 23040 bytes.
    const size_t rows = (size_t)(d.last_line - d.first_line + 1);
    void* bitmap = nullptr;
    // On failure spu_save_index stays where it is, so the next unit uses this slot again.
    if (NEXUS_Memory_Allocate(rows * c.width, nullptr, &bitmap) != NEXUS_SUCCESS || bitmap == nullptr) {
        printf("spu_data[%d].subtitle_data = NULL\n", spu_save_index);
        return;
    }
    slot.subtitle_data = static_cast<uint8_t*>(bitmap);  // zero-filled
    // Rows the decoding never reached (line 0 of a unit without a pixel) stay zero.
    const int from = std::max(d.first_line, c.y_start), to = std::min(d.last_line + 1, d.cleared_to);
    // A unit without pixels has nothing to copy: with y_start 400, from is 400 and to is at most
    // 1.
    if (to > from)
        memcpy(slot.subtitle_data + (size_t)(from - d.first_line) * c.width, g_frame + (size_t)from * c.width,
               (size_t)(to - from) * c.width);
    // The bitmap is moved, not scaled: both lines shift by the same amount, so its height still
    // matches the stored rows. At 576 lines, rows 480 to 539 become 400 to 459.
    const int moved = tv_line(d.first_line) - d.first_line;
    slot.first_line = (uint16_t)(d.first_line + moved);
    slot.last_line = (uint16_t)(d.last_line + moved);
    // The index moves on last, when the bitmap and the final line numbers are in the slot.
    spu_save_index = next_slot(spu_save_index);
    const long lines = c.y_end - c.y_start;
    if (d.total != c.width * lines)
        printf("%s %d : NG, total_pixel = %ld, %d * %ld = %ld, Y = %d~%d\n", __func__, __LINE__, d.total, c.width,
               lines, c.width * lines, c.y_start, c.y_end);
}

void Parse_DVD_pack(unsigned char* addr, int size) {
    // Handled before the early return, so the request is also used up while there are no subtitle
    // streams.
    if (pack_parser_reset != 0) {
        reset_gathering();
        pack_parser_reset = 0;
    }
    if (subtitle_count == 0 || addr == nullptr || size <= 0) return;
    if (subtitle_no >= subtitle_count) subtitle_no = 0;
    // Bytes after the last whole pack are ignored.
    const int packs = size / DVD_PACK;
    for (int k = 0; k < packs; k++) {
        const uint8_t* p = addr + (size_t)k * DVD_PACK;
        // A block without the pack start code 00 00 01 BA is skipped and leaves the unit in
        // progress untouched.
        if (!(p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA)) {
            DPRINTF(3, "sector_num = %d", k);
            continue;
        }
        pack_stuffing_length = p[13] & 7;
        // Private stream 1, start code 00 00 01 BD, is looked for right after the 14-byte pack
        // header.
        if (!(p[14] == 0 && p[15] == 0 && p[16] == 1 && p[17] == 0xBD)) continue;
        gather(p, k, packs);
    }
}

void Show_DVD_Subtitle(void) {
    if (subtitle_count == 0) return;
    if (subtitle_no >= subtitle_count) subtitle_no = 0;
    SPU_Data& s = spu_data[spu_diaplay_index % SPU_RING];
    // Each call uses up one slot, whether it is drawn or dropped here, so a run of units from
    // other streams takes as many calls to pass.
    if (s.Stream_ID != subtitle_ID[subtitle_no]) {
        free_bitmap(s);  // a unit of another stream
        spu_diaplay_index = next_slot(spu_diaplay_index % SPU_RING);
        return;
    }
    // The previous subtitle is wiped before the new one is drawn. This must come before
    // spu_clear_index changes, since Clear_DVD_Subtitle finds the old lines through it.
    if (spu_data[spu_clear_index % SPU_RING].subtitle_data != nullptr && spu_clear_index != spu_diaplay_index)
        Clear_DVD_Subtitle();
    spu_clear_index = spu_diaplay_index;
    uint32_t colour[4];
    for (int k = 0; k < 4; k++) {
        const uint8_t* rgb = Subpicture_Palette[s.PXD_color[k] & 15];
        // Contrast 0 to 15 becomes alpha 0 to 255 by multiplying by 17: 8 gives 136 and 15 gives
        // 255. The word is laid out as alpha, red, green, blue.
        colour[k] = (uint32_t)(s.PXD_contrast[k] & 15) * 0x11 << 24 | (uint32_t)rgb[0] << 16 | (uint32_t)rgb[1] << 8 | rgb[2];
    }
    if (s.subtitle_data != nullptr) {
        NEXUS_SurfaceMemory mem{};
        // The turn covers the surface check, the drawing and the flush, and its scope ends before
        // Shwo_TVContentOnHDSurface is called.
        OsdDrawTurn turn(g_osd_draw_mutex);
        if (g_surface_TV != nullptr && NEXUS_Surface_GetMemory(g_surface_TV, &mem) == NEXUS_SUCCESS) {
            const uint8_t* p = s.subtitle_data;
            const int width = s.X_end - s.X_start + 1;
            // Lines moved below the TV picture and columns past it are not drawn.
            const int lines = std::min<int>(s.last_line, TV_H - 1) - s.first_line + 1;
            const int cols = std::min<int>(s.X_end, TV_W - 1) - s.X_start + 1;
            // p moves by the full bitmap width even when fewer columns are drawn, so cut-off
            // columns do not shift the next row. A lines value of 0 or less draws nothing.
            for (int r = 0; r < lines; r++, p += width) {
                // The pitch is in bytes, so the line is found on a byte pointer before the cast to
                // 32-bit pixels.
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mem.buffer) +
                                                        (size_t)(s.first_line + r) * mem.pitch) + s.X_start;
                for (int k = 0; k < cols; k++) {
                    const uint32_t c = colour[p[k] & 3];
                    // Fully transparent pixels leave the surface as it was; the others replace it,
                    // alpha included, without blending.
                    if ((c >> 24) != 0) row[k] = c;
                }
            }
            NEXUS_Surface_Flush(g_surface_TV);
        }
    }
    Shwo_TVContentOnHDSurface();
    // The bitmap is not freed here. It stays in the slot, now also at spu_clear_index, until the
    // subtitle is wiped.
    spu_diaplay_index = next_slot(spu_diaplay_index % SPU_RING);
}

namespace {
// The TV lines a subtitle covers, full width.
void erase_lines(const SPU_Data& s) {
    // A bitmap that starts below the TV picture was not drawn, so there is nothing to wipe.
    if (s.first_line >= TV_H) return;
    const int last = std::min<int>(s.last_line, TV_H - 1);
    if (last >= s.first_line) TV_FillSurface(0, s.first_line, TV_W, last - s.first_line + 1, 0);
}
}  // namespace

void Clear_DVD_Subtitle(void) {
    if (subtitle_count == 0) return;
    if (subtitle_no >= subtitle_count) subtitle_no = 0;
    SPU_Data& s = spu_data[spu_clear_index % SPU_RING];
    // On a mismatch nothing is wiped; the clear index just catches up with the display index.
    if (s.Stream_ID != subtitle_ID[subtitle_no]) {
        printf("%s %d : subtitle_ID[subtitle_no] = 0x%02x, spu_data[spu_clear_index].Stream_ID = 0x%02x, %d, %d =====> "
               "Stream_ID not match\n\n",
               __func__, __LINE__, subtitle_ID[subtitle_no], s.Stream_ID, spu_clear_index, spu_diaplay_index);
        spu_clear_index = spu_diaplay_index;
        return;
    }
    erase_lines(s);
    // The slot index stays, but the null bitmap tells Show_DVD_Subtitle that this subtitle needs
    // no further wiping.
    free_bitmap(s);
}

// Each bitmap is freed before its slot is overwritten, or the pointer would be lost. The TV is not
// touched, so dvd_subtitle_erase_shown has to run first if a subtitle is on screen: it needs the
// slot's lines.
void dvd_subtitle_ring_reset(void) {
    for (SPU_Data& s : spu_data) {
        free_bitmap(s);
        s = SPU_Data{};
    }
    spu_save_index = spu_diaplay_index = spu_clear_index = 0;
}

// Wipes the TV lines but keeps the bitmap and the indices, so the slot still has to be freed by
// one of the other functions.
void dvd_subtitle_erase_shown(void) {
    const SPU_Data& s = spu_data[spu_clear_index % SPU_RING];
    if (s.subtitle_data != nullptr) erase_lines(s);
}

void dvd_subtitle_ring_drop_shown(void) {
    // Frees the slots from the clear index up to, but not including, the display index: with 2 and
    // 4, slots 2 and 3 go. Units still waiting to be shown are kept, and equal indices free
    // nothing.
    for (uint8_t i = spu_clear_index % SPU_RING; i != spu_diaplay_index % SPU_RING; i = next_slot(i)) {
        free_bitmap(spu_data[i]);
        spu_data[i] = SPU_Data{};
    }
    spu_clear_index = spu_diaplay_index;
}

// Fixed-point conversion from video-range YCrCb: the factors are scaled by 256000, so the shift by
// 8 leaves thousandths. For red with Cr = 128, Y = 235 gives 477921 - 222921 = 255000, thus 255,
// and Y = 16 gives 0. Colours outside the RGB range are clamped.
void dvd_palette_rgb(int Y, int Cr, int Cb, uint8_t rgb[3]) {
    const int r = (((Y * 0x48C62 + Cr * 0x63C07) >> 8) - 0x366C9) / 1000;
    const int g = (((Y * 0x48C62 - Cb * 0x187C3 - Cr * 0x32CF8) / 256) + 0x21198) / 1000;
    const int b = (((Y * 0x48C62 + Cb * 0x7E13C) >> 8) - 0x43964) / 1000;
    rgb[0] = (uint8_t)std::clamp(r, 0, 255);
    rgb[1] = (uint8_t)std::clamp(g, 0, 255);
    rgb[2] = (uint8_t)std::clamp(b, 0, 255);
}

// Returns a pointer into the static table, which the caller must not free, or null when the two
// letters are not listed.
const LanguageSymbol* dvd_language(char a, char b) {
    for (const LanguageSymbol& l : LANGUAGE_SYMBOLS)
        if (l.type[0] == a && l.type[1] == b) return &l;
    return nullptr;
}

namespace {
// Byte offsets in the title set's IFO: the sector of the program chain table, the video
// attributes, and the sub-picture count, whose attribute records start two bytes later.
constexpr long VTS_PGCIT_AT = 204, VIDEO_ATTR_AT = 512, SPU_COUNT_AT = 596;
constexpr int PGC_SEARCH_MAX = 256;

// Labels of the first `count` sub-picture attribute records.
void read_labels(const DvdIfoFile& ifo) {
    // This has to run before read_chain, which lowers subtitle_count to the streams available in a
    // chain.
    for (int i = 0; i < subtitle_count; i++) {
        unsigned char r[6];
        if (!ifo.read(SPU_COUNT_AT + 2 + 6L * i, r, sizeof r)) return;
        // The low two bits equal to 1 mean that the record carries a language code in bytes 2 and
        // 3.
        if ((r[0] & 3) != 1) {
            DPRINTF(3, "Sub-picture tpye Not specified, i = %d, subtitle_count = %d", i, subtitle_count);
            continue;
        }
        const LanguageSymbol* l = dvd_language((char)r[2], (char)r[3]);
        char* label = subtitle_Language[i];
        memset(label, 0, sizeof subtitle_Language[i]);
        if (l != nullptr) {
            memcpy(label, l->ChineseName, std::min<size_t>(4, strlen(l->ChineseName)));
            DPRINTF(3, "subtitle %d: %s", i, l->EnglishName);
        } else {
            // A code missing from the table is shown as its own two letters.
            label[0] = (char)r[2];
            label[1] = (char)r[3];
        }
    }
}

// Picture height and aspect from the title set's video attributes; the aspect, or -1.
int read_video(const DvdIfoFile& ifo) {
    unsigned char v[2];
    if (!ifo.read(VIDEO_ATTR_AT, v, sizeof v)) return -1;
    // A first byte of 5C gives standard 1 and aspect 3, so the height is 576, or 288 when the
    // resolution field is 3. Standard 0 gives 480 or 240 in the same way.
    const int standard = (v[0] >> 4) & 3, resolution = (v[1] >> 3) & 7;
    if (standard == 0 && resolution <= 3) {
        TV_picture_line = resolution == 3 ? 240 : 480;
    } else if (standard == 1 && resolution <= 3) {
        TV_picture_line = resolution == 3 ? 288 : 576;
    } else {
        TV_picture_line = 480;
        DPRINTF(3, "TV_picture_line = %d", TV_picture_line);
    }
    DPRINTF(3, "aspect = %d, display mode = %d, TV_picture_line = %d", (v[0] >> 2) & 3, v[0] & 3, TV_picture_line);
    return (v[0] >> 2) & 3;
}

// One program chain at byte pgc: its streams and palette; false when a read failed.
bool read_chain(const DvdIfoFile& ifo, int i, long long pgc, int aspect) {
    unsigned char t[3];
    if (!ifo.read(pgc + 4, t, sizeof t)) return false;
    // A chain without playing time is passed over; returning true lets the search go on to the
    // next one.
    if (t[0] == 0 && t[1] == 0 && t[2] == 0) {
        DPRINTF(3, "PGC %d : Playback Time is zeor", i);
        return true;
    }
    unsigned char words[SPU_STREAMS][4];
    unsigned char pal[16][4];
    // subtitle_count is at most SPU_STREAMS here, so the words fit the array. Both reads come
    // before any global changes, so a failed one leaves the earlier list and palette in place.
    if (!ifo.read(pgc + 0x1C, words, 4L * subtitle_count) || !ifo.read(pgc + 0xA4, pal, sizeof pal)) return false;
    if (aspect != 0 && aspect != 3) DPRINTF(3, "Unknow Aspect_ratio = %d", aspect);
    int k = 0;
    for (int j = 0; j < subtitle_count; j++) {
        if ((words[j][0] & 0x80) == 0) {
            DPRINTF(3, "The stream is not available in this PGC. (i(pgc) = %d, j(spu) = %d)", i, j);
            continue;
        }
        // The stream number depends on the aspect: byte 0 serves 4:3 and byte 1 the others. A word
        // starting 81 03 gives 0x21 for aspect 0 and 0x23 for aspect 3. k never passes j, so the
        // list closes up over unavailable streams.
        subtitle_ID[k++] = (uint8_t)(0x20 + (aspect == 0 ? words[j][0] & 0x1F : words[j][1] & 0x1F));
    }
    subtitle_count = (uint8_t)k;
    if (subtitle_no >= subtitle_count) subtitle_no = 0;
    // Each palette entry has four bytes; the first is not used, and the others are Y, Cr and Cb in
    // that order.
    for (int e = 0; e < 16; e++) dvd_palette_rgb(pal[e][1], pal[e][2], pal[e][3], Subpicture_Palette[e]);
    return true;
}
}  // namespace

void Get_SPUInfo(void) {
    // The title set comes from the current cell, so g_DVD_cur_cell must be up to date before the
    // call. An index outside the table falls back to row 0.
    const int cell = g_DVD_cur_cell < (uint32_t)TMAP_ROWS ? (int)g_DVD_cur_cell : 0;
    char path[128];
    dvd_ifo_path(tmaps[cell].ifoflag, path, sizeof path);
    DvdIfoFile ifo(path);
    // When the IFO does not open, the previous stream list and palette stay in use.
    if (!ifo.is_open()) return;
    unsigned char n[2];
    if (!ifo.read(SPU_COUNT_AT, n, sizeof n)) return;
    subtitle_count = n[1] & 0x3F;
    if (subtitle_count > SPU_STREAMS) {
        // More streams than a title set may hold: the list cannot be trusted.
        DPRINTF(2, "subtitle_count = %d: subtitles off", subtitle_count);
        subtitle_count = 0;
    }
    if (subtitle_no >= subtitle_count) subtitle_no = 0;
    if (subtitle_count == 0) return;
    read_labels(ifo);
    const int aspect = read_video(ifo);
    uint32_t sector;
    unsigned char head[2];
    if (aspect < 0 || !ifo.be32(VTS_PGCIT_AT, &sector)) return;
    const long long pgcit = (long long)sector * DVD_PACK;
    if (!ifo.read(pgcit, head, sizeof head)) return;
    const int chains = std::min<int>(dvd_be16(head), PGC_SEARCH_MAX);
    // Each chain with a playing time replaces the list and palette, so those of the last one read
    // remain.
    for (int i = 0; i < chains; i++) {
        uint32_t offset;
        // Entries are 8 bytes long after an 8-byte head, with the offset in their second half:
        // entry 0 is read at byte 12, entry 1 at byte 20. The offset counts from the start of the
        // table.
        if (!ifo.be32(pgcit + 8 + 8LL * i + 4, &offset)) return;
        if (!read_chain(ifo, i, pgcit + offset, aspect)) return;
    }
}

// Two-letter code, Chinese name, English name. dvd_language takes the first match from the top, so
// order matters only for repeated codes; "id" and "in" are separate rows for the same language.
const LanguageSymbol LANGUAGE_SYMBOLS[LANGUAGE_ROWS] = {
    {"aa", "阿法尔语", "Afar"},
    {"ab", "阿布哈兹语", "Abkhazian"},
    {"ae", "阿维斯陀语", "Avestan"},
    {"af", "南非荷兰语", "Afrikaans"},
    {"ak", "阿坎语", "Akan"},
    {"am", "阿姆哈拉语", "Amharic"},
    {"an", "阿拉贡语", "Aragonese"},
    {"ar", "阿拉伯语", "Arabic"},
    {"as", "阿萨姆语", "Assamese"},
    {"av", "阿瓦尔语", "Avaric"},
    {"ay", "艾马拉语", "Aymara"},
    {"az", "阿塞拜疆语", "Azerbaijani"},
    {"ba", "巴什基尔语", "Bashkir"},
    {"be", "白俄罗斯语", "Belarusian"},
    {"bg", "保加利亚语", "Bulgarian"},
    {"bh", "比哈尔语", "Bihari languages"},
    {"bi", "比斯拉玛语", "Bislama"},
    {"bm", "班巴拉语", "Bambara"},
    {"bn", "孟加拉语", "Bengali"},
    {"bo", "藏语", "Tibetan"},
    {"br", "布里多尼语", "Breton"},
    {"bs", "波斯尼亚语", "Bosnian"},
    {"ca", "加泰罗尼亚语", "Catalan; Valencian"},
    {"ce", "车臣语", "Chechen"},
    {"ch", "查莫罗语", "Chamorro"},
    {"co", "科西嘉语", "Corsican"},
    {"cr", "克里语", "Cree"},
    {"cs", "捷克语", "Czech"},
    {"cu", "古教會斯拉夫語", "Old Church Slavonic"},
    {"cv", "楚瓦什语", "Chuvash"},
    {"cy", "威尔士语", "Welsh"},
    {"da", "丹麦语", "Danish"},
    {"de", "德语", "German"},
    {"dv", "迪维希语", "Divehi; Dhivehi; Maldivian"},
    {"dz", "不丹语", "Dzongkha"},
    {"ee", "埃维语", "Ewe"},
    {"el", "现代希腊语", "Greek, Modern (1453-)"},
    {"en", "英语", "English"},
    {"eo", "世界语", "Esperanto"},
    {"es", "西班牙语", "Spanish"},
    {"et", "爱沙尼亚语", "Estonian"},
    {"eu", "巴斯克语", "Basque"},
    {"fa", "波斯语", "Persian"},
    {"ff", "富拉语", "Fulah"},
    {"fi", "芬兰语", "Finnish"},
    {"fj", "斐济语", "Fijian"},
    {"fo", "法罗语", "Faroese"},
    {"fr", "法语", "French"},
    {"fy", "弗里西亚语", "Western Frisian"},
    {"ga", "爱尔兰语", "Irish"},
    {"gd", "苏格兰盖尔语", "Gaelic; Scottish Gaelic"},
    {"gl", "加利西亚语", "Galician"},
    {"gn", "瓜拉尼语", "Guarani"},
    {"gu", "古吉拉特语", "Gujarati"},
    {"gv", "马恩岛语", "Manx"},
    {"ha", "豪萨语", "Hausa"},
    {"he", "希伯来语", "Hebrew"},
    {"hi", "印地语", "Hindi"},
    {"ho", "希里莫图语", "Hiri Motu"},
    {"hr", "克罗地亚语", "Croatian"},
    {"ht", "海地克里奥尔语", "Haitian; Haitian Creole"},
    {"hu", "匈牙利语", "Hungarian"},
    {"hy", "亚美尼亚语", "Armenian"},
    {"hz", "赫雷罗语", "Herero"},
    {"ia", "拉丁国际语", "Interlingua (International Auxiliary Language Association)"},
    {"id", "印尼语", "Indonesian"},
    {"in", "印尼语", "Indonesian"},
    {"ie", "国际语E", "Interlingue; Occidental"},
    {"ig", "伊博语", "Igbo"},
    {"ii", "四川彝语", "Sichuan Yi; Nuosu"},
    {"ik", "依努庇克语", "Inupiaq"},
    {"io", "伊多语", "Ido"},
    {"is", "冰岛语", "Icelandic"},
    {"it", "意大利语", "Italian"},
    {"iu", "伊努伊特语", "Inuktitut"},
    {"ja", "日语", "Japanese"},
    {"jv", "爪哇语", "Javanese"},
    {"ka", "格鲁吉亚语", "Georgian"},
    {"kg", "刚果语", "Kongo"},
    {"ki", "基库尤语", "Kikuyu; Gikuyu"},
    {"kj", "宽亚玛语", "Kuanyama; Kwanyama"},
    {"kk", "哈萨克语", "Kazakh"},
    {"kl", "格陵兰语", "Kalaallisut; Greenlandic"},
    {"km", "高棉语", "Central Khmer"},
    {"kn", "卡纳达语", "Kannada"},
    {"ko", "韩语", "Korean"},
    {"kr", "卡努里语", "Kanuri"},
    {"ks", "克什米尔语", "Kashmiri"},
    {"ku", "库尔德语", "Kurdish"},
    {"kv", "科米语", "Komi"},
    {"kw", "康沃尔语", "Cornish"},
    {"ky", "吉尔吉斯语", "Kirghiz; Kyrgyz"},
    {"la", "拉丁语", "Latin"},
    {"lb", "卢森堡语", "Luxembourgish; Letzeburgesch"},
    {"lg", "干达语", "Ganda"},
    {"li", "林堡语", "Limburgan; Limburger; Limburgish"},
    {"ln", "林加拉语", "Lingala"},
    {"lo", "老挝语", "Lao"},
    {"lt", "立陶宛语", "Lithuanian"},
    {"lu", "卢巴-加丹加语", "Luba-Katanga"},
    {"lv", "拉脱维亚语", "Latvian"},
    {"mg", "马达加斯加语", "Malagasy"},
    {"mh", "马绍尔语", "Marshallese"},
    {"mi", "毛利语", "Maori"},
    {"mk", "马其顿语", "Macedonian"},
    {"ml", "马拉雅拉姆语", "Malayalam"},
    {"mn", "蒙古语", "Mongolian"},
    {"mo", "摩尔达维亚语", "Moldavian"},
    {"mr", "马拉提语", "Marathi"},
    {"ms", "马来语", "Malay"},
    {"mt", "马耳他语", "Maltese"},
    {"my", "缅甸语", "Burmese"},
    {"na", "瑙鲁语", "Nauru"},
    {"nb", "挪威布克莫尔语", "Bokmal, Norwegian; Norwegian Bokmal"},
    {"nd", "北恩德贝勒语", "Ndebele, North; North Ndebele"},
    {"ne", "尼泊尔语", "Nepali"},
    {"ng", "恩敦加语", "Ndonga"},
    {"nl", "荷兰语", "Dutch; Flemish"},
    {"nn", "新挪威语", "Norwegian Nynorsk; Nynorsk, Norwegian"},
    {"no", "书面挪威语", "Norwegian"},
    {"nr", "南恩德贝勒语", "Ndebele, South; South Ndebele"},
    {"nv", "纳瓦霍语", "Navajo; Navaho"},
    {"ny", "尼扬贾语", "Chichewa; Chewa; Nyanja"},
    {"oc", "奥克语", "Occitan (post 1500); Provencal"},
    {"oj", "奥杰布瓦语", "Ojibwa"},
    {"om", "奥洛莫语", "Oromo"},
    {"or", "奥利亚语", "Oriya"},
    {"os", "奥塞梯语", "Ossetian; Ossetic"},
    {"pa", "旁遮普语", "Panjabi; Punjabi"},
    {"pi", "巴利语", "Pali"},
    {"pl", "波兰语", "Polish"},
    {"ps", "普什图语", "Pushto; Pashto"},
    {"pt", "葡萄牙语", "Portuguese"},
    {"qu", "凯楚亚语", "Quechua"},
    {"rm", "利托-罗曼语", "Romansh"},
    {"rn", "基隆迪语", "Rundi"},
    {"ro", "罗马尼亚语", "Romanian; Moldavian; Moldovan"},
    {"ru", "俄语", "Russian"},
    {"rw", "基尼阿万达语", "Kinyarwanda"},
    {"sa", "梵语", "Sanskrit"},
    {"sc", "撒丁语", "Sardinian"},
    {"sd", "信德语", "Sindhi"},
    {"se", "北萨莫斯语", "Northern Sami"},
    {"sg", "桑戈语", "Sango"},
    {"sh", "塞尔维亚-克罗地亚语", "Serbo-Croatian"},
    {"si", "僧加罗语", "Sinhala; Sinhalese"},
    {"sk", "斯洛伐克语", "Slovak"},
    {"sl", "斯洛文尼亚语", "Slovenian"},
    {"sm", "萨摩亚语", "Samoan"},
    {"sn", "绍纳语", "Shona"},
    {"so", "索马里语", "Somali"},
    {"sq", "阿尔巴尼亚语", "Albanian"},
    {"sr", "塞尔维亚语", "Serbian"},
    {"ss", "斯瓦特语", "Swati"},
    {"st", "南索托语", "Sotho, Southern"},
    {"su", "巽他语", "Sundanese"},
    {"sv", "瑞典语", "Swedish"},
    {"sw", "斯瓦希里语", "Swahili"},
    {"ta", "泰米尔语", "Tamil"},
    {"te", "泰卢固语", "Telugu"},
    {"tg", "塔吉克语", "Tajik"},
    {"th", "泰语", "Thai"},
    {"ti", "提格里尼亚语", "Tigrinya"},
    {"tk", "土库曼语", "Turkmen"},
    {"tl", "塔加洛语", "Tagalog"},
    {"tn", "塞茨瓦纳语", "Tswana"},
    {"to", "汤加语 (汤加岛)", "Tonga"},
    {"tr", "土耳其语", "Turkish"},
    {"ts", "宗加语", "Tsonga"},
    {"tt", "塔塔尔语", "Tatar"},
    {"tw", "特威语", "Twi"},
    {"ty", "塔希提语", "Tahitian"},
    {"ug", "维吾尔语", "Uighur; Uyghur"},
    {"uk", "乌克兰语", "Ukrainian"},
    {"ur", "乌尔都语", "Urdu"},
    {"uz", "乌兹别克语", "Uzbek"},
    {"ve", "文达语", "Venda"},
    {"vi", "越南语", "Vietnamese"},
    {"vo", "沃拉普克语", "Volapuk"},
    {"wa", "沃伦语", "Walloon"},
    {"wo", "沃洛夫语", "Wolof"},
    {"xh", "科萨语", "Xhosa"},
    {"yi", "依地语", "Yiddish"},
    {"yo", "约鲁巴语", "Yoruba"},
    {"za", "壮语", "Zhuang; Chuang"},
    {"zh", "中文", "Chinese"},
};
