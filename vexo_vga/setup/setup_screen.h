// What every touch setup screen and tab shares. A setup screen is an entry of the screen stack
// (frame/screen_stack.h) whose look comes from one skin file in setup_file_path:
//   entry(flag, slot, data): NEW allocates the record into the slot; NEW and POP open the skin
//     (a missing one logs "Open %s error" and returns -1), read the background and blend it
//     over the page saved when setup opened, read the widgets in the screen's order and draw;
//     POP_AND_PUSH does nothing.
//   exit(flag, slot): EXIT and PUSH free the widgets, EXIT and POP_ONLY free the record.
//   action(slot, event): once per main-loop pass, event 0 none, 1 press, 2 release; a shown
//     pop-up hides itself once its 2000 ms are over.
// A screen or tab whose skin could not be read holds no widgets; the next release on it leaves
// it (logged), so the operator is never kept on an empty screen. Main thread only.
#pragma once
#include <cstdio>
#include <cstring>

#include "vexo_vga/frame/screen_stack.h"
#include "vexo_vga/widgets/vexo_widgets.h"

// The setup skins' directory, "/mnt/vod_tolm/vexo/setup/chs": set at load, never changed, so
// the skins keep their language whatever the UI language (only drawn texts follow it).
extern char setup_file_path[128];

// The skin file name under setup_file_path, opened for reading; null after logging
// "Open %s error" when it cannot be opened.
FILE* setup_skin_open(const char* name);
// The path of a picture or skin of the cloud screens by UI language: under
// "/mnt/vod_tolm/vexo/img3/cht/" for traditional Chinese, under ".../img3/english/" for English
// where the skin has that picture, else under "/mnt/vod_tolm/vexo/img_new/".
void setup_language_picture_path(char* out, size_t size, const char* name);
// The picture file of that name (its rectangle, then its rows) at its place on the touch screen
// and, scaled, on the TV, both screens black around it: 0; -1 when the file cannot be opened
// ("Open %s error"); 1 when it holds no picture (logged, nothing drawn).
int setup_show_picture_both(const char* name);
// Reads the background record and blends it over the page saved when setup opened
// (g_tmp_tbuf[2]) at its place, so clear parts of a skin show that page: 0 or -1.
int setup_read_background(pic_stru* bg, FILE* fp);
// Blends a background already read over the saved page (g_tmp_tbuf[2]) at its place.
void setup_compose_background(pic_stru* bg);
// The screen's pop-up label at a fixed place, its backdrop the background under it.
void setup_popup_init(popup_label_stru* popup, const pic_stru* bg, Rect place, unsigned text_color,
                      unsigned border_color);
// The record in a screen's para slot, allocated zeroed with NEW (null when memory runs out),
// taken from the slot otherwise.
void* setup_record(SCR_ENTRY_FLAG_ENUM flag, void* para, size_t size);
// Frees the record of the slot for EXIT and POP_ONLY.
void setup_free_record(SCR_EXIT_FLAG_ENUM flag, void* para);
// True for EXIT and PUSH, when a screen frees its widgets.
bool setup_frees_widgets(SCR_EXIT_FLAG_ENUM flag);

// The way out of a screen without widgets: on a release, logs and pops the screen; true then.
bool setup_skinless_release(bool has_widgets, int event, SCREEN_ID_ENUM id);

// The ways out of a screen under a tab: its exit button leaves setup's screens, its back button
// pops the screen, another tab of its head bar goes to the setup home on that tab. True when the
// event took one of them.
bool setup_screen_left(pic_button_stru* exit, pic_button_stru* back, tabbar_stru* bar, int event);

// A tab's widgets from its skin: the file opened, read by read and closed. A failed read frees
// what was read (release) and zeroes the record. 0, or -1 (also when the skin cannot be opened).
template <class Tab>
int setup_tab_read_skin(Tab* t, const char* skin, int (*read)(Tab*, FILE*), void (*release)(Tab*)) {
    FILE* fp = setup_skin_open(skin);
    if (fp == nullptr) return -1;
    const int r = read(t, fp);
    fclose(fp);
    if (r == 0) return 0;
    release(t);
    memset(t, 0, sizeof *t);
    return -1;
}

// Widget groups the screens read and free alike.
int setup_read_buttons(pic_button_stru* buttons, int count, FILE* fp, const pic_stru* bg);
void setup_draw_buttons(pic_button_stru* buttons, int count);
// A control that does nothing in its page's state is taken off the page, so nothing on show
// offers what the page will not do: its place (area) painted over with the background's column
// just left of it, stretched across (the background holds the controls' pictures), and shown.
void setup_erase_control(const pic_stru* bg, const Rect& area);
// The same for every option of a head tab bar.
void setup_erase_tabbar(const pic_stru* bg, const tabbar_stru* bar);

// The top of every tab's page: background, the head tab bar (one option per tab, the tab's own
// current) and the exit button, read in that order from the tab's skin.
// Reads them: 0, or -1 with nothing kept (all three zeroed).
int setup_tab_top_read(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit, FILE* fp, int tab);
void setup_tab_top_draw(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit);
void setup_tab_top_free(pic_stru* bg, tabbar_stru* bar, pic_button_stru* exit);
