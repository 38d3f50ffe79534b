// The TV batch delete: the songs listed in a deletion list ("del_song_8.txt" or "del_song.txt")
// on a USB disk's directory or at the disc's root are deleted whole a group of up to 100 at a
// time: their records leave the chart lists and every drive's lists in one pass a file, then
// their media go (songs_delete_whole). The catalogue is loaded again at the end. Main thread; it
// reads no key.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/add_song.h"
#include "library/delete/delete_files.h"
#include "library/delete_tool.h"
#include "library/record/batch_song.h"
#include "library/record/batch_tv.h"
#include "library/record/batch_tv_page.h"
#include "library/usb/usb_chooser.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
int batch_deleted_songs;

namespace {
// Songs of the last ReadDelSongTxt that a failed write kept whole, and the last such failure.
// Main thread only.
int batch_kept_songs;
int batch_kept_result;
}  // namespace

namespace {
constexpr const char* DISC_ROOT = "/mnt/cdrom";

// The list in dir: "del_song_8.txt" when it is there, else "del_song.txt"; its number length.
int choose_list(const std::string& dir, char* path, size_t n) {
    snprintf(path, n, "%s/del_song_8.txt", dir.c_str());
    if (plat_exists(path)) return 8;
    snprintf(path, n, "%s/del_song.txt", dir.c_str());
    return 5;
}

void show_found(int slot, const char* no) {
    char text[64];
    MTBox(180, 155, 640, 203, SETUP_PANEL);
    snprintf(text, sizeof text, "%s%d%s", ADDSONG_MSG[9], slot, ADDSONG_MSG[8]);
    batch_text(180, 155, SETUP_BLUE, SETUP_WHITE, text);
    MTBox(180, 210, 640, 258, SETUP_PANEL);
    snprintf(text, sizeof text, "%s%.*s", ADDSONG_MSG[10], 8, no);
    batch_text(180, 210, SETUP_BLUE, SETUP_WHITE, text);
    Shwo_TVContentOnHDSurface();
}

// The group's songs go whole, or stay whole when a list or the journal could not be written:
// the count of either grows, and the line under the number says which.
void delete_group(const std::vector<SONGDATA>& group) {
    std::vector<std::string> numbers;
    for (const SONGDATA& song : group) numbers.emplace_back(song.SongNo, 8);
    const int result = songs_delete_whole(numbers);
    ReadSongTxtFlag = 1;
    MTBox(80, 285, 640, 333, SETUP_PANEL);
    if (result == SONGS_DELETED) {
        batch_deleted_songs += (int)group.size();
        batch_text(180, 285, SETUP_RED, SETUP_WHITE, DELSONG_MSG[0]);
    } else {
        batch_kept_songs += (int)group.size();
        batch_kept_result = result;
        batch_text(180, 285, SETUP_RED, SETUP_WHITE, songs_kept_text(result));
    }
    Shwo_TVContentOnHDSurface();
}

enum class ListRead { missing, other_form, counted };

// The distinct numbers of the list and those of them in the catalogue; a list that does not
// open, or is not a delete list of its name's form, names none.
ListRead count_list(const char* path, int len, int& listed, int& held) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return ListRead::missing;
    if (!batch_del_list_form_ok(f, len + 2)) {
        fclose(f);
        DPRINTF(1, "%s is not a delete list: its records of %d bytes do not all end in CR LF", path, len + 2);
        return ListRead::other_form;
    }
    std::set<std::string> all, in_catalogue;
    BatchDeleteSteps steps;
    steps.listed = [&](const char* no) {
        all.insert(no);
        if (g_SongData != nullptr && search_song_by_no(g_SongData, (int)g_local_song_cnt, no) >= 0) in_catalogue.insert(no);
        return false;  // counted only
    };
    steps.found = [](int, const char*) {};
    steps.group = [](std::vector<SONGDATA>&) {};
    batch_delete_groups(f, len, steps);
    fclose(f);
    listed = (int)all.size();
    held = (int)in_catalogue.size();
    return ListRead::counted;
}

// A file of another form named as a delete list: said, with its name and what its lines should
// hold, until the operator leaves; nothing is deleted.
void not_a_delete_list(const char* path, int len) {
    const char* slash = strrchr(path, '/');
    char form[64];
    snprintf(form, sizeof form, DELSONG_MSG[7], len);
    const char* const lines[3] = {DELSONG_MSG[6], slash != nullptr ? slash + 1 : path, form};
    batch_result_page(Add_Del_SongMenu[3], lines, 3);
}

// Asked before anything goes: how many are listed and how many of them are in the library.
bool delete_agreed(int listed, int held) {
    char counts[96];
    snprintf(counts, sizeof counts, DELSONG_MSG[4], listed, held);
    const char* const lines[2] = {counts, DELSONG_MSG[5]};
    DPRINTF(1, "batch delete asks: %d listed, %d in the library", listed, held);
    const bool yes = batch_question_page(Add_Del_SongMenu[3], lines, 2);
    DPRINTF(1, "batch delete %s", yes ? "agreed" : "not agreed");
    return yes;
}
}  // namespace

int ReadDelSongTxt(const char* delsongtxt_path, int song_no_length) {
    batch_deleted_songs = 0;
    batch_kept_songs = 0;
    const int len = song_no_length == 5 ? 5 : 8;
    const int c0 = (int)g_local_song_cnt;
    FILE* f = plat_fopen(delsongtxt_path, "rb");
    if (f == nullptr) return 0;
    BatchDeleteSteps steps;
    steps.listed = [c0](const char* no) { return g_SongData != nullptr && search_song_by_no(g_SongData, c0, no) >= 0; };
    steps.found = [](int slot, const char* no) { show_found(slot, no); };
    steps.group = [](std::vector<SONGDATA>& group) { delete_group(group); };
    batch_delete_groups(f, len, steps);
    fclose(f);
    if (batch_deleted_songs > 0) {
        char text[64];
        snprintf(text, sizeof text, "%s:%d %s", DELSONG_MSG[0], batch_deleted_songs, ADDSONG_MSG[8]);
        MTBox(80, 285, 640, 333, SETUP_PANEL);
        batch_text(140, 285, SETUP_RED, SETUP_WHITE, text);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
    }
    return 1;
}

void BatchDeleteSong_Analysis(char source_hdd) {
    MTBox(80, 415, 640, 463, SETUP_BLACK);
    copy_del_keyflag = 1;
    const std::string dir = source_hdd == 0 ? DISC_ROOT : usb_chooser_list_dir();
    char path[300];
    const int len = choose_list(dir, path, sizeof path);
    batch_panel_title(Add_Del_SongMenu[3]);
    Shwo_TVContentOnHDSurface();
    DPRINTF(1, "source_path:%s,song_no_length:%d", path, len);
    int listed = 0, held = 0;
    const ListRead read = count_list(path, len, listed, held);
    if (read == ListRead::other_form) {
        not_a_delete_list(path, len);
        Show_AddDelSong_Menu();
        return;
    }
    const bool opened = read == ListRead::counted;
    if (opened && held > 0 && !delete_agreed(listed, held)) {
        Show_AddDelSong_Menu();
        return;
    }
    if (opened && held > 0) {
        batch_panel_title(Add_Del_SongMenu[3]);
        Shwo_TVContentOnHDSurface();
    }
    const int result = ReadDelSongTxt(path, len);
    if (result == 0) {
        batch_notice(80, 225, 640, 260, 225, Process_Msg[0], 1000);
    } else if (batch_deleted_songs == 0 && batch_kept_songs == 0) {
        batch_text(160, 225, SETUP_RED, SETUP_WHITE, No_SongFindMsg[0]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
    } else if (batch_deleted_songs > 0) {
        setup_panel();
        MTBox(80, 175, 640, 225, SETUP_RED);
        batch_text_centred(175, SETUP_WHITE, SETUP_BLACK, DelAllSongMsg[1]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(500);
        Show_SaveData_Msg();
    }
    if (result == 1) {
        Close_FNT();
        Open_FNT();
        // What went, what was not there and what a failed write kept, until the operator leaves.
        const int absent = std::max(0, listed - batch_deleted_songs - batch_kept_songs);
        char text[96], kept[96];
        snprintf(text, sizeof text, DELSONG_MSG[3], batch_deleted_songs, absent);
        songs_kept_count_text(kept, sizeof kept, batch_kept_songs, batch_kept_result);
        if (batch_kept_songs == 0)
            DPRINTF(1, "batch delete of %s ended: %d deleted, %d not in the library", path, batch_deleted_songs, absent);
        else
            // Each refused deletion had its error line: the sum is no failure of its own.
            DPRINTF(1, "batch delete of %s ended: %d deleted, %d not in the library, %d kept by a failed write", path,
                    batch_deleted_songs, absent, batch_kept_songs);
        const char* const lines[2] = {text, kept};
        batch_result_page(Add_Del_SongMenu[3], lines, batch_kept_songs > 0 ? 2 : 1);
    }
    Show_AddDelSong_Menu();
}

void Proc_DVDDelSong(void) {
    Get_MountCount(0);
    char path[64];
    choose_list(DISC_ROOT, path, sizeof path);
    if (!plat_exists(path)) {
        batch_disc_without_list(path);
        return;
    }
    BatchDeleteSong_Analysis(0);
}
