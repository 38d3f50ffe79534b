// The per-song volume page (page 49): the song's number typed on row 1, its own volume set on
// row 2 in steps of 5 (10..100) and saved with OK. The eighth digit looks the song up, as does
// OK after five to seven. Main thread only.
#include <cstdio>
#include <cstring>

#include "core/catalogue/own_volume.h"
#include "core/catalogue/song_data.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/setup/song_volume.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
unsigned char FindSong_Flag;

namespace {
constexpr char KEY_LEFT = 28, KEY_DOWN = 29, KEY_RIGHT = 72;
constexpr int NUMBER_X = 310, NUMBER_Y = 135, VOLUME_Y = 195, MESSAGE_Y = 265;
constexpr unsigned MESSAGE_MS = 1000;

bool latin_ui(void) { return g_SetupData.Language >= '3'; }

// Row 1 (number) or 2 (volume) label in the chosen or the normal look.
void label(int row, bool chosen) {
    setup_text48(140, row == 1 ? NUMBER_Y : VOLUME_Y, chosen ? SETUP_BLUE : SETUP_WHITE,
                 chosen ? SETUP_WHITE : SETUP_BLACK, SongVolumeControlItem[row - 1]);
}

void draw_number(void) {
    MTBox(NUMBER_X, NUMBER_Y, 510, NUMBER_Y + 50, SETUP_PANEL);
    char slots[9];
    number_entry_slots(slots);
    setup_text48(NUMBER_X, NUMBER_Y, SETUP_WHITE, SETUP_BLACK, slots);
}

void draw_volume(void) {
    char text[8];
    snprintf(text, sizeof text, "%d", TVSetup_PrivateVolume);
    MTBox(NUMBER_X, VOLUME_Y, 480, VOLUME_Y + 50, SETUP_PANEL);
    setup_text48(NUMBER_X, VOLUME_Y, SETUP_WHITE, SETUP_BLACK, text);
}

// The found song's volume on row 2: none shows as 100, others go down to a step of 5.
void select_volume_row(void) {
    SetupIChoiceCount = 2;
    label(1, false);
    label(2, true);
    if (TVSetup_PrivateVolume == OWN_VOLUME_NONE)
        TVSetup_PrivateVolume = 100;
    else
        TVSetup_PrivateVolume = (unsigned char)(TVSetup_PrivateVolume - TVSetup_PrivateVolume % 5);
    draw_volume();
    // The digits stay in Enter_NO for the save.
    Enter_Count = 0;
    Shwo_TVContentOnHDSurface();
}

// What number the page takes: eight digits, or five to seven and OK (as the remote's order
// entry), in the message line while no message stands there.
void draw_number_form(void) {
    const char* form = SongVolumeControlItem[4];
    setup_text32(330 - 8 * (int)strlen(form), MESSAGE_Y + 8, SETUP_WHITE, SETUP_BLACK, form);
}

void not_found(void) {
    MTBox(80, MESSAGE_Y, 640, MESSAGE_Y + 50, SETUP_PANEL);
    setup_text48(160, MESSAGE_Y, SETUP_RED, SETUP_WHITE, No_SongFindMsg[0]);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    MTBox(NUMBER_X, VOLUME_Y, 480, VOLUME_Y + 50, SETUP_PANEL);
    MTBox(80, MESSAGE_Y, 640, MESSAGE_Y + 50, SETUP_PANEL);
    MTBox(NUMBER_X, NUMBER_Y, 590, NUMBER_Y + 50, SETUP_PANEL);
    number_entry_clear();
    draw_number();
    draw_number_form();
    Shwo_TVContentOnHDSurface();
}

void up_down(char key) {
    if (key == KEY_DOWN && FindSong_Flag == 1 && SetupIChoiceCount == 1) select_volume_row();
}

void left_right(char key) {
    if (FindSong_Flag != 1 || SetupIChoiceCount != 2) return;
    if (key == KEY_RIGHT && TVSetup_PrivateVolume < 96) TVSetup_PrivateVolume += 5;
    if (key == KEY_LEFT && TVSetup_PrivateVolume > 14) TVSetup_PrivateVolume -= 5;
    draw_volume();
    Shwo_TVContentOnHDSurface();
}

void look_up(void) {
    if (Find_SongExist(Enter_NO) == 1) {
        FindSong_Flag = 1;
        select_volume_row();
    } else {
        not_found();
    }
}

// OK saves the found song's volume; on the number row it takes a short number as the remote's
// order entry does.
void enter(void) {
    if (FindSong_Flag == 1) {
        Save_SongNOVolume();
    } else if (SetupIChoiceCount == 1 && number_entry_fill_short()) {
        draw_number();
        Shwo_TVContentOnHDSurface();
        look_up();
    }
}

// Back on row 2 lets the found song go; on row 1 the frame leaves for page 3.
bool back(void) {
    if (SetupIChoiceCount != 2) return false;
    FindSong_Flag = 0;
    MTBox(NUMBER_X, NUMBER_Y, 590, NUMBER_Y + 50, SETUP_PANEL);
    MTBox(NUMBER_X, VOLUME_Y, 480, VOLUME_Y + 50, SETUP_PANEL);
    number_entry_clear();
    draw_number();
    SetupIChoiceCount = 1;
    label(1, true);
    label(2, false);
    Shwo_TVContentOnHDSurface();
    return true;
}
}  // namespace

const SetupPageKeys song_volume_keys{up_down, left_right, enter, nullptr, back};

void Show_SongVolumeAdj_Menu(void) {
    SetupPageFlag = 49;
    SetupIChoiceCount = 1;
    setup_panel();
    const char* title = SongInformationMenu[0];
    if (latin_ui())
        setup_title(title);
    else
        setup_text48(180, 80, SETUP_RED, SETUP_WHITE, strncmp(title, "*:", 2) == 0 ? title + 2 : title);
    label(1, true);
    label(2, false);
    const char* scope = SongVolumeControlItem[3];
    setup_text32(330 - 8 * (int)strlen(scope), 320, SETUP_WHITE, SETUP_BLACK, scope);
    setup_text32(160, 355, SETUP_WHITE, SETUP_BLACK, SongVolumeControlItem[2]);
    draw_number_form();
    number_entry_clear();
    draw_number();
    FindSong_Flag = 0;
    Shwo_TVContentOnHDSurface();
}

void song_volume_number_key(char key) {
    if (SetupIChoiceCount != 1 || FindSong_Flag != 0) return;
    if (key == SETUP_KEY_DELETE) {
        if (Enter_Count == 0) return;
        Enter_NO[--Enter_Count] = '\0';
        draw_number();
        Shwo_TVContentOnHDSurface();
        return;
    }
    if (Enter_Count >= 8) return;
    Enter_NO[Enter_Count++] = key;
    Enter_NO[Enter_Count] = '\0';
    SongNOInputted = 1;
    draw_number();
    Shwo_TVContentOnHDSurface();
    if (Enter_Count == 8) look_up();
}
