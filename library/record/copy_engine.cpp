// The copy engine: one recording run over the recording list, from a video CD, a DVD or files
// on a USB disk, into the song store of the target drive.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/boot/main_held.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/disc/cdrom.h"
#include "library/disc/disc_reader.h"
#include "library/disc/dvd_titles.h"
#include "library/record/song_temp.h"
#include "library/record/source_gone.h"
#include "library/removable_medium.h"
#include "library/record/batch_tv.h"
#include "library/record/batch_tv_page.h"
#include "library/record/record_list.h"
#include "library/record/record_run.h"
#include "library/record/song_entry.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_clock.h"
#include "platform/host/plat_fs.h"
#include "platform/nexus_platform.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr int BAR_PIXELS = 404;
constexpr long long MB = 1048576;

// A red box with a text in white over a saved copy of the screen, shown for ms.
void notice_at(int x1, int y1, int x2, int y2, int tx, int ty, const char* text, unsigned ms, bool big = false) {
    TV_save_OSD(x1, y1, x2 - x1, y2 - y1);
    MTBox(x1, y1, x2, y2, SETUP_RED);
    batch_text(tx, ty, SETUP_WHITE, SETUP_BLACK, text, big);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(ms);
    TV_restore_OSD(x1, y1, x2 - x1, y2 - y1);
}

// The red box of text centred where the read error has always stood: from x1 to x2.
struct FailureBox {
    int x1, x2;
};
FailureBox failure_box(const char* text) {
    const int w = setup_text_width(text, false) + 50;
    const int x1 = std::max(80, 309 - w / 2);
    return {x1, std::min(640, x1 + w)};
}

// The words of a failed copy on its page: the summary's for a disc or USB disk taken out, the
// page's own for a read error.
const char* failure_text(RecordFailure why) { return why == RECORD_READ_FAILED ? Add_Song[35] : record_failure_msg[why]; }

// Why a song was not copied, for ms.
void failure_notice(RecordFailure why, unsigned ms) {
    const char* text = failure_text(why);
    const FailureBox b = failure_box(text);
    notice_at(b.x1, 214, b.x2, 254, b.x1 + 25, 219, text, ms);
}

void stick_gone_notice(int ty) { notice_at(80, 175, 640, 225, 125, ty, Program_update[7], 500, true); }

bool skipped(const SONGDATA& e) { return e.LF[0] == 0 || e.LF[0] == 'B'; }

void clear_marks(int from) {
    for (int k = from; k <= copy_icount && k < COPYDATA_ROWS; k++) COPYDATA[k].LF[0] = 0;
}

void remove_song_file(const char* path) {
    if (plat_remove(path) != 0) DPRINTF(2, "unlink fail, path = <%s>", path);
}

// Entry i was not recorded: no record, no mark for the summary's list of songs, the reason kept
// for its list of songs not recorded, and one line that names it (an error line unless its medium
// was taken out).
void copy_failed(int i, RecordFailure why) {
    COPYDATA[i].LF[0] = 0;
    record_failure[i] = why;
    DPRINTF(record_failure_level(why), "song %.8s not recorded: %s", COPYDATA[i].SongNo, record_failure_logged(why));
}

// Why a track or cell copy failed: the disc gone from the drive, else what the copy met.
RecordFailure disc_failure(void) {
    if (disc_copy_failure != DISC_COPY_WRITE) return source_read_failure(nullptr);
    return source_medium_gone(nullptr) != RECORD_KEPT ? RECORD_DISC_GONE : RECORD_WRITE_FAILED;
}

// The drive number of a machine path "/mnt/netN/...", or 0.
int drive_of(const char* path) {
    int n = 0, end = 0;
    if (sscanf(path, "/mnt/net%d%n", &n, &end) != 1) return 0;
    return path[end] == '/' || path[end] == '\0' ? n : 0;
}

// The drive the USB files are read from (0 for a disc): that of the first chosen file.
int source_drive(void) {
    if (usb_copy_flag == 0) return 0;
    for (int i = 0; i <= copy_icount && i < USB_LIST_ROWS; i++)
        if (!skipped(COPYDATA[i])) return drive_of(USB_LIST[i].file_path);
    return 0;
}

// Total KiB of the run: every entry of a DVD, the chosen files of a USB disk, nothing for a VCD.
long long run_total_kb(void) {
    long long total = 0;
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++) {
        if (CD_Flag == 2 || (usb_copy_flag != 0 && !skipped(COPYDATA[i]))) total += cdfsize[i] / 1024;
    }
    return total;
}

// The first drive with more free KiB than the run needs, the source's own drive left out.
bool choose_target(long long total_kb) {
    Get_MountCount(0);
    const int source = source_drive();
    for (int k = 1; k <= g_MountCount; k++) {
        if (k == source) continue;
        char path[24];
        snprintf(path, sizeof path, "/mnt/net%d", k);
        struct statfs st;
        if (plat_statfs(path, &st) != 0) continue;
        const long long free_kb = (long long)((unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize / 1024);
        if (free_kb > total_kb) {
            copy_disc_now_hd_size = (int)(free_kb / 1024);
            now_copy_to_up_hdd = 1;
            now_get_up_hdd_no = k;
            return true;
        }
    }
    return false;
}

// x that centres a 48-pixel text on x 330, kept inside the notice box (from x 80).
int centred_in_box(const char* text) {
    const int x = 330 - 12 * (int)strlen(text);
    return x < 80 ? 80 : x;
}

void no_room_notice(long long total_kb) {
    MTBox(80, 175, 640, 225, SETUP_RED);
    batch_text(centred_in_box(ADDSONG_MSG[0]), 175, SETUP_WHITE, SETUP_BLACK, ADDSONG_MSG[0]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(2000);
    char need[30];
    snprintf(need, sizeof need, "%s%lld MB ", ADDSONG_MSG[6], total_kb / 1024);
    MTBox(80, 175, 640, 225, SETUP_RED);
    batch_text(centred_in_box(need), 175, SETUP_WHITE, SETUP_BLACK, need);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(3000);
}

// What one run keeps between its songs.
struct Run {
    void* buffer = nullptr;
    long long left_kb = 0;       // KiB of the run not yet read
    long long copied_bytes = 0;   // of the songs recorded whole
    long long written_bytes = 0;  // every song's, those that failed or were cancelled too
};

long long file_bytes(const char* path) {
    struct stat st;
    return plat_stat(path, &st) == 0 ? (long long)st.st_size : 0;
}

void allocate(Run& run) {
    NEXUS_MemoryAllocationSettings settings;
    NEXUS_Memory_GetDefaultAllocationSettings(&settings);
    if (NEXUS_Memory_Allocate(COPY_BLOCK_BYTES, &settings, &run.buffer) != NEXUS_SUCCESS) run.buffer = nullptr;
}

enum class Copied { Done, Failed, Cancelled };

// The progress bar grows only when it gains a pixel; step never passes 404.
struct Bar {
    long long expected;
    int step = 1;
    void advance(long long done) {
        if (done <= expected * step / BAR_PIXELS) return;
        const int grown = (int)(done * BAR_PIXELS / expected);
        step = grown > step ? grown : step + 1;
        if (step < BAR_PIXELS + 1) disc_copy_bar(step);
    }
};

void status_line(const Run& run, long long song_bytes, uint64_t song_start) {
    const uint64_t elapsed = plat_clock_ms() - song_start;
    if (elapsed == 0) return;
    const long long speed = (song_bytes / 1024) * 1000 / (long long)elapsed;
    if (speed <= 0) return;
    char text[64];  // the line is cut to 63 characters
    batch_speed_text(speed, run.left_kb, text, sizeof text);
    TV_FillSurface(60, 282, 620, 32, SETUP_BLUE);
    batch_text(60, 282, SETUP_WHITE, SETUP_BLUE, text, false);
    Shwo_TVContentOnHDSurface();
}

// A run that stops for want of room has no time left to tell: the line goes blank.
void status_line_clear(void) {
    TV_FillSurface(60, 282, 620, 32, SETUP_BLUE);
    Shwo_TVContentOnHDSurface();
}

// Copies USB_LIST entry i into path in blocks of the run's buffer; *why says what a failed copy
// met.
Copied copy_usb_file(Run& run, int i, const char* path, RecordFailure* why) {
    const char* source = USB_LIST[i].file_path;
    *why = RECORD_STICK_GONE;
    if (source_medium_gone(source) != RECORD_KEPT) {
        stick_gone_notice(175);
        return Copied::Failed;
    }
    *why = RECORD_READ_FAILED;
    if (run.buffer == nullptr) {
        DPRINTF(2, "Allocate copy_buf fail");
        failure_notice(*why, 1000);
        allocate(run);
        return Copied::Failed;
    }
    FILE* in = plat_fopen(source, "rb");
    if (in == nullptr) {
        if (DPRINTF_MEDIUM_READ(source, "fail open (%s)", source) != MEDIUM_NONE) {
            *why = RECORD_STICK_GONE;
            stick_gone_notice(225);
        } else {
            notice_at(220, 214, 398, 254, 245, 219, Add_Song[36], 500);
        }
        return Copied::Failed;
    }
    FILE* out = plat_fopen(path, "wb");
    if (out == nullptr) {
        DPRINTF(2, "fail open (%s)", path);
        fclose(in);
        *why = RECORD_WRITE_FAILED;
        notice_at(220, 214, 398, 254, 245, 219, Add_Song[37], 500);
        return Copied::Failed;
    }
    setvbuf(out, nullptr, _IONBF, 0);  // a full disk shows at the block that does not fit
    // The length the file has as its copy begins: a copy that ends before it is cut short.
    struct stat st;
    const long long length = fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : 0;
    Bar bar{cdfsize[i] / COPY_BLOCK_BYTES > 0 ? cdfsize[i] / COPY_BLOCK_BYTES : 1};
    long long blocks = 0, song_bytes = 0;
    vexo_uart_drop_keys();  // a Delete typed before the song began cancels nothing
    const uint64_t song_start = plat_clock_ms();
    char* block = static_cast<char*>(run.buffer);
    Copied result = Copied::Done;
    for (;;) {
        if (batch_poll_key() == BATCH_KEY_DELETE) {
            vexo_main_sync();
            DPRINTF(1, "USB get delete key");
            COPY_DISC_STATUS = 4;
            result = Copied::Cancelled;
            break;
        }
        const size_t got = fread(block, 1, COPY_BLOCK_BYTES, in);
        const bool cut = got == 0 && !ferror(in) && song_bytes < length;
        if (cut) DPRINTF(1, "%s ends at %lld of %lld bytes: the copy is cut short", source, song_bytes, length);
        if (got == 0 && (ferror(in) || cut)) {
            remove_song_file(path);
            *why = source_read_failure(source);
            failure_notice(*why, 500);
            result = Copied::Failed;
            break;
        }
        if (got == 0) break;
        run.left_kb -= (long long)got / 1024;
        song_bytes += (long long)got;
        if (fwrite(block, 1, got, out) != got) {
            remove_song_file(path);
            *why = RECORD_WRITE_FAILED;
            status_line_clear();
            notice_at(220, 214, 398, 254, 245, 219, Add_Song[37], 500);
            result = Copied::Failed;
            break;
        }
        run.written_bytes += (long long)got;
        blocks++;
        bar.advance(blocks);
        if (blocks % COPY_STATUS_BLOCKS == 0) status_line(run, song_bytes, song_start);
    }
    fclose(in);
    fclose(out);
    vexo_main_sync();
    if (result == Copied::Cancelled) remove_song_file(path);
    return result;
}

// The song file of entry i on the target drive, its directory made: false when the number makes
// no path. The song's old files stay until the new copy is whole (batch_put_in_place).
bool song_file(int i, char* path, size_t size) {
    char base[SONG_PATH_MAX];
    if (get_song_path_by_no(record_target_drive(), COPYDATA[i].SongNo, base) != 0) return false;
    if (usb_copy_flag != 0) {
        if (!usb_record_path(base, USB_LIST[i].suffix, path, size)) return false;
    } else if (snprintf(path, size, "%s.dat", base) >= (int)size) {
        return false;
    }
    MTCopy_Check_Dir(reinterpret_cast<unsigned char*>(COPYDATA[i].SongNo));
    MTCopy_Process_View(reinterpret_cast<unsigned char*>(COPYDATA[i].SongNo));
    return true;
}

// One VCD track or USB file. The copy goes to a temporary file of the target drive and takes
// the song's name only once it is whole, so a stop at any moment (power, kill) leaves no half
// song under a song's name. *why says what a failed copy met.
Copied copy_one(Run& run, int i, RecordFailure* why) {
    char path[256], tmp[256];
    *why = RECORD_WRITE_FAILED;
    if (!song_file(i, path, sizeof path)) {
        DPRINTF(2, "entry %d: its number makes no song path", i);
        return Copied::Failed;
    }
    if (batch_temp_file(record_target_drive(), tmp) != 0) {
        DPRINTF(2, "fail open (%s)", path);
        notice_at(220, 214, 398, 254, 245, 219, Add_Song[37], 500);
        return Copied::Failed;
    }
    Copied result;
    if (usb_copy_flag != 0) {
        result = copy_usb_file(run, i, tmp, why);
    } else {
        const int saved = save_disc(i, tmp);
        run.written_bytes += file_bytes(tmp);
        result = COPY_DISC_STATUS == 4 ? Copied::Cancelled : saved == 0 ? Copied::Failed : Copied::Done;
        if (result == Copied::Failed) {
            *why = disc_failure();
            remove_song_file(tmp);
            failure_notice(*why, 1000);
        }
    }
    if (result == Copied::Failed) plat_unlink(tmp);  // what a failed copy left, if anything
    if (result == Copied::Done) {
        run.copied_bytes += file_bytes(tmp);
        if (batch_put_in_place(tmp, path) != 0) {
            *why = RECORD_WRITE_FAILED;
            notice_at(220, 214, 398, 254, 245, 219, Add_Song[37], 500);
            result = Copied::Failed;
        }
    }
    if (result == Copied::Cancelled) {
        if (plat_exists(tmp)) remove_song_file(tmp);  // the stick copy removes its own
        clear_marks(i);
        vexo_main_sync();
    } else if (result == Copied::Done) {
        disc_copy_bar(BAR_PIXELS);
        Shwo_TVContentOnHDSurface();
        vexo_main_sync();
        MTCopy_Add_Songtxt(i);
    }
    return result;
}

// After a song: false when the estimate reaches the reserve and the run stops.
bool lower_estimate(int i) {
    copy_disc_now_hd_size -= CD_Flag == 2 ? 250 : usb_copy_flag != 0 ? (int)(cdfsize[i] / MB) : 50;
    if (copy_disc_now_hd_size > COPY_RESERVE_MB) return true;
    clear_marks(i + 1);
    record_run_note = Add_Song[40];
    status_line_clear();
    notice_at(188, 234, 430, 274, 213, 239, Add_Song[40], 1000);
    return false;
}

void copy_entries(Run& run) {
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++) {
        if (COPY_DISC_STATUS == 4) {
            clear_marks(i + 1);
            break;
        }
        if (skipped(COPYDATA[i])) continue;
        mt_copy_now_song++;
        if (CD_Flag == 2 && usb_copy_flag == 0) {
            if (MTRecordDVD_Pick_Out(cdpos[i], i) == 0) {
                // Nothing recorded: the summary lists it among the songs not recorded.
                const RecordFailure why = disc_failure();
                copy_failed(i, why);
                failure_notice(why, 1000);
                continue;
            }
            if (COPY_DISC_STATUS != 4) run.copied_bytes += cdfsize[i], run.written_bytes += cdfsize[i];
        } else {
            RecordFailure why = RECORD_KEPT;
            const Copied c = copy_one(run, i, &why);
            if (c == Copied::Cancelled) break;
            if (c == Copied::Failed) {
                copy_failed(i, why);
                if (usb_copy_flag == 0) continue;  // a track not read takes no room
            }
        }
        if (!lower_estimate(i)) break;
    }
}

void close_sources(void) {
    if (CD_Flag == 2 && usb_copy_flag == 0) {
        for (FILE*& f : fvob) {
            if (f == nullptr) continue;
            if (fclose(f) != 0) perror("fclose ==> ");
            f = nullptr;
        }
    } else if (CD_Flag == 1 && usb_copy_flag == 0) {
        close_disc();
    }
}
}  // namespace

void MTCopy_Source_File(void) {
    Run run;
    allocate(run);
    DPRINTF(1, "buff_size = %d", COPY_BLOCK_BYTES);
    record_run_note = nullptr;
    std::fill(std::begin(record_failure), std::end(record_failure), RECORD_KEPT);
    if (usb_copy_flag == 0) {
        if (CD_Flag == 2) {
            MTRecordDVD_Start_Read();
        } else if (open_disc() != 0) {
            // The disc read nothing: why stays on the page, and the summary says it too.
            const char* text = failure_text(source_read_failure(nullptr));
            const FailureBox b = failure_box(text);
            MTBox(b.x1, 214, b.x2, 254, SETUP_RED);
            batch_text(b.x1 + 25, 219, SETUP_WHITE, SETUP_BLACK, text, false);
            Shwo_TVContentOnHDSurface();
            record_run_note = text;
            close_disc();
            if (run.buffer != nullptr) NEXUS_Memory_Free(run.buffer);
            return;
        }
    }
    songinfo_copysong = 0;
    mt_copy_now_song = 0;
    const long long total_kb = run_total_kb();
    run.left_kb = total_kb;
    if (!choose_target(total_kb)) {
        no_room_notice(total_kb);
        record_run_note = Add_Song[40];
        close_sources();
        if (run.buffer != nullptr) NEXUS_Memory_Free(run.buffer);
        return;
    }
    const uint64_t start = plat_clock_ms();
    copy_entries(run);
    close_sources();
    if (run.buffer != nullptr) NEXUS_Memory_Free(run.buffer);
    const uint64_t ms = plat_clock_ms() - start;
    // What was written (the songs that failed or were cancelled too) in the time it took, and
    // what of it was kept as songs; the run's size estimate is 0 for a video CD, whose tracks
    // are measured only as they are read.
    const long long written_kb = run.written_bytes / 1024;
    DPRINTF(1, "total %lld KB in %llu ms, %lld KB/s, %lld KB kept", written_kb, (unsigned long long)ms,
            written_kb * 1000 / (long long)(ms > 0 ? ms : 1), run.copied_bytes / 1024);
}
