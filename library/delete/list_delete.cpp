// Deleting songs picked in the TV song lists (setup page 35): the deletion menu, the count
// line with the space of the picked songs, the help box, the process menu, the deletion of
// the picked songs (records and media, whole) and the export of their numbers as deletion lists
// to a USB disk. The TV menus route the keys here; the closing step is MTDelete_Record_SongTxt. Main thread.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete/delete_pages.h"
#include "library/delete_tool.h"
#include "library/record_page.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/play_list.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

// Megabytes of the picked songs' files at the last count (main thread only).
uint32_t delete_total_space;
// The formatted count line (main thread only).
char CMD[100];

namespace {
constexpr uint8_t KEY_BACK = '@', KEY_START = 'Y', KEY_ENTER = 'Q';
constexpr const char* LOCAL_LIST_DIR = "/mnt/net1/vod_tolm";
constexpr const char* LIST_8 = "del_song_8.txt";
constexpr const char* LIST_5 = "del_song.txt";
// The suffixes the space count looks for, in its order.
constexpr const char* SPACE_SUFFIXES[24] = {".mpg", ".MPG", ".vob", ".VOB", ".dat", ".DAT", ".avi", ".AVI",
                                            ".wmv", ".WMV", ".mp4", ".MP4", ".TS",  ".ts",  ".M2TS", ".m2ts",
                                            ".MKV", ".mkv", ".TP",  ".tp",  ".mp3", ".wav", ".wma", ".avc"};

const char* msg_row(int row) { return SMARTDELETESONG_MSG[row]; }
// A table row without its first n characters (a numbered item used as a title).
const char* without(const char* row, size_t n) { return strlen(row) >= n ? row + n : row; }
uint8_t marks(const SONGDATA& song) { return (uint8_t)song.Reserved[1] >> 4; }
bool picked_only(const SONGDATA& song) { return marks(song) == 1; }

void formatted_count_line(int row, unsigned value) {
    snprintf(CMD, sizeof CMD, msg_row(row), value);
    delete_count_line(-1, CMD);
}

// A black box with a title and the red bar under it, as the modal pages of the tool open.
void modal_box(const char* title) {
    MTBox(140, 125, 580, 325, BLACK);
    delete_text(264, 140, title, YELLOW);
    MTBox(150, 175, 570, 180, RED);
}

void blue_number(int x, int y, unsigned value) {
    char text[16];
    snprintf(text, sizeof text, "%u", value);
    tv_menu_literal(x, y, BLUE, WHITE, text);
}

std::string local_list(const char* name) { return std::string(LOCAL_LIST_DIR) + "/" + name; }

void remove_local_lists(void) {
    plat_unlink(local_list(LIST_8).c_str());
    plat_unlink(local_list(LIST_5).c_str());
    sync();
}

// The first drive from 2 on that is no song drive (it lacks the song list or the song tree),
// or 0.
int usb_disk(void) {
    for (int d = 2; d <= g_MountCount; d++) {
        char list[64], tree[64];
        snprintf(list, sizeof list, "/mnt/net%d/vod_tolm/song_vexo.txt", d);
        snprintf(tree, sizeof tree, "/mnt/net%d/song", d);
        struct stat st;
        if (!plat_exists(list) || plat_stat(tree, &st) != 0 || !S_ISDIR(st.st_mode)) return d;
        DPRINTF(1, "search /mnt/net%d maybe is HDD ", d);
    }
    return 0;
}

// Where the export returns to: the menu for the history, the process menu for the pick.
void leave_export(int list_mode) {
    if (list_mode == 1)
        MTDelete_Show_Menu();
    else
        MTDelete_Run_Process_Menu(new_delete_process == 1 ? 1 : 0);
}

bool write_record(FILE* f, const char* no, size_t len) {
    return fwrite(no, 1, len, f) == len && fwrite("\r\n", 1, 2, f) == 2;
}

// The first len bytes of each size-byte record of the history file name go to out.
bool history_numbers(const char* name, size_t size, size_t len, FILE* out) {
    const std::string path = std::string(DELETE_HISTORY_DIR) + "/" + name;
    FILE* in = plat_fopen(path.c_str(), "rb");
    if (in == nullptr) {
        fprintf(stderr, "Can't open %s\n", path.c_str());
        return true;
    }
    bool ok = true;
    std::vector<char> record(size);
    while (ok && fread(record.data(), 1, size, in) == size) ok = write_record(out, record.data(), len);
    fclose(in);
    return ok;
}

// Fills the two local lists from the history or the pick; false when a write fell short.
bool fill_lists(int list_mode, FILE* list8, FILE* list5) {
    if (list_mode == 1)
        return history_numbers(DEL_HISTORY_8, sizeof(SONGDATA_8), 8, list8) &&
               history_numbers(DEL_HISTORY_5, sizeof(SONGDATA_5), 5, list5);
    bool ok = true;
    for (uint32_t i = 0; ok && g_SongData != nullptr && i < g_local_song_cnt; i++) {
        const SONGDATA& song = g_SongData[i];
        const uint8_t m = marks(song);
        if (m < 1 || m > 3) continue;
        ok = is_song_no_head_0(song.SongNo) ? write_record(list5, song.SongNo + 3, 5) : write_record(list8, song.SongNo, 8);
    }
    return ok;
}

// Appends the local list to the USB file whole, or nothing of it (a list on the stick never ends
// in half a number).
bool append_file(const char* dst, const char* src) {
    FILE* in = plat_fopen(src, "rb");
    if (in == nullptr) return false;
    std::string bytes;
    char piece[4096];
    size_t n;
    while ((n = fread(piece, 1, sizeof piece, in)) > 0) bytes.append(piece, n);
    const bool read = !ferror(in);
    fclose(in);
    return read && safe_append_file(dst, bytes.data(), bytes.size()) == 0;
}

bool transfer(int disk, bool append) {
    bool ok = true;
    for (const char* name : {LIST_8, LIST_5}) {
        char dst[64];
        snprintf(dst, sizeof dst, "/mnt/net%d/%s", disk, name);
        const std::string src = local_list(name);
        SafeFileCallerSays says;  // said once, here
        const bool done = append ? append_file(dst, src.c_str()) : copy_file(dst, src.c_str()) == 0;
        if (!done) DPRINTF(2, "copy %s to %s failed", src.c_str(), dst);
        ok = ok && done;
    }
    sync();
    return ok;
}

void copy_fail_notice(void) { delete_notice(152, 200, 498, 235, 197, 203, msg_row(37)); }

// Looks for the media file of a song under the suffixes of the space count; its megabytes.
uint32_t song_megabytes(const SONGDATA& song) {
    for (int d = 1; d <= g_MountCount; d++) {
        char base[SONG_PATH_MAX];
        if (get_song_path_by_no(d, song.SongNo, base) != 0) continue;
        for (const char* suffix : SPACE_SUFFIXES) {
            char path[SONG_PATH_MAX + 8];
            snprintf(path, sizeof path, "%s%s", base, suffix);
            struct stat st;
            if (plat_stat(path, &st) == 0 && S_ISREG(st.st_mode)) return (uint32_t)((uint64_t)st.st_size >> 20);
        }
    }
    return 0;
}
}  // namespace

void MTDelete_Show_Menu(void) {
    SetupPageFlag = 35;
    new_delete_method = 1;
    delete_list_select = 0;
    new_delete_flag = 0;
    new_delete_process = 0;
    list_output_process = 0;
    delete_page_frame();  // the strip under the panel goes black with it
    delete_text(192, 175, msg_row(0));
    const int rows[] = {3, 4, 1, 2, 67};
    for (int i = 0; i < 5; i++) delete_text(232, 215 + 40 * i, msg_row(rows[i]));
    // A leftover export: both halves of it.
    plat_unlink(local_list(LIST_8).c_str());
    plat_unlink(local_list(LIST_5).c_str());
    sync();
    {
        // Loaded records carry list characters in the mark bits; the picking starts clean.
        CatalogueEdit edit(g_catalogue_lock);
        for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++)
            g_SongData[i].Reserved[1] = (char)((uint8_t)g_SongData[i].Reserved[1] & 0x0F);
    }
    g_delete_marks_live = true;
    Shwo_TVContentOnHDSurface();
}

void MTDelete_Show_SelectCount(void) {
    if (new_delete_flag == 4) {
        if (list_select_restore > 0)
            formatted_count_line(5, list_select_restore);
        else
            MTDelete_Calculate_Total_Space();
    } else if (delete_list_select > 0) {
        formatted_count_line(6, delete_list_select);
    } else {
        delete_count_line(216, msg_row(7));
    }
    Shwo_TVContentOnHDSurface();
}

void MTDelete_Calculate_Total_Space(void) {
    if (new_delete_process == 1) {
        formatted_count_line(8, delete_total_space);
        Shwo_TVContentOnHDSurface();
        return;
    }
    delete_count_line(-1, msg_row(9));
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    Get_MountCount(0);
    uint32_t total = 0;
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++)
        if (picked_only(g_SongData[i])) total += song_megabytes(g_SongData[i]);
    delete_total_space = total;
    DPRINTF(1, "picked songs take %u M", (unsigned)total);
    formatted_count_line(10, delete_total_space);
    Shwo_TVContentOnHDSurface();
}

void MTDelete_Show_Double_Line(int draw_line) {
    if (draw_line < 0 || draw_line > 5) return;
    const bool indented = TVMenu >= 100 && TVMenu <= 199;
    const int x1 = indented ? 197 : 132, x2 = indented ? 477 : 412;
    const int y = 139 + 35 * draw_line;
    MTBox(x1, y, x2, y + 2, RED);
    MTBox(x1, y + 7, x2, y + 9, RED);
}

void MTDelete_Show_Help(void) {
    new_delete_flag = 2;
    Record_Review_Org_Save_OSD(95, 130, 470, 235);
    MTBox(95, 130, 565, 365, BLACK);
    for (int i = 0; i < 6; i++) delete_text(130, 145 + 35 * i, msg_row(11 + i));
    delete_hint_line(264, msg_row(17));
    Shwo_TVContentOnHDSurface();
}

void MTDelete_Run_Process_Menu(int mode) {
    new_delete_flag = 3;
    MTBox(80, 123, 640, 335, DELETE_PANEL);
    tv_menu_deletion_head(msg_row(18));
    delete_text(240, 165, msg_row(19));
    if (mode == 1) {
        delete_text(240, 200, msg_row(22));
    } else {
        delete_text(240, 200, msg_row(20));
        delete_text(240, 235, msg_row(21));
    }
    MTDelete_Calculate_Total_Space();
    delete_hint_line(136, msg_row(mode == 1 ? 24 : 23));
    Shwo_TVContentOnHDSurface();
}

void MTDelete_Execute_List(void) {
    modal_box(without(msg_row(20), 3));
    delete_text(240, 195, msg_row(25));
    blue_number(432, 195, delete_list_select);
    delete_text(264, 245, msg_row(26), YELLOW);
    delete_text(264, 280, msg_row(27), YELLOW);
    delete_count_line(264, msg_row(28));
    delete_hint_line(200, msg_row(29));
    Shwo_TVContentOnHDSurface();
    if (delete_wait_key({KEY_BACK, KEY_START}) == KEY_BACK) {
        MTDelete_Run_Process_Menu(0);
        return;
    }
    const char* busy = setup_umsg[5];
    const int x = delete_centre_x(busy);
    MTBox(x - 8, 241, x + 16 * (int)strlen(busy) + 8, 281, RED);
    delete_text(x, 245, busy);
    Shwo_TVContentOnHDSurface();
    std::vector<std::string> numbers;
    for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++)
        if (picked_only(g_SongData[i])) numbers.emplace_back(g_SongData[i].SongNo, 8);
    // The picked songs go whole together, or all stay. Each eight-digit song's history entry is
    // the record a drive's list gave up; a five-digit song's is its table record, once.
    const int result = songs_delete_whole(numbers, [](const char* record, size_t size) {
        if (size == sizeof(SONGDATA_8)) delete_song_history(record, size);
    });
    if (result == SONGS_DELETED) {
        new_delete_process = 1;
        CatalogueEdit edit(g_catalogue_lock);
        for (uint32_t i = 0; g_SongData != nullptr && i < g_local_song_cnt; i++) {
            SONGDATA& song = g_SongData[i];
            if (!picked_only(song)) continue;
            song.Reserved[1] = (char)((uint8_t)song.Reserved[1] | DELETE_MARK_DELETED);
            if (is_song_no_head_0(song.SongNo)) delete_history_append(DEL_HISTORY_5, song.SongNo + 3, sizeof(SONGDATA_5));
        }
    }
    DPRINTF(1, "media of %d picked songs %s", (int)numbers.size(), result == SONGS_DELETED ? "deleted" : "kept");
    // Songs of the list among them will not play: they leave it now, not as their turn comes.
    if (result == SONGS_DELETED && play_list_drop_unplayable().next_changed) UpdateNextSongContent();
    MTBox(140, 181, 580, 325, BLACK);
    delete_text(248, 280, setup_umsg[14], YELLOW);
    if (result == SONGS_DELETED)
        snprintf(CMD, sizeof CMD, msg_row(30), (int)delete_list_select);
    else
        snprintf(CMD, sizeof CMD, "%s", songs_kept_text(result));
    tv_menu_text(delete_centre_x(CMD), 195, BLUE, WHITE, CMD);
    // The deletion is over: the warning not to switch off goes, the count line says how it ended.
    delete_count_line(-1, CMD);
    Shwo_TVContentOnHDSurface();
    delete_wait_key({KEY_BACK});
    MTDelete_Run_Process_Menu(result == SONGS_DELETED ? 1 : 0);
}

void MTDelete_Output_List(int list_mode) {
    Get_MountCount(0);
    const int disk = usb_disk();
    if (disk == 0) {
        delete_count_line(240, Add_Song[73]);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(1000);
        if (list_mode == 0) MTDelete_Calculate_Total_Space();
        return;
    }
    modal_box(without(msg_row(21), 3));
    delete_text(240, 195, msg_row(31));
    blue_number(432, 195, list_mode == 1 ? delete_historylist_count : delete_list_select);
    bool append = false;
    char usb8[64], usb5[64];
    snprintf(usb8, sizeof usb8, "/mnt/net%d/%s", disk, LIST_8);
    snprintf(usb5, sizeof usb5, "/mnt/net%d/%s", disk, LIST_5);
    if (plat_exists(usb8) || plat_exists(usb5)) {
        delete_count_line(192, msg_row(32));
        delete_text(264, 245, msg_row(33), YELLOW);
        delete_text(232, 280, msg_row(34), YELLOW);
        delete_hint_line(264, msg_row(27));
        Shwo_TVContentOnHDSurface();
        const uint8_t key = delete_wait_key({KEY_BACK, KEY_START, KEY_ENTER});
        if (key == KEY_BACK) {
            leave_export(list_mode);
            return;
        }
        append = key == KEY_ENTER;
    }
    delete_count_line(216, msg_row(35));
    delete_hint_line(264, msg_row(36));
    Shwo_TVContentOnHDSurface();
    FILE* list8 = plat_fopen(local_list(LIST_8).c_str(), "wb");
    FILE* list5 = plat_fopen(local_list(LIST_5).c_str(), "wb");
    if (list8 == nullptr || list5 == nullptr) {
        if (list8 != nullptr) fclose(list8);
        if (list5 != nullptr) fclose(list5);
        copy_fail_notice();
        leave_export(list_mode);
        return;
    }
    MTBox(140, 240, 580, 325, BLACK);
    delete_text(240, 235, msg_row(38), YELLOW);
    delete_text(280, 270, msg_row(39), YELLOW);
    Shwo_TVContentOnHDSurface();
    bool ok = fill_lists(list_mode, list8, list5);
    ok = (fclose(list8) == 0) && ok;
    ok = (fclose(list5) == 0) && ok;
    sync();
    // A list that did not reach the disk whole is reported, and the pick stays unexported.
    ok = ok && transfer(disk, append);
    if (!ok) {
        copy_fail_notice();
        leave_export(list_mode);
        remove_local_lists();
        return;
    }
    if (list_mode == 0) list_output_process = 1;
    DPRINTF(1, "deletion lists copied to /mnt/net%d", disk);
    delete_count_line(168, msg_row(40));
    delete_hint_line(248, setup_umsg[14]);
    Shwo_TVContentOnHDSurface();
    delete_wait_key({KEY_BACK});
    leave_export(list_mode);
    remove_local_lists();
}

void MTDelete_Show_NoListMsg(int mode) {
    TV_save_OSD(276, 202, 170, 38);
    MTBox(276, 202, 444, 240, RED);
    delete_text(280, 205, msg[mode == 1 ? 13 : 14]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(1000);
    TV_restore_OSD(276, 202, 170, 38);
    InputTimer = 0;
    NInput = 0;
    OrgInput = 0;
    NStep = 0;
    NInput_Point = 0;
    memset(WInput, 0, sizeof WInput);
    if (TVMenu == 23) {
        MTBox(205, 295, 525, 330, DELETE_PANEL);
        MTCursor(205, 295, RED, 0);
    } else if (TVMenu == 21) {
        MTBox(260, 295, 420, 330, DELETE_PANEL);
        MTCursor(260, 295, RED, 0);
    }
    Shwo_TVContentOnHDSurface();
}
