// The setup's singer editor: its own table loaded from the singer files, the list page's rows,
// and the rename, delete, add and move keys. Main thread only; the catalogue's own singer table
// is left alone (it is reloaded when the setup closes).
#pragma once
#include <cstdint>

#include "core/setup.h"

constexpr int TVSETUP_SINGER_MAX = 19000;
constexpr int TVSETUP_SINGER_RECORD = 17;  // bytes a singer takes in the singer file
constexpr int TVSETUP_SINGER_ROWS = 8;     // rows of a list page
constexpr int TVSETUP_SINGER_WINDOW_PAGES = 12;

// The singers being edited, in file order, and their number (main thread only).
extern SINGERDATA TVSetup_SingerArray[TVSETUP_SINGER_MAX];
extern int TVSetup_SingerCount;

// Name entry of the list page: one edit buffer per row ("*:" and at most 10 name bytes), the
// entry open, the entry adds a singer, the row of the new singer, the row kept over a delete.
extern char SingerName_Store[8][20];
extern unsigned char Modified_SingerNameFlag;
extern unsigned short ADD_SINGERFLAG;
extern unsigned char Add_Position;
extern short NowPos;

// (Re)loads the table from the data directory's singer file and the other drives' files.
void TVSetupReadSingerTxt(void);
// Key 1: opens a rename entry on the highlighted row.
void Proc_ModifiedSingerName(void);
// Key 2: deletes the highlighted singer.
void Proc_DeleSinger(void);
// Key 3: opens an entry for a new singer after the category's last one.
void Proc_AddSinger(void);
// Keys 4 (52, up) and 7 (55, down): moves the highlighted singer.
void Exchange_SingerPosition(char IR_KEY);

// Category 1..7 of a singer number's first character, 0 for none.
int singer_category(char sno0);
// Table index of the category's k-th singer (from 0) in table order, -1 when there is none.
int singer_category_record(int category, int k);
// Writes the whole table to the singer file, 17 bytes a singer: 0, or -1 when it failed (the
// file then stays as it was; the writer logged why).
[[nodiscard]] int singer_file_write(void);
// Draws the page number and the rows of the page shown (the highlighted one in blue, none while
// an add is open).
void singer_page_draw_rows(void);
// The list page's two key-help lines, under the rows.
void singer_list_help(void);
// Rows on page npage of pages for count singers.
int singer_page_rows(int count, int npage, int pages);
