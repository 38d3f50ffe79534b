// The raw sector reader of video CDs and audio CDs, and the copy of a video CD track into a file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <linux/cdrom.h>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/removable_medium.h"
#include "platform/host/plat_cdrom.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/tv_osd.h"

// Turns the raw sectors of the disc in DiscDevice into a byte stream, and can write one track of
// it to a file. The position is shared state: CurrentCell picks the track, CurrentSector the
// sector, and inneroffset counts the bytes of that sector already handed out, so a later copy_disc
// call goes on where the last one stopped. save_disc finds the track, resets the position, then
// alternates between polling for the Delete key, copy_disc and fwrite until the track ends. The
// track table must be filled first.
unsigned int inneroffset;
char sectorbuffer[DISC_RAW_SECTOR];
char disc_recording;
DiscCopyFailure disc_copy_failure;

namespace {
constexpr uint8_t KEY_DELETE = 0x55;
constexpr int BAR_X = 170, BAR_Y = 239, BAR_H = 12, BAR_W = 404;
constexpr uint32_t RED = 0xFFFF0000;

// Width last drawn of the copy's progress bar (main thread, during a copy).
unsigned g_bar_drawn;

// CDROMREADRAW takes its address from the start of the buffer it fills, as minute, second and
// frame, with 75 frames to a second and a lead of 150 frames. Sector 4350 gives 4500, so 1:00.00.
void request_sector(uint32_t lba) {
    sectorbuffer[0] = (char)((lba + 150) / 4500);
    sectorbuffer[1] = (char)((lba + 150) / 75 % 60);
    sectorbuffer[2] = (char)((lba + 150) % 75);
}

// The reader passed the end of entry `cell` in the disc playback mode: the same track again
// with repeat on, else the next one (the first after the last).
void next_track(unsigned cell) {
    if (g_DVD_RepeatMode == 0) {
        // With CellCount 5, entry 3 leads to 4 and entry 4 wraps to 0.
        CurrentCell = cell + 1 < CellCount ? cell + 1 : 0;
        if (g_video_type == 5) DVD_CellChanged();
    }
    CurrentSector = CellSector[CurrentCell < (unsigned)DISC_CELL_ROWS ? CurrentCell : 0][0];
    WAV_total_read_size = 0;
}
}  // namespace

void disc_reader_at(uint32_t sector) {
    CurrentSector = sector;
    inneroffset = 0;
}

void disc_copy_bar(int width) {
    TV_FillSurface(BAR_X, BAR_Y, std::min(width, BAR_W), BAR_H, RED);
}

int copy_disc(char* buffer, unsigned int size, unsigned int* bytesread) {
    const bool disc_mode = g_DVD_Mode == 1;
    // Both values must switch together: from + payload stays within the 2352 bytes of sectorbuffer
    // in either case (0 + 2352, or 24 + 2324).
    const unsigned payload = disc_mode && g_video_type == 5 ? DISC_RAW_SECTOR : VCD_PAYLOAD;
    const unsigned from = disc_mode && g_video_type == 5 ? 0 : VCD_PAYLOAD_OFFSET;
    unsigned count = 0;
    *bytesread = 0;
    // The entry is fixed for this call, since the main thread may move CurrentCell meanwhile; the
    // end check below must use the same track throughout.
    unsigned cell = CurrentCell;
    if (cell >= CellCount || cell >= (unsigned)DISC_CELL_ROWS) {
        DPRINTF(2, "CurrentCell = %u, CellCount = %u: no track to read", cell, CellCount);
        return 0;
    }
    unsigned step = 1;
    if (!disc_mode) {
        // One 404th of the track per pixel of the bar: 40400 sectors give a step of 100, so 5000
        // sectors read draw 50 pixels. A track under 404 sectors would give 0 and a division by
        // zero below, hence the minimum of 1.
        step = (CellSector[cell][1] - CellSector[cell][0] + 1) / 4 / 101;
        if (step == 0) step = 1;
    }
    memset(sectorbuffer, 0xFF, sizeof sectorbuffer);
    while (count < size) {
        // Must be repeated before each read, because the previous sector's data has overwritten
        // the address bytes.
        request_sector(CurrentSector);
        if (plat_ioctl(DiscDevice, CDROMREADRAW, sectorbuffer) != 0) {
            DPRINTF(3, "DiscDevice = %d", DiscDevice);
            perror("ioctl");
            DPRINTF_MEDIUM_READ(nullptr, "ioctl CDROMREADRAW failed");
            printf("read_disc: error ioctl \n");
            // CurrentSector still names the sector that failed, so another call tries it again;
            // *bytesread counts what was delivered before it.
            return 0;
        }
        // A 4096-byte buffer takes 2324 bytes of one sector and 1772 of the next; the following
        // call reads that second sector again and starts with its remaining 552.
        const unsigned n = std::min(payload - inneroffset, size - count);
        memcpy(buffer + count, sectorbuffer + from + inneroffset, n);
        count += n;
        inneroffset += n;
        *bytesread = count;
        if (inneroffset < payload) return 1;  // the next call goes on inside this sector
        inneroffset = 0;
        CurrentSector++;
        if (!disc_mode && disc_recording == 1) {
            const unsigned w = (CurrentSector - CellSector[cell][0]) / step;
            if (w > g_bar_drawn && w < 405) {
                disc_copy_bar((int)w);
                g_bar_drawn = w;
            }
        }
        // The last sector is inclusive. This test comes before the loop looks at size again, so a
        // track that ends exactly as the buffer fills still returns 2.
        if (CurrentSector > CellSector[cell][1]) {
            if (!disc_mode) {
                DPRINTF(3, "CurrentSector = %ld > CellSector[%d][1] = %ld, read finish !! CurrentCell = %d",
                        (long)CurrentSector, cell, (long)CellSector[cell][1], cell);
                return 2;
            }
            // The reader changes track by itself only while g_DVD_cur_cell still names this entry;
            // if it was moved elsewhere, next_track must not override that choice.
            if (g_DVD_cur_cell == cell) {
                next_track(cell);
                return 1;
            }
        }
    }
    return 1;
}

int save_disc(int copy_cell, char* file_path) {
    disc_copy_failure = DISC_COPY_READ;
    const int cell = disc_item_cell(copy_cell);
    if (cell < 0) {
        DPRINTF(2, "item %d: its track is not in the track table", copy_cell);
        return 0;
    }
    CurrentCell = (unsigned)cell;
    disc_reader_at(CellSector[cell][0]);  // a preview may have stopped inside a sector
    printf("copy path = %s \n", file_path);
    FILE* out = plat_fopen(file_path, "wb");
    if (out == nullptr) {
        printf("save file open fail \n");
        disc_copy_failure = DISC_COPY_WRITE;
        return 0;
    }
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    void* memory = nullptr;
    if (NEXUS_Memory_Allocate(DISC_COPY_BLOCK, &settings, &memory) != NEXUS_SUCCESS) {
        DPRINTF(2, "no memory for the copy");
        fclose(out);
        vexo_main_sync();
        return 0;
    }
    char* block = static_cast<char*>(memory);
    const uint64_t start = plat_clock_ms();
    uint64_t written = 0;
    int result = 0;
    disc_recording = 1;
    g_bar_drawn = 0;
    vexo_uart_drop_keys();  // a Delete typed before the track's copy began cancels nothing
    for (;;) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        const uint8_t key = Box_IR;
        // Clearing the key makes one press count once.
        Box_IR = 0;
        if (key == KEY_DELETE) {
            vexo_main_sync();
            DPRINTF(1, "DISC get delete key");
            COPY_DISC_STATUS = 4;
            result = 1;
            break;
        }
        unsigned got = 0;
        const int r = copy_disc(block, DISC_COPY_BLOCK, &got);
        if (r == 0) {
            printf("copy_disc fail \n");
            break;
        }
        // A block is written whole unless it ends the track. A track of 40 sectors gives one block
        // of 74368 bytes and a last one of 18592.
        const size_t put = r == 2 ? got : DISC_COPY_BLOCK;
        if (fwrite(block, 1, put, out) != put) {
            perror("fwrite");
            DPRINTF(2, "fwrite fail");
            disc_copy_failure = DISC_COPY_WRITE;
            break;
        }
        written += put;
        if (r == 2) {
            printf("copy_disc finish \n");
            result = 1;
            break;
        }
    }
    disc_recording = 0;
    const uint64_t ms = plat_clock_ms() - start;
    DPRINTF(1, "copy time = %llu ms, %llu bytes, speed = %llu KB/s", (unsigned long long)ms, (unsigned long long)written,
            (unsigned long long)(written * 1000 / 1024 / (ms > 0 ? ms : 1)));
    NEXUS_Memory_Free(memory);
    // fclose writes out what is still buffered, so a full drive may show only here. That turns a
    // completed copy into a failure, while a cancelled one keeps its result of 1.
    if (fclose(out) != 0 && result == 1 && COPY_DISC_STATUS != 4) {
        DPRINTF(2, "fwrite fail");
        disc_copy_failure = DISC_COPY_WRITE;
        result = 0;
    }
    vexo_main_sync();
    return result;
}
