// The deletion history pages of the deletion menu: showing the history as a TV song list (from
// which the TV menus export it) and clearing it. Main thread.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "library/delete/delete_files.h"
#include "library/delete/delete_pages.h"
#include "library/delete_tool.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

using namespace tv_menu;

namespace {
constexpr uint8_t KEY_BACK = '@', KEY_START = 'Y';

std::string history_path(const char* name) { return std::string(DELETE_HISTORY_DIR) + "/" + name; }

// Whole records of the history file name (a missing file holds none).
uint32_t records_of(const char* name, long size) {
    struct stat st;
    return plat_stat(history_path(name).c_str(), &st) == 0 ? (uint32_t)(st.st_size / size) : 0;
}

uint32_t history_count(void) {
    return records_of(DEL_HISTORY_5, (long)sizeof(SONGDATA_5)) + records_of(DEL_HISTORY_8, (long)sizeof(SONGDATA_8));
}

// The page's name in the tool's title band, as the tool's other pages have it.
void page_head(int row) { tv_menu_deletion_head(SMARTDELETESONG_MSG[row]); }

// "Null list" until [Back].
void null_list(void) {
    MTBox(276, 202, 444, 240, RED);
    tv_menu_text(280, 205, WHITE, BLACK, SMARTDELETESONG_MSG[44]);
    delete_hint_line(248, setup_umsg[14]);
    Shwo_TVContentOnHDSurface();
    delete_wait_key({KEY_BACK});
}

// Both history files gone (a missing one counts as gone).
bool remove_history(void) {
    bool gone = true;
    for (const char* name : {DEL_HISTORY_5, DEL_HISTORY_8}) {
        const std::string path = history_path(name);
        if (plat_unlink(path.c_str()) != 0 && plat_exists(path.c_str())) {
            DPRINTF(2, "can't remove %s", path.c_str());
            gone = false;
        }
    }
    sync();
    return gone;
}
}  // namespace

void MTShow_DeleteHistory_List(void) {
    page_head(43);
    const uint32_t count = history_count();
    if (count == 0) {
        null_list();
        MTDelete_Show_Menu();
        return;
    }
    delete_historylist_count = count;
    new_delete_flag = 5;
    TVMenu = 0;
    SongAPage = 0;
    Make_SongList(9, ' ');
    SongTPage = (int)(count / TV_LIST_PAGE + (count % TV_LIST_PAGE != 0 ? 1 : 0));
    SongNPage = 0;
    TVShow_SongList(0);
    delete_count_line(248, SMARTDELETESONG_MSG[45]);
    delete_hint_line(128, SMARTDELETESONG_MSG[46]);
    Shwo_TVContentOnHDSurface();
}

void MTClean_DeleteHistory_List(void) {
    page_head(47);
    const uint32_t count = history_count();
    if (count == 0) {
        null_list();
    } else {
        char text[100];
        snprintf(text, sizeof text, SMARTDELETESONG_MSG[48], (int)count);
        tv_menu_text(delete_centre_x(text), 235, YELLOW, BLACK, text);
        tv_menu_text(200, 275, WHITE, BLACK, SMARTDELETESONG_MSG[49]);
        delete_hint_line(264, SMARTDELETESONG_MSG[17]);
        Shwo_TVContentOnHDSurface();
        if (delete_wait_key({KEY_BACK, KEY_START}) == KEY_START) {
            // Only a history that is really gone is reported as cleared.
            if (remove_history()) delete_notice(244, 202, 476, 240, 248, 205, SMARTDELETESONG_MSG[50]);
        }
    }
    MTDelete_Show_Menu();
}
