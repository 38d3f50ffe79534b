// The public-play page (67): the switch, the volume and the 100 entries of the public-play
// list, five a page over twenty pages. The entries' numbers are typed through the song-number
// entry; Back stores the list (the frame). Main thread only.
#include <cstdio>
#include <cstring>

#include "core/settings/side_settings.h"
#include "core/setup.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/remote/number_entry.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/song_number.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

namespace {
constexpr char KEY_NEXT = 20, KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72;
constexpr int PAGES = 20, ROWS = 5;
// The rows take the choices 0 to 4, so the two items above the list are numbered after them;
// on_row depends on this.
constexpr int ITEM_SWITCH = 5, ITEM_VOLUME = 6;
constexpr int NUMBER_X = 240, CHANNEL_X = 400;

int row_y(int row) { return 205 + 35 * row; }
// Pages count from 1 but rows and entries from 0: page 1 row 0 is entry 0, and page 20 row 4 is
// entry 99, the last.
int entry_of(int page, int row) { return ROWS * (page - 1) + row; }
bool on_row(void) { return SetupIChoiceCount >= 0 && SetupIChoiceCount < ROWS; }

void text(int x, int y, bool chosen, const char* s) {
    setup_text32(x, y, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK, s);
}

void draw_switch_label(bool chosen) { text(110, 120, chosen, TVSetup_PublicPlayMenu[0]); }
void draw_volume_label(bool chosen) { text(355, 120, chosen, TVSetup_PublicPlayMenu[1]); }

void draw_switch_state(void) {
    MTBox(250, 120, 350, 155, SETUP_PANEL);
    text(250, 120, false, ON_OFF_MSG[Multi_PublicPlayFlag == 1 ? 0 : 1]);
}

void draw_volume(void) {
    char s[8];
    snprintf(s, sizeof s, "%d", Multi_PublicPlayVolume);
    MTBox(450, 120, 640, 155, SETUP_PANEL);
    text(450, 120, false, s);
}

// The number comes from sub_menu_nowpage and not from an argument, so the page must be set before
// a label is drawn. Labels count from 1, so entry 99 reads "100:".
void draw_row_label(int row, bool chosen) {
    char s[13];
    snprintf(s, sizeof s, "%.3d:", entry_of(sub_menu_nowpage, row) + 1);
    text(96, row_y(row), chosen, s);
}

const char* channel_text(const MULTI_PUBLICPLAY& e) { return msg[e.Song_Chanel == 1 ? 29 : 28]; }

void draw_number(int row, const MULTI_PUBLICPLAY& e) {
    char s[9];
    // Reads at most eight characters, so a number that fills its field without a terminator is
    // still printed properly.
    snprintf(s, sizeof s, "%.8s", e.Multi_SongNo);
    text(NUMBER_X, row_y(row), false, s);
}

void draw_channel(int row) {
    const MULTI_PUBLICPLAY& e = MultiPlayList[entry_of(sub_menu_nowpage, row)];
    MTBox(CHANNEL_X, row_y(row), 640, row_y(row) + 35, SETUP_PANEL);
    text(CHANNEL_X, row_y(row), false, channel_text(e));
}

// The number entry follows the row reached: its stored number, ready for Delete to reopen.
void take_row_number(void) {
    number_entry_clear();
    if (!on_row()) return;
    const MULTI_PUBLICPLAY& e = MultiPlayList[entry_of(sub_menu_nowpage, SetupIChoiceCount)];
    // The same limit of eight as in draw_number; Enter_NO therefore needs room for nine bytes with
    // the terminator.
    const size_t n = strnlen(e.Multi_SongNo, 8);
    memcpy(Enter_NO, e.Multi_SongNo, n);
    Enter_NO[n] = '\0';
    Enter_Count = (uint32_t)n;
}

void draw_heads(void) {
    text(250, 165, true, TVSetup_PublicPlayMenu[3]);
    text(CHANNEL_X, 165, false, TVSetup_PublicPlayMenu[4]);
}

// The row left: its label unselected, and a number of one to four digits typed but not stored
// is dropped with the entry.
void leave_row(void) {
    // Must run while SetupIChoiceCount and sub_menu_nowpage still name the row being left, since
    // the label, the entry and the strip to wipe are all found from them.
    const int row = SetupIChoiceCount;
    draw_row_label(row, false);
    const int entry = entry_of(sub_menu_nowpage, row);
    // Read before number_entry_clear below empties the count.
    const uint32_t typed = Enter_Count;
    if (Multi_PublicPlay_FindSong_Flag[entry] == 0 && typed >= 1 && typed <= 4) {
        MTBox(NUMBER_X, row_y(row), 640, row_y(row) + 35, SETUP_PANEL);
        memset(MultiPlayList[entry].Multi_SongNo, 0, sizeof MultiPlayList[entry].Multi_SongNo);
        MultiPlayList[entry].Song_Chanel = 0;
    }
    number_entry_clear();
}

void reach_row(int row) {
    // Set first, because take_row_number loads the number of the row that SetupIChoiceCount names.
    SetupIChoiceCount = row;
    draw_heads();
    take_row_number();
    draw_row_label(row, true);
}

// Both globals are set before the list is drawn: it picks the highlighted row from one, the label
// numbers from the other, and then loads the number entry from the two together.
void show_page(int page, int row) {
    SetupIChoiceCount = row;
    sub_menu_nowpage = page;
    Show_PublicSongList(page);
}

// Paging goes round: page 7 gives 8, while 20 gives 20 % 20 + 1 = 1.
int next_page(void) { return sub_menu_nowpage % PAGES + 1; }
int previous_page(void) { return sub_menu_nowpage == 1 ? PAGES : sub_menu_nowpage - 1; }

void row_up_down(char key) {
    const int row = SetupIChoiceCount;
    leave_row();
    if (key == KEY_DOWN) {
        if (row < ROWS - 1) reach_row(row + 1);
        else show_page(next_page(), 0);
    } else if (row > 0) {
        reach_row(row - 1);
    } else if (sub_menu_nowpage > 1) {
        show_page(previous_page(), ROWS - 1);
    } else {
        // Up from the first row of page 1 goes to the volume instead of round to page 20, as it is
        // the only way from the list back to the items above it with Up and Down.
        SetupIChoiceCount = ITEM_VOLUME;
        draw_volume_label(true);
    }
}

void up_down(char key) {
    // While public play is off the cursor cannot leave the switch by these keys; left_right and
    // page_key hold the other items back in the same way.
    if (Multi_PublicPlayFlag == 0 || (key != KEY_DOWN && key != KEY_UP)) return;
    switch (SetupIChoiceCount) {
        case ITEM_SWITCH:
            if (key != KEY_DOWN) return;
            draw_switch_label(false);
            draw_volume_label(true);
            SetupIChoiceCount = ITEM_VOLUME;
            break;
        case ITEM_VOLUME:
            draw_volume_label(false);
            if (key == KEY_DOWN) {
                show_page(1, 0);
            } else {
                draw_switch_label(true);
                SetupIChoiceCount = ITEM_SWITCH;
            }
            break;
        default:
            if (!on_row()) return;
            row_up_down(key);
            break;
    }
    Shwo_TVContentOnHDSurface();
}

void left_right(char key) {
    const int item = SetupIChoiceCount;
    if (item == ITEM_SWITCH) {
        Multi_PublicPlayFlag = Multi_PublicPlayFlag == 1 ? 0 : 1;
        draw_switch_state();
    } else if (Multi_PublicPlayFlag == 0) {
        return;
    } else if (item == ITEM_VOLUME) {
        int v = Multi_PublicPlayVolume;
        // Steps of five that stay within 0 to 100: 95 goes up to 100 but 96 stays, and 3 does not
        // go down. The clamp below also pulls in a value that was out of range to begin with, so
        // 150 becomes 100 at the first press.
        if (key == KEY_RIGHT && v < 96) v += 5;
        else if (key != KEY_RIGHT && v >= 5 && v <= 100) v -= 5;
        Multi_PublicPlayVolume = v < 0 ? 0 : v > 100 ? 100 : v;
        draw_volume();
    } else if (on_row()) {
        const int entry = entry_of(sub_menu_nowpage, item);
        // Only an entry whose flag is 1 has a channel to change; on other rows the key does
        // nothing.
        if (Multi_PublicPlay_FindSong_Flag[entry] != 1) return;
        MultiPlayList[entry].Song_Chanel = MultiPlayList[entry].Song_Chanel == 1 ? 0 : 1;
        draw_channel(item);
    }
    Shwo_TVContentOnHDSurface();
}

bool page_key(char key) {
    // True even though nothing happens, so the key is reported as dealt with.
    if (Multi_PublicPlayFlag == 0) return true;
    const int item = SetupIChoiceCount;
    if (item == ITEM_SWITCH) draw_switch_label(false);
    else if (item == ITEM_VOLUME) draw_volume_label(false);
    else if (on_row()) leave_row();
    else return true;
    // The next page is entered at its top row and the previous one at its bottom row, as when
    // walking there with Down and Up. From the switch or the volume this also moves the cursor
    // into the list.
    if (key == KEY_NEXT) show_page(next_page(), 0);
    else show_page(previous_page(), ROWS - 1);
    Shwo_TVContentOnHDSurface();
    return true;
}

void enter(void) {}
}  // namespace

// Back is the frame's: the list is stored and basic-settings sub-page 1 shown.
const SetupPageKeys public_play_keys{up_down, left_right, enter, page_key, nullptr};

void Show_PublicSetting_Menu(void) {
    SetupPageFlag = 67;
    setup_panel();
    const char* title = System_BasicSetingMenu[2];
    // A menu text may carry a "*:" prefix, which is dropped for use as a title. The first branch
    // then centres it on a width of 720 at 16 pixels a character: 20 characters start at x 200.
    if (strncmp(title, "*:", 2) == 0) title += 2;
    if (g_SetupData.Language >= '3') setup_text32((720 - 16 * (int)strlen(title)) / 2, 85, SETUP_RED, SETUP_WHITE, title);
    else setup_text32(210, 80, SETUP_RED, SETUP_WHITE, title);
    draw_switch_label(true);
    draw_switch_state();
    draw_volume_label(false);
    draw_volume();
    text(100, 165, false, TVSetup_PublicPlayMenu[2]);
    text(250, 165, false, TVSetup_PublicPlayMenu[3]);
    text(CHANNEL_X, 165, false, TVSetup_PublicPlayMenu[4]);
    text(460, 80, true, "1/20");
    sub_menu_nowpage = 1;
    for (int row = 0; row < ROWS; row++) {
        draw_row_label(row, false);
        const MULTI_PUBLICPLAY& e = MultiPlayList[entry_of(1, row)];
        // This first drawing goes by the number alone and erases nothing, unlike
        // Show_PublicSongList, which goes by the found flag.
        if (e.Multi_SongNo[0] == '\0') continue;
        draw_number(row, e);
        text(CHANNEL_X, row_y(row), false, channel_text(e));
    }
    SetupIChoiceCount = ITEM_SWITCH;
    FindSong_Flag = 0;
    number_entry_clear();
    Shwo_TVContentOnHDSurface();
}

// Draws a page and also cleans it: each entry on it whose flag is not 1 loses its number and
// channel in MultiPlayList itself. The caller sets SetupIChoiceCount and sub_menu_nowpage
// beforehand, the latter equal to page, or labels and contents would belong to different entries.
void Show_PublicSongList(int page) {
    if (page < 1 || page > PAGES) return;
    FindSong_Flag = 0;
    char label[8];
    snprintf(label, sizeof label, "%d/20", page);
    MTBox(460, 80, 640, 115, SETUP_PANEL);
    text(460, 80, true, label);
    MTBox(96, 205, 640, 415, SETUP_PANEL);
    for (int row = 0; row < ROWS; row++) {
        draw_row_label(row, row == SetupIChoiceCount);
        const int entry = entry_of(page, row);
        MULTI_PUBLICPLAY& e = MultiPlayList[entry];
        if (Multi_PublicPlay_FindSong_Flag[entry] == 1) {
            draw_number(row, e);
            text(CHANNEL_X, row_y(row), false, channel_text(e));
        } else {
            memset(e.Multi_SongNo, 0, sizeof e.Multi_SongNo);
            e.Song_Chanel = 0;
        }
    }
    // Comes after the loop, so that the number entry starts from the cleaned entry and not from a
    // number just erased.
    take_row_number();
    draw_heads();
    Shwo_TVContentOnHDSurface();
}
