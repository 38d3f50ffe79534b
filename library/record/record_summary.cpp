// The summary of a recording run: source, songs that still fit, and the songs entered, seven a
// page.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "library/add_song.h"
#include "library/disc.h"
#include "library/record/record_list.h"
#include "library/record_page.h"
#include "platform/host/plat_fs.h"
#include "strings/record_failure_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr uint32_t WHITE = 0xFFFFFFFF, YELLOW = 0xFFFFFF00, BLACK = 0xFF000000;
constexpr int ROWS = 7;

void white(int x, int y, const char* text) { tv_menu_literal(x, y, WHITE, BLACK, text); }

// Chosen entries the last run did not record, each listed after the songs entered.
int songs_not_recorded(void) {
    int n = 0;
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS; i++) n += record_failure[i] != RECORD_KEPT;
    return n;
}

// Free MiB of the target drive into copy_disc_now_hd_size; kept when the drive cannot be measured.
void measure_target(void) {
    char path[32];
    snprintf(path, sizeof path, "/mnt/net%d", record_target_drive());
    struct statfs st;
    if (plat_statfs(path, &st) == 0)
        copy_disc_now_hd_size = (int)(((unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize) >> 20);
}

int songs_that_fit(void) {
    const bool dvd = CD_Flag == 2;
    const int fit = dvd ? (copy_disc_now_hd_size - 300) / 250 : (copy_disc_now_hd_size - 100) / 50;
    return fit > 0 ? fit : 0;
}

const char* tone_text(SONGDATA& e) {
    switch (e.SongTone) {
    case 'M': return Add_Song[30];
    case 'F': return Add_Song[31];
    case 'G': return Add_Song[32];
    default: e.SongTone = 'O'; return Add_Song[33];
    }
}

// The name cut to 20 bytes, never inside a double-byte character.
void cut_name(const SONGDATA& e, char (&out)[21]) {
    int k = 0;
    while (k < 20 && e.SongName[k] != '\0') {
        const int width = (unsigned char)e.SongName[k] & 0x80 ? 2 : 1;
        if (k + width > 20) break;
        k += width;
    }
    memcpy(out, e.SongName, (size_t)k);
    out[k] = '\0';
}
}  // namespace

const char* record_source_name(void) { return CD_Flag == 2 ? "DVD" : usb_copy_flag ? "USB" : "VCD"; }

int record_target_drive(void) { return now_copy_to_up_hdd ? now_get_up_hdd_no : 1; }

void MTCopy_Show_SongInfo(int info_page) {
    MTShowPictureInTv("/mnt/net1/vod_tolm/record/record_list.pd");
    measure_target();
    const int fit = songs_that_fit();
    DPRINTF(3, "add_songcount = %d, copy_disc_now_hd_size = %d ", fit, copy_disc_now_hd_size);
    char text[64];
    white(312, 80, record_source_name());
    snprintf(text, sizeof text, "%4d", fit);
    white(524, 80, text);
    // The songs entered come first, then those not recorded, in yellow with the reason.
    const int rows = songinfo_copysong + songs_not_recorded();
    if (info_page == 0) {
        songinfo_tpage = rows / ROWS;
        if (!(rows > 0 && rows % ROWS == 0)) songinfo_tpage++;
    }
    snprintf(text, sizeof text, "%d", info_page + 1);
    white(460, 113, text);
    snprintf(text, sizeof text, "%d", songinfo_tpage == 0 ? 1 : songinfo_tpage);
    white(583, 113, text);
    if (rows == 0 && record_run_note != nullptr) {
        // Nothing was entered: the page says why rather than stand empty.
        white(75, 176, record_run_note);
        Shwo_TVContentOnHDSurface();
        return;
    }
    int skip = ROWS * info_page, row = 0;
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS && row < ROWS; i++) {
        SONGDATA& e = COPYDATA[i];
        if (songinfo_copysong == 0 || e.LF[0] != 'A' || skip-- > 0) continue;
        const int y = 176 + 37 * row++;
        snprintf(text, sizeof text, "%.*s%s", 8, e.SongNo, tone_text(e));
        white(75, y, text);
        char name[21];
        cut_name(e, name);
        white(339, y, name);
    }
    for (int i = 0; i <= copy_icount && i < COPYDATA_ROWS && row < ROWS; i++) {
        if (record_failure[i] == RECORD_KEPT || skip-- > 0) continue;
        const int y = 176 + 37 * row++;
        snprintf(text, sizeof text, "%.*s%s", 8, COPYDATA[i].SongNo, record_failure_msg[0]);
        tv_menu_literal(75, y, YELLOW, BLACK, text);
        tv_menu_literal(339, y, YELLOW, BLACK, record_failure_msg[record_failure[i]]);
    }
    Shwo_TVContentOnHDSurface();
}
