// The two pages of the deletion by number in the TV setup menu: the number input (565) and the
// confirmation (560). The setup menu takes their keys. Main thread.
#include <cstdio>
#include <cstring>

#include "core/setup.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

void delete_page_frame(void) {
    setup_hint(nullptr);  // the add and delete page's hint is not these pages'
    setup_panel();
    setup_title(Add_Del_SongMenu[2]);
}

void Show_NumDelSong(void) {
    SetupPageFlag = 565;
    delete_page_frame();
    show_str48(140, 175, SETUP_BLUE, SETUP_WHITE, DELSONGString[2]);
    MTBox(315, 170, 515, 225, SETUP_YELLOW);
    show_str48(160, 325, SETUP_BLUE, SETUP_WHITE, Input_SongNOMsg[0]);
    number_entry_clear();
    // The box shows the eight digits it wants, as each typed digit will.
    char slots[9];
    number_entry_slots(slots);
    show_str48(315, 175, SETUP_BLUE, SETUP_WHITE, slots);
    Shwo_TVContentOnHDSurface();
}

void Show_SureDelSong(int index) {
    SetupPageFlag = 560;
    delete_page_frame();
    const SONGDATA& song = g_SongData[index];
    char fields[3][24];
    snprintf(fields[0], sizeof fields[0], "%.10s", song.Singer);
    snprintf(fields[1], sizeof fields[1], "%.20s", song.SongName);
    snprintf(fields[2], sizeof fields[2], "%.8s", song.SongNo);
    for (int r = 0; r < 3; r++) {
        show_str32(100, (uint16_t)(135 + 60 * r), SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[r]);
        show_str32(240, (uint16_t)(135 + 60 * r), SETUP_BLUE, SETUP_WHITE, fields[r]);
    }
    show_str32((uint16_t)(330 - 8 * (int)strlen(DelSongSureMsg[3])), 315, SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[3]);
    show_str32(85, 375, SETUP_BLUE, SETUP_WHITE, DelSongSureMsg[4]);
    Shwo_TVContentOnHDSurface();
}
