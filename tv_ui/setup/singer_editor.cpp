// The singer list page's keys: rename and add entries, delete, move; the page's rows and the
// singer file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/safe_file.h"
#include "platform/host/bkni.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/singer_pages.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"

// Main thread only.
char SingerName_Store[8][20];
// Set to 1 for a rename and for an add alike; ADD_SINGERFLAG tells the two apart.
// Proc_SingerNameInput and Proc_SingerNameDel do nothing unless this is 1.
unsigned char Modified_SingerNameFlag;
unsigned short ADD_SINGERFLAG;
unsigned char Add_Position;
short NowPos;

namespace {
constexpr const char* SINGER_FILE = "/mnt/vod_tolm/singer_vexo.txt";
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, BLUE = 0xFF0000FF;
constexpr uint32_t YELLOW = 0xFFFFFF00, PANEL = 0xFF0080C0;
constexpr unsigned MESSAGE_MS = 1000;

// Pages 801 to 807 give 1 to 7; any other page gives a number outside that range, which draw_title
// refuses.
int page_category(void) { return SetupPageFlag - 800; }

// The category position of row r of the page shown.
int row_position(int r) { return r - 1 + TVSETUP_SINGER_ROWS * SingerNPage; }

// Row r of the window loaded.
int window_row(int r) { return row_position(r) - TV_LIST_WINDOW * SingerAPage; }

// Rows 1 to 4 fill the left column and 5 to 8 the right, both from y 125 in steps of 50: row 6
// gives (6 - 1) % 4 = 1, so 175.
int row_top(int r) { return 125 + 50 * ((r - 1) % 4); }

void row_box(int r, uint32_t color) {
    if (r <= 4) MTBox(100, row_top(r), 330, row_top(r) + 35, color);
    else MTBox(345, row_top(r), 640, row_top(r) + 35, color);
}

// The first two bytes of the menu entry are skipped, as TVSetupMenuShow_SingerList does; a title
// of two bytes or fewer is drawn as an empty string.
void draw_title(uint32_t word, uint32_t edge) {
    const int c = page_category();
    if (c < 1 || c > 7) return;
    const char* title = SingerMenu[c - 1];
    show_str32(103, 80, word, edge, strlen(title) > 2 ? title + 2 : "");
}

void draw_page_number(int page, int pages, int x) {
    char text[24];
    snprintf(text, sizeof text, "%d/%d", page, pages);
    show_str32((uint16_t)x, 91, BLUE, WHITE, text);
}

// SingerNPage must already be right, as the row limit depends on it. 17 singers make (17 + 7) / 8
// = 3 pages, and page 2, counted from 0, has 1 row. An empty list would get a limit of 8, so
// callers deal with that case first.
void settle_limit(void) {
    SingerTPage = (SingerListCount + TVSETUP_SINGER_ROWS - 1) / TVSETUP_SINGER_ROWS;
    SingerCLimit = singer_page_rows(SingerListCount, SingerNPage, SingerTPage);
}

// "No Singer" on the emptied panel.
void show_no_singer(void) {
    const char* text = msg[13];
    TV_FillSurface(80, 75, 560, 340, PANEL);
    show_str48((uint16_t)(330 - 12 * (int)strlen(text)), 175, RED, WHITE, text);
}

// The caption of the input method and the help bar of an open entry.
void draw_entry_help(void) {
    MTBox(80, 320, 640, 415, PANEL);
    show_str32(85, 355, WHITE, BLACK, INPUT[3]);
    MTBox(80, 415, 640, 463, BLUE);
    show_str32(95, 420, YELLOW, BLACK, SINGER_INPUT_MSG[0]);
}

// Every entry starts in method 0, pinyin, with no candidate list open, whatever the last one ended
// in.
void open_entry_state(void) {
    Modified_SingerNameFlag = 1;
    TVSeup_SpareInputChange_Flag = 0;
    Choice_Font = 0;
    ShowInputBox = 0;
}

// Loads window of the page shown again when the page lies in another window.
void follow_window(void) {
    const int window = SingerNPage / TVSETUP_SINGER_WINDOW_PAGES;
    if (window == SingerAPage) return;
    SingerAPage = window;
    TVSetupMake_SingerList(page_category());
}
}  // namespace

int singer_page_rows(int count, int npage, int pages) {
    // Pages before the last are full, and so is the last one when the count divides evenly. A
    // count of 0 also answers 8, which is why TVSetupMenuShow_SingerList tests for an empty list
    // itself.
    if (npage < pages - 1 || count % TVSETUP_SINGER_ROWS == 0) return TVSETUP_SINGER_ROWS;
    return count % TVSETUP_SINGER_ROWS;
}

// A category's records may lie scattered through the table, so the whole table is walked in order.
// k drops only on a record of the category, because the && stops before it otherwise: k = 2 passes
// two matches and returns the third.
int singer_category_record(int category, int k) {
    for (int i = 0; i < TVSetup_SingerCount; i++)
        if (singer_category(TVSetup_SingerArray[i].sno[0]) == category && k-- == 0) return i;
    return -1;
}

int singer_file_write(void) {
    SafeFileWriter out(SINGER_FILE);
    // A failed write spoils the writer, whose commit then says why.
    bool ok = true;
    // Only the first 17 bytes of each SINGERDATA go out, the same span append_file fills when
    // loading, so the struct's field order is the file's layout.
    for (int i = 0; ok && i < TVSetup_SingerCount; i++) ok = out.write(&TVSetup_SingerArray[i], TVSETUP_SINGER_RECORD);
    return out.commit();
}

// Draws text and clears nothing: a caller whose rows change in number or content must fill the
// panel first.
void singer_page_draw_rows(void) {
    draw_page_number(SingerNPage + 1, SingerTPage, 440);
    for (int r = 1; r <= SingerCLimit; r++) {
        const int w = window_row(r);
        // A row outside the loaded window has no entry in SingerList, so reading it would run past
        // the array.
        if (w < 0 || w >= TV_LIST_WINDOW) continue;
        char text[16];
        snprintf(text, sizeof text, "*:%.10s", SingerList[w]);
        const bool on = r == SetupIChoiceCount && ADD_SINGERFLAG == 0;
        show_str32((uint16_t)(r <= 4 ? 100 : 345), (uint16_t)row_top(r), on ? BLUE : WHITE, on ? WHITE : BLACK, text);
    }
}

void singer_list_help(void) {
    MTBox(80, 320, 640, 415, PANEL);
    show_str32(85, 330, BLUE, WHITE, Singer_ListHelpList[0]);
    const char* second = Singer_ListHelpList[1];
    show_str32((uint16_t)(360 - 8 * (int)strlen(second)), 365, BLUE, WHITE, second);
}

void Proc_ModifiedSingerName(void) {
    const int r = SetupIChoiceCount;
    if (r < 1 || r > SingerCLimit) return;
    const int w = window_row(r);
    if (w < 0 || w >= TV_LIST_WINDOW) return;
    open_entry_state();
    char text[16];
    snprintf(text, sizeof text, "*:%.10s", SingerList[w]);
    row_box(r, YELLOW);
    show_str32((uint16_t)(r <= 4 ? 100 : 345), (uint16_t)row_top(r), WHITE, BLACK, text);
    // Given a name, this fills the edit buffer and draws only the cursor. It therefore comes after
    // the row's box and text, which would otherwise cover the cursor.
    singer_name_load_row(r, SingerList[w]);
    draw_entry_help();
    singer_name_reset_pinyin();
}

void Proc_AddSinger(void) {
    // With mode 2, previous_page steps below 0 from here and so lands on the category's last page,
    // counting its pages again. ADD_SINGERFLAG is set before the call so that no row is
    // highlighted.
    SingerNPage = -1;
    ADD_SINGERFLAG = 1;
    TVSetupMenuShow_SingerList(page_category(), 2);
    if (TVSetup_SingerCount >= TVSETUP_SINGER_MAX) {
        ADD_SINGERFLAG = 0;
        return;
    }
    open_entry_state();
    int r = SingerCLimit + 1;
    // A full last page leaves no free row, so the entry opens as row 1 of a blank page numbered
    // one higher: 16 singers fill 2 pages and the new one shows 3/3. SingerNPage itself stays on
    // the last existing page.
    if (SingerListCount > 0 && SingerCLimit >= TVSETUP_SINGER_ROWS) {
        TV_FillSurface(80, 75, 560, 340, PANEL);
        draw_title(RED, WHITE);
        draw_page_number(SingerTPage + 1, SingerTPage + 1, 350);
        r = 1;
    }
    if (SingerListCount == 0) r = 1;
    row_box(r, YELLOW);
    SetupIChoiceCount = r;
    // Cancel_SpareInput erases the entry's box at this row.
    Add_Position = (unsigned char)r;
    singer_name_load_row(r, nullptr);
    draw_entry_help();
    singer_name_reset_pinyin();
    InputTimer = 0;
}

// Closes the gap in the table, rebuilds the list and keeps the cursor near its place. The change
// stays in memory until the save prompt, except when the category becomes empty, which writes the
// file at once.
void Proc_DeleSinger(void) {
    const int r = SetupIChoiceCount;
    if (SingerListCount < 1 || r < 1 || r > SingerCLimit) return;
    const int i = singer_category_record(page_category(), row_position(r));
    if (i >= 0) {
        std::copy(TVSetup_SingerArray + i + 1, TVSetup_SingerArray + TVSetup_SingerCount, TVSetup_SingerArray + i);
        TVSetup_SingerCount--;
    }
    NowPos = (short)r;
    TVSetupMake_SingerList(page_category());
    if (SingerListCount == 0) {
        show_no_singer();
        // The write comes before Show_SingerInfo_Menu because that copies the singer file over the
        // backup. On failure the save prompt is already on screen, so nothing more may be drawn
        // here.
        if (!singer_table_saved()) return;
        BKNI_Sleep(MESSAGE_MS);
        Show_SingerInfo_Menu();
        return;
    }
    settle_limit();
    int row = NowPos;
    // The deleted singer was alone on the last page, so that page is gone. From 17 singers,
    // deleting the one on page 2 leaves 16: page 1 is shown, full, with the cursor on row 8.
    if (SingerNPage >= SingerTPage) {
        SingerNPage = SingerTPage - 1;
        settle_limit();
        if (SingerCLimit == TVSETUP_SINGER_ROWS) row = TVSETUP_SINGER_ROWS;
    }
    follow_window();
    // The same row now holds the next singer; when the last row was deleted, the cursor moves up
    // to the new last one.
    SetupIChoiceCount = std::min(row, SingerCLimit);
    TV_FillSurface(80, 75, 560, 240, PANEL);
    draw_title(RED, WHITE);
    singer_page_draw_rows();
}

void Exchange_SingerPosition(char IR_KEY) {
    const int r = SetupIChoiceCount;
    const int count = SingerListCount, c = page_category();
    if (r < 1 || r > SingerCLimit || count < 2 || (IR_KEY != 52 && IR_KEY != 55)) return;
    const int p = row_position(r);
    const bool down = IR_KEY == 55;
    // Wraps at both ends: among 5 singers, up from position 0 gives (0 + 4) % 5 = 4, and down from
    // 4 gives 0.
    const int q = down ? (p + 1) % count : (p + count - 1) % count;
    const int a = singer_category_record(c, p), b = singer_category_record(c, q);
    if (a < 0 || b < 0) return;
    // Whole records change places, number and name together; records of other categories between
    // them stay where they are.
    std::swap(TVSetup_SingerArray[a], TVSetup_SingerArray[b]);

    const bool across = down ? q < p : q > p;
    const int old_window = SingerAPage;
    // Page, window and row all follow q, so the highlight stays on the moved singer: q = 8 is page
    // 1, row 1.
    SingerNPage = q / TVSETUP_SINGER_ROWS;
    SingerAPage = SingerNPage / TVSETUP_SINGER_WINDOW_PAGES;
    SetupIChoiceCount = q % TVSETUP_SINGER_ROWS + 1;
    // Without a wrap or a change of window, p and q are neighbours in the loaded list and swapping
    // two entries is enough. Otherwise the list is built again from the table.
    if (across || SingerAPage != old_window) {
        TVSetupMake_SingerList(c);
        if (SingerListCount == 0) {
            show_no_singer();
            BKNI_Sleep(MESSAGE_MS);
            Show_SingerInfo_Menu();
            return;
        }
    } else {
        std::swap(SingerList[p - TV_LIST_WINDOW * old_window], SingerList[q - TV_LIST_WINDOW * old_window]);
    }
    settle_limit();
    TV_FillSurface(100, 125, 540, 190, PANEL);
    TV_FillSurface(350, 91, 290, 35, PANEL);
    singer_page_draw_rows();
}
