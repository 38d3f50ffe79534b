// A DVD's VOB files: locating a title set's sector, the presentation time of a VOBU, and the
// copy of one cell into a song file.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "library/record/song_temp.h"
#include "library/removable_medium.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"

FILE* fvob[DVD_FILE_ROWS];

namespace {
constexpr uint64_t SECTOR = 2048;
constexpr uint8_t KEY_DELETE = 0x55;
constexpr int MAX_READ_ERRORS = 19;
constexpr size_t COPY_BUFFER = 1 << 16;

uint32_t sectors_of(const VOB& v) { return v.size / (uint32_t)SECTOR; }

void close_vobs() {
    for (FILE*& f : fvob) {
        if (f != nullptr) fclose(f);
        f = nullptr;
    }
}

// The next file of the same title set after row v, open for the copy; -1 when there is none.
int next_vob(int v) {
    const int n = v + 1;
    if (n >= vob_num || strvob[n].vobflag != strvob[v].vobflag || fvob[n] == nullptr) return -1;
    rewind(fvob[n]);
    return n;
}

// Removes a song file that was not copied whole.
void drop_file(FILE* out, const char* path) {
    fclose(out);
    plat_remove(path);
    vexo_main_sync();
}
}  // namespace

bool dvd_nav_pack(const unsigned char* b) {
    static const unsigned char pack[4] = {0, 0, 1, 0xBA}, system[4] = {0, 0, 1, 0xBB}, pci[4] = {0, 0, 1, 0xBF};
    return memcmp(b, pack, 4) == 0 && memcmp(b + 14, system, 4) == 0 && memcmp(b + 38, pci, 4) == 0 && b[44] == 0;
}

void dvd_vob_path(int n, char* path, size_t size) {
    snprintf(path, size, "%s/%s/%.*s", CDROM_MOUNT_POINT, "video_ts", (int)sizeof strvob[n].fname, strvob[n].fname);
}

int dvd_locate_sector(int iflag, uint32_t addr, uint64_t* offset) {
    uint64_t before = 0;
    for (int i = 0; i < vob_num && i < DVD_FILE_ROWS; i++) {
        if (strvob[i].vobflag != iflag) continue;
        const uint64_t total = before + sectors_of(strvob[i]);
        if (total > addr) {
            *offset = (addr - before) * SECTOR;
            return i;
        }
        before = total;
    }
    return -1;
}

int MTRecordDVD_Fvob_Find(unsigned long b, int iflag) {
    uint64_t offset;
    const int v = dvd_locate_sector(iflag, (uint32_t)b, &offset);
    return v < 0 ? vob_num : v;
}

int Get_VOBU_PTM(int iflag, unsigned long VOBU_addr) {
    for (int i = 0; i < vob_num && i < DVD_FILE_ROWS; i++) {
        if (strvob[i].size != 0) continue;
        dvd_vob_path(i, strvob[i].path, sizeof strvob[i].path);
        struct stat st;
        if (plat_stat(strvob[i].path, &st) == 0) strvob[i].size = (uint32_t)st.st_size;
    }
    uint64_t offset;
    const int v = dvd_locate_sector(iflag, (uint32_t)VOBU_addr, &offset);
    if (v < 0) return 0;
    char path[128];
    dvd_vob_path(v, path, sizeof path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        perror("Get_VOBU_PTM => fopen");
        return 0;
    }
    unsigned char b[64];
    int seconds = 0;
    if (fseeko(f, (off_t)offset, SEEK_SET) != 0) {
        perror("Get_VOBU_PTM => fseek");
    } else if (fread(b, 1, sizeof b, f) != sizeof b) {
        perror("Get_VOBU_PTM => fread");
    } else if (dvd_nav_pack(b)) {
        const uint32_t ptm = (uint32_t)b[57] << 24 | (uint32_t)b[58] << 16 | (uint32_t)b[59] << 8 | b[60];
        seconds = (int)(ptm / 90000);
    }
    fclose(f);
    return seconds;
}

void MTRecordDVD_Start_Read(void) {
    close_vobs();  // a recording before this one may have left them open
    for (int i = 0; i < vob_num && i < DVD_FILE_ROWS; i++) {
        dvd_vob_path(i, strvob[i].path, sizeof strvob[i].path);
        fvob[i] = plat_fopen(strvob[i].path, "rb");
        if (fvob[i] == nullptr) {
            DPRINTF_MEDIUM_READ(strvob[i].path, "open %s failed", strvob[i].path);
            close_vobs();
            return;
        }
        setvbuf(fvob[i], nullptr, _IOFBF, COPY_BUFFER);
    }
    for (int i = 0; i < vob_num && i < DVD_FILE_ROWS; i++) {
        fseeko(fvob[i], 0, SEEK_END);
        strvob[i].size = (uint32_t)ftello(fvob[i]);
        rewind(fvob[i]);
    }
    printf("%-12s %-10s %-8s\n", "Video name", "Video size", "IFO Flag");
    for (int i = 0; i < tmaps_index; i++) printf("%-12d %-10u %-8d\n", i, tmaps[i].cycle, tmaps[i].ifoflag);
}

int MTRecordDVD_Pick_Out(int num, int num2) {
    disc_copy_failure = DISC_COPY_READ;
    if (num < 0 || num >= tmaps_index || num2 < 0 || num2 >= COPYDATA_ROWS) return 0;
    const TMAP& t = tmaps[num];
    uint64_t offset;
    int v = dvd_locate_sector(t.ifoflag, t.s_add, &offset);
    if (v < 0 || fvob[v] == nullptr) {
        DPRINTF(2, "cell %d: its VOB file is not open", num);
        return 0;
    }
    fseeko(fvob[v], (off_t)offset, SEEK_SET);
    uint32_t remaining = t.cycle;
    const uint32_t step = remaining / 404 > 0 ? remaining / 404 : 1;

    SONGDATA& song = COPYDATA[num2];
    const int drive = now_copy_to_up_hdd == 1 ? now_get_up_hdd_no : 1;
    char final_path[SONG_PATH_MAX + 8];
    disc_copy_failure = DISC_COPY_WRITE;  // until the song file is made
    if (get_song_path_by_no(drive, song.SongNo, final_path) != 0) return 0;
    strcat(final_path, ".vob");
    MTCopy_Check_Dir(reinterpret_cast<unsigned char*>(song.SongNo));
    MTCopy_Process_View(reinterpret_cast<unsigned char*>(song.SongNo));

    // The title is written to a temporary file of the drive and takes the song's name (its old
    // files going) only once it is whole: a stop at any moment leaves no half song behind.
    char path[256];
    if (batch_temp_file(drive, path) != 0) {
        DPRINTF(2, "create %s failed", final_path);
        return 0;
    }
    FILE* out = plat_fopen(path, "wb");
    if (out == nullptr) {
        DPRINTF(2, "create %s failed", path);
        plat_unlink(path);
        return 0;
    }
    setvbuf(out, nullptr, _IOFBF, COPY_BUFFER);
    disc_copy_failure = DISC_COPY_READ;
    DPRINTF(3, "path = %s, tmaps[%d].cycle = %d KB = %d MB", path, num, (int)(t.cycle * 2), (int)(t.cycle / 512));
    const uint64_t start = plat_clock_ms();
    int errors = 0;
    uint32_t done = 0, drawn = 0;
    bool cancelled = false;
    unsigned char sector[SECTOR];
    vexo_uart_drop_keys();  // a Delete typed before the cell's copy began cancels nothing
    while (remaining > 0) {
        Vexo_Uart_Read_Datax(__FILE_NAME__, __LINE__, 0);
        const uint8_t key = Box_IR;
        Box_IR = 0;
        if (key == KEY_DELETE) {
            vexo_main_sync();
            DPRINTF(1, "DISC get delete key");
            COPY_DISC_STATUS = 4;
            cancelled = true;
            break;
        }
        const off_t at = ftello(fvob[v]);
        const size_t got = fread(sector, 1, SECTOR, fvob[v]);
        if (got == 0 && feof(fvob[v]) && !ferror(fvob[v])) {
            // The cell goes on in the title set's next file: no sector is lost at the seam.
            const int next = next_vob(v);
            if (next < 0) {
                DPRINTF(1, "MTRecordDVD_Pick_Out:->pick_out vob file end...");
                break;
            }
            v = next;
            continue;
        }
        if (got < SECTOR) {
            // A sector read short is read again: the song holds every sector whole or is not kept.
            // A disc taken out is not read again, and is said as such.
            errors++;
            if (errors > MAX_READ_ERRORS || medium_gone(strvob[v].path) != MEDIUM_NONE) {
                DPRINTF_MEDIUM_READ(strvob[v].path, "MTRecordDVD_Pick_Out:->pick_out reading error... %d", errors);
                drop_file(out, path);
                return 0;
            }
            DPRINTF(2, "MTRecordDVD_Pick_Out:->read %zu of %d bytes, error %d", got, (int)SECTOR, errors);
            BKNI_Sleep(3);
            clearerr(fvob[v]);
            if (at >= 0) fseeko(fvob[v], at, SEEK_SET);
            continue;
        }
        if (fwrite(sector, 1, got, out) != got) {
            DPRINTF(2, "MTRecordDVD_Pick_Out:->pick_out writing error...\n");
            disc_copy_failure = DISC_COPY_WRITE;
            drop_file(out, path);
            return 0;
        }
        remaining--;
        done++;
        const uint32_t p = done / step;
        if (p > drawn && p < 405) {
            disc_copy_bar((int)p);
            drawn = p;
        }
    }
    const uint64_t ms = plat_clock_ms() - start;
    DPRINTF(1, "copy time = %llu ms, speed = %llu KB/s", (unsigned long long)ms,
            (unsigned long long)(done * 2ULL * 1000 / (ms > 0 ? ms : 1)));
    if (!cancelled && remaining == 0) disc_copy_bar(404);  // a copy cut short shows where it ended
    for (int i = 0; i <= v && i < DVD_FILE_ROWS; i++)
        if (fvob[i] != nullptr) rewind(fvob[i]);
    if (!cancelled && remaining > 0) {
        // The title set ended before the cell did (the disc taken out empties its files): a song
        // cut short is no song.
        DPRINTF(1, "cell %d: %u of %u sectors read, the copy is cut short", num, done, (unsigned)t.cycle);
        drop_file(out, path);
        return 0;
    }
    if (fflush(out) != 0) {
        DPRINTF(2, "MTRecordDVD_Pick_Out:->pick_out writing error...\n");
        disc_copy_failure = DISC_COPY_WRITE;
        drop_file(out, path);
        return 0;
    }
    fclose(out);
    vexo_main_sync();
    if (cancelled) {
        plat_remove(path);
        vexo_main_sync();
        for (int i = num2; i <= copy_icount && i < COPYDATA_ROWS; i++) COPYDATA[i].LF[0] = 0;
    } else {
        if (batch_put_in_place(path, final_path) != 0) {
            disc_copy_failure = DISC_COPY_WRITE;
            return 0;
        }
        MTCopy_Add_Songtxt(num2);
    }
    return 1;
}
