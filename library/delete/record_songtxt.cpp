// The closing step of the deletion from the TV song lists: the picked songs left the lists and
// the drives whole when they were deleted (MTDelete_Execute_List, with their history); the
// catalogue is loaded again. Main thread.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/catalogue/catalogue_lock.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
void show_wait_box(void) {
    MTBox(184, 180, 536, 290, 0xFFFF0000);
    for (int r = 0; r < 2; r++) {
        const char* text = SMARTDELETESONG_MSG[41 + r];
        if (text == nullptr) continue;
        const int x = 184 + (352 - 24 * (int)strlen(text)) / 2;
        show_str48((uint16_t)std::max(x, 184), (uint16_t)(185 + 50 * r), 0xFFFFFFFF, 0xFF000000, text);
    }
    Shwo_TVContentOnHDSurface();
}
}  // namespace

void MTDelete_Record_SongTxt(void) {
    g_delete_marks_live = false;
    show_wait_box();
    {
        CatalogueEdit edit(g_catalogue_lock);
        Open_Song();
        read_cloud_song_list();
        mark_server_new_song();
        write_pad_cloud_new_song_file_from_mem();
    }
    ReadSongTxtFlag = 1;
    g_song_change = 1;
}
