// Feeders called once per pass of the song loop: raw PCM into audio playback channel 0, the
// effect sound into channel 1 and disc data into the playpump. Player thread only.
#include <cstring>
#include <sys/stat.h>

#include "core/log/vexo_debug.h"
#include "library/disc.h"
#include "library/disc/disc_preview.h"
#include "library/disc/disc_reader.h"
#include "library/removable_medium.h"
#include "platform/host/plat_fs.h"
#include "playback/media_probe.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/text_convert.h"

namespace {
constexpr size_t MAX_CHUNK = 0x8000;
constexpr int FEED_WAIT_MS = 100;
constexpr uint32_t VANISHED_PLAY_SEC = 864000;
constexpr long WAV_HEADER = 44;
constexpr uint32_t MIN_VOB = 2097152;
const char* const CDROM = "/mnt/cdrom";
const char* const VIDEO_TS = "video_ts";

// Player thread only: the PCM feeder waits for the queue to play out.
bool g_pcm_draining = false;

bool disc_mode(void) { return g_DVD_Mode == 1 && g_USB_Mode == 0; }

FILE* reopen_at_start(FILE* old) {
    if (old != nullptr) fclose(old);
    FILE* f = plat_fopen(g_play_path, "rb");
    if (f == nullptr || fseeko(f, cdrom_song_start_addr, SEEK_SET) != 0)
        DPRINTF_MEDIUM_READ(g_play_path, "can't open file '%s'", g_play_path);
    return f;
}

void vob_path(int n, char* path, size_t size) {
    snprintf(path, size, "%s/%s/%.*s", CDROM, VIDEO_TS, (int)sizeof strvob[n].fname, strvob[n].fname);
}

// The current VOB of a disc title ran out: the next one of at least 2 MiB follows. Its end is
// where the file stands, not the bytes read since the last seek: a typed time or a cell step
// seeks inside the file, and reading on from there to its end is no failure.
void next_vob(size_t asked, size_t got) {
    char path[256];
    vob_path(vob_no, path, sizeof path);
    struct stat st {};
    if (plat_stat(path, &st) != 0) perror("stat ERROR ==> ");
    const off_t at = file_vob != nullptr && !ferror(file_vob) ? ftello(file_vob) : (off_t)-1;
    if (at >= 0 && at == st.st_size) {
        int old_flag = strvob[vob_no].vobflag;
        for (int tries = 0; tries < vob_num; tries++) {
            vob_no = vob_no + 1 >= vob_num ? 0 : vob_no + 1;
            if (strvob[vob_no].size >= MIN_VOB) break;
        }
        if (file_vob != nullptr) fclose(file_vob);
        vob_path(vob_no, path, sizeof path);
        file_vob = plat_fopen(path, "rb");
        if (file_vob == nullptr) DPRINTF_MEDIUM_READ(path, "can't open file '%s'", path);
        DPRINTF(3, "next vob file ==> n = %d, buffer_size = %d, strvob[%d].size = %d, fname = %s, vob_num = %d, "
                   "read_byte = %d, cdrom_song_end_addr = %lld, cdrom_song_start_addr = %lld",
                (int)got, (int)asked, vob_no, (int)strvob[vob_no].size, strvob[vob_no].fname, vob_num,
                (int)read_byte, (long long)cdrom_song_end_addr, (long long)cdrom_song_start_addr);
        Player_Check_AudioCodec(path);
        Get_SPUInfo();
        if (strvob[vob_no].vobflag != old_flag && g_DVD_Trick_Mode == 2) {
            g_DVD_cur_sec = 0;
            Player_Flush();
            g_DVD_Trick_Mode = 0;
            DPRINTF(3, "tmp_vobflag = %d, strvob[%d].vobflag = %d", old_flag, vob_no, strvob[vob_no].vobflag);
        }
    } else {
        DPRINTF_TRACE(2, "unknow error ==> n = %d, buffer_size = %d, strvob[%d].size = %d, fname = %s, vob_num = %d",
                (int)got, (int)asked, vob_no, (int)strvob[vob_no].size, strvob[vob_no].fname, vob_num);
        disc_mode_read_failed(false);  // the disc mode ends (key 215), logged with why
    }
    read_byte = 0;
}

// A read of the disc-copy preview that failed, as against one that came to the track's end: the
// raw reader's failure, or no bytes from a VOB file that is not open, reports an error or gave
// nothing since it was opened at the cell's start (a cell's end comes after its bytes).
bool preview_read_failed(int reader, size_t got) {
    if (CD_Flag == 1) return reader == 0;
    return CD_Flag == 2 && got == 0 && (file_vob == nullptr || ferror(file_vob) || read_byte == 0);
}

// A disc-copy preview plays its track again from the start.
void repeat_preview(void) {
    DPRINTF(3, "SONG REPEAT g_playpump_start = %d, CD_Flag = %d, read_byte = %d\n", (int)g_playpump_start, CD_Flag,
            (int)read_byte);
    for (;;) {
        NEXUS_VideoDecoderStatus vs{};
        if (NEXUS_VideoDecoder_GetStatus(videoDecoder, &vs) != NEXUS_SUCCESS || vs.queueDepth == 0) break;
        BKNI_Sleep(10);
    }
    if (CD_Flag == 2)
        file_vob = reopen_at_start(file_vob);
    else
        disc_reader_at(CellSector[CurrentCell][0]);
    NEXUS_Playpump_Flush(playpump);
    read_byte = 0;
    DPRINTF(3, "SONG REPEAT g_playpump_start = %d, cdrom_song_start_addr = %lld, cdrom_song_end_addr = %lld\n",
            (int)g_playpump_start, (long long)cdrom_song_start_addr, (long long)cdrom_song_end_addr);
}
}  // namespace

void FillDataForPlaypump(void) {
    void* buffer;
    size_t size;
    if (NEXUS_Playpump_GetBuffer(playpump, &buffer, &size) != NEXUS_SUCCESS) {
        DPRINTF(2, "NEXUS_Playpump_GetBuffer ERROR !!!");
        return;
    }
    size &= ~(size_t)1;
    if (size == 0) {
        BKNI_WaitForEvent(event, FEED_WAIT_MS);
        return;
    }
    if (size > MAX_CHUNK) size = MAX_CHUNK;
    size_t got = 0;
    int reader = 1;
    if (CD_Flag == 1) {
        unsigned copied = 0;
        reader = copy_disc(static_cast<char*>(buffer), (unsigned)size, &copied);
        got = copied;
    } else if (CD_Flag == 2) {
        got = file_vob != nullptr ? fread(buffer, 1, size, file_vob) : 0;
        read_byte += (uint32_t)got;
        if (g_DVD_Mode == 1 && g_DVD_Trick_Mode == 0) Parse_DVD_pack(static_cast<unsigned char*>(buffer), (int)got);
    }
    if (g_DVD_Mode == 0 && preview_read_failed(reader, got)) {
        disc_preview_read_failed();  // never taken for the track's end: that would read again at once
        return;
    }
    if (g_DVD_Mode == 0 && ((CD_Flag == 1 && reader != 1) || (CD_Flag == 2 && got == 0))) {
        repeat_preview();
        return;
    }
    if (g_DVD_Mode == 0) disc_preview_read_ok();
    NEXUS_Error rc = NEXUS_Playpump_WriteComplete(playpump, 0, got);
    if (rc != NEXUS_SUCCESS) DPRINTF(2, "rc = %d, played %d bytes", (int)rc, (int)got);
    if (g_DVD_Mode == 1 && CD_Flag == 1) {
        reader == 0 ? disc_mode_read_failed() : disc_mode_read_ok();
        return;
    }
    if (g_DVD_Mode == 1 && CD_Flag == 2 && got < size) {
        next_vob(size, got);
    } else if (g_DVD_Mode == 0 && CD_Flag == 2 && (read_byte >= cdrom_song_end_addr || got < size)) {
        if (read_byte >= cdrom_song_end_addr) {
            file_vob = reopen_at_start(file_vob);
            DPRINTF(3, "SONG REPEAT g_playpump_start = %d, cdrom_song_start_addr = %lld, cdrom_song_end_addr = %lld\n",
                    (int)g_playpump_start, (long long)cdrom_song_start_addr, (long long)cdrom_song_end_addr);
            NEXUS_Playpump_Flush(playpump);
            read_byte = 0;
        } else {
            if (file_vob != nullptr) fclose(file_vob);
            char path[256];
            vob_path(vob_no + 1 < 30 ? vob_no + 1 : 0, path, sizeof path);
            file_vob = plat_fopen(path, "rb");
            if (file_vob == nullptr) DPRINTF_MEDIUM_READ(path, "can't open file '%s'", path);
            DPRINTF(3, "next vob file ==> g_playpump_start = %d, read_byte = %d, cdrom_song_end_addr = %lld, n = %d, "
                       "buffer_size = %d\n",
                    (int)g_playpump_start, (int)read_byte, (long long)cdrom_song_end_addr, (int)got, (int)size);
        }
    }
}

void FillDataForAudioPlayback(void) {
    void* buffer = nullptr;
    size_t size = 0;
    size_t got = 0;
    bool disc_read = true;  // a raw read of the disc in the drive failed when false
    if (!g_pcm_draining) {
        if (NEXUS_AudioPlayback_GetBuffer(audioPlayback, &buffer, &size) != NEXUS_SUCCESS) {
            printf("Error getting playback buffer\n");
            WAV_total_read_size = 0;
            return;
        }
        if (size > MAX_CHUNK) size = MAX_CHUNK;
        size &= ~(size_t)1;
        if (size == 0) {
            BKNI_WaitForEvent(event, FEED_WAIT_MS);
            return;
        }
        if (disc_mode()) {
            unsigned copied = 0;
            disc_read = copy_disc(static_cast<char*>(buffer), (unsigned)size, &copied) != 0;
            got = copied;
        } else if (file_wav != nullptr) {
            got = fread(buffer, 1, size, file_wav);
        }
    }
    if (got == 0 && !disc_read) {
        disc_mode_read_failed();  // the data ran out by a failed read, not at the CD's end
        return;
    }
    if (got == 0) {
        if (!disc_mode() && !plat_exists(g_play_path)) {
            WAV_total_read_size = 0;
            g_paused_flag = true;
            g_SongPlaySec = VANISHED_PLAY_SEC;
            return;
        }
        NEXUS_AudioPlaybackStatus st{};
        NEXUS_AudioPlayback_GetStatus(audioPlayback, &st);
        g_pcm_draining = st.queuedBytes != 0;
        if (!g_pcm_draining) {
            DPRINTF(1, "bufferSize = %d, queuedBytes = %d", (int)size, (int)st.queuedBytes);
            WAV_total_read_size = 0;
            stop_flag = 1;
        }
        return;
    }
    if (got < size) DPRINTF(3, "read_size = %d, bufferSize = %d, BERR_SUCCESS = %d, errCode = %d", (int)got, (int)size, 0, 0);
    if (NEXUS_AudioPlayback_WriteComplete(audioPlayback, got) != NEXUS_SUCCESS) {
        printf("Error committing playback buffer\n");
        WAV_total_read_size = 0;
        return;
    }
    WAV_total_read_size += (uint32_t)got;
    if (audio_channel_count > 0 && audio_sample_rate > 0) {
        uint32_t seconds = WAV_total_read_size / audio_sample_rate / (uint32_t)audio_channel_count / 2;
        g_DVD_cur_sec = seconds;
        g_SongPlaySec = seconds;
        if ((g_DVD_Mode == 1 && seconds >= g_DVD_TotalSec) || (g_DVD_Mode == 0 && seconds >= g_SongTotalSec))
            WAV_total_read_size = 0;
    }
    if (disc_mode()) disc_read ? disc_mode_read_ok() : disc_mode_read_failed();
}

void FillDataForAudioPlayback_Second(void) {
    if (g_file_effect == nullptr) {
        if (Device_Effect_Flag == 1) {
            g_file_effect = plat_fopen(g_file_effect_path, "rb");
            if (g_file_effect != nullptr) fseek(g_file_effect, WAV_HEADER, SEEK_SET);
            Device_Effect_Flag = 0;
        }
        return;
    }
    if (audioPlayback2 == nullptr) return;  // items without an effect channel keep the request
    void* buffer;
    size_t size;
    if (NEXUS_AudioPlayback_GetBuffer(audioPlayback2, &buffer, &size) != NEXUS_SUCCESS) {
        printf("Error getting playback buffer\n");
        return;
    }
    if (size == 0) {
        BKNI_WaitForEvent(event_effect, 1);
        return;
    }
    if (size > MAX_CHUNK) size = MAX_CHUNK;
    size_t got = fread(buffer, 1, size, g_file_effect);
    if (got == 0) {
        printf("bufferSize = %d", (int)size);
        fclose(g_file_effect);
        g_file_effect = nullptr;
        return;
    }
    // A short read is the file's last piece; only a read error is a failure.
    if (got < size)
        DPRINTF(ferror(g_file_effect) ? 2 : 3, "read_size = %d, bufferSize = %d, BERR_SUCCESS = %d, errCode = %d", (int)got,
                (int)size, 0, 0);
    if (NEXUS_AudioPlayback_WriteComplete(audioPlayback2, got) != NEXUS_SUCCESS) printf("Error committing playback buffer\n");
}
