// The singer maintenance pages: the category choice (50), the list pages of the seven
// categories (801-807) with their paging and keys, and the save-or-discard prompt (241).
// Main thread only.
#include <cstdio>
#include <cstring>

#include "core/catalogue/song_data.h"
#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/settings/settings_store.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/setup/page_keys.h"
#include "tv_ui/setup/page_look.h"
#include "tv_ui/setup/setup_frame.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/singer_editor.h"
#include "tv_ui/setup/singer_name_input.h"
#include "tv_ui/setup/singer_pages.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "vexo_vga/vga_pages.h"

namespace {
constexpr const char* SINGER_FILE = "/mnt/vod_tolm/singer_vexo.txt";
constexpr const char* SINGER_BACKUP = "/mnt/vod_tolm/singer_vexo_backup.txt";
constexpr char KEY_NEXT = 20, KEY_DOWN = 29, KEY_UP = 68, KEY_RIGHT = 72;
constexpr unsigned MESSAGE_MS = 1000;
constexpr int CATEGORIES = 7;
constexpr int CANDIDATES_RIGHT = 480;

struct ItemPlace {
    int x, y;
};
// Indexed by category number minus 1: three items in the left column, three in the right and the
// seventh below them.
constexpr ItemPlace CATEGORY_ITEM[CATEGORIES] = {{100, 145}, {100, 195}, {100, 245}, {355, 145},
                                                 {355, 195}, {355, 245}, {220, 305}};

int page_category(void) { return SetupPageFlag - 800; }
// An add sets both flags and a rename only the first.
bool entry_open(void) { return Modified_SingerNameFlag != 0 || ADD_SINGERFLAG != 0; }

void draw_category(int n, bool chosen) {
    const ItemPlace p = CATEGORY_ITEM[n - 1];
    setup_text32(p.x, p.y, chosen ? SETUP_BLUE : SETUP_WHITE, chosen ? SETUP_WHITE : SETUP_BLACK,
                 SetupSingerMenuItem[n - 1]);
}

void draw_category_page(void) {
    SetupPageFlag = 50;
    setup_panel();
    setup_title(SongInformationMenu[1]);
    for (int n = 1; n <= CATEGORIES; n++) draw_category(n, n == 1);
    SetupIChoiceCount = 1;
    Shwo_TVContentOnHDSurface();
}

// A 48-pixel message centred on x 330 at y 175.
void centred48(const char* text, uint32_t word, uint32_t edge) {
    setup_text48(330 - 12 * (int)strlen(text), 175, word, edge, text);
}

// There is no wrap: Up on the first category and Down on the seventh are ignored.
void category_up_down(char key) {
    const int n = SetupIChoiceCount;
    const int next = key == KEY_DOWN ? n + 1 : key == KEY_UP ? n - 1 : n;
    if (n < 1 || n > CATEGORIES || next < 1 || next > CATEGORIES) return;
    draw_category(n, false);
    draw_category(next, true);
    SetupIChoiceCount = next;
    Shwo_TVContentOnHDSurface();
}

void category_enter(void) {
    const int n = SetupIChoiceCount;
    if (n < 1 || n > CATEGORIES) return;
    SingerAPage = SingerTPage = SingerNPage = 0;
    // Must run while SetupPageFlag is still 50: only then does the list maker set SingerTPage,
    // which the paging needs. The window was zeroed just before because the list is filled from
    // it.
    TVSetupMake_SingerList(n);
    if (SingerListCount == 0) {
        setup_panel();
        centred48(msg[13], SETUP_RED, SETUP_WHITE);
        Shwo_TVContentOnHDSurface();
        BKNI_Sleep(MESSAGE_MS);
        draw_category_page();
        return;
    }
    SetupPageFlag = 800 + n;
    // Mode 0 shows the current page, here the first, without paging.
    TVSetupMenuShow_SingerList(n, 0);
}

// ---- List pages ----

void list_help(void) {
    setup_text32(85, 330, SETUP_BLUE, SETUP_WHITE, Singer_ListHelpList[0]);
    const char* second = Singer_ListHelpList[1];
    setup_text32(330 - 8 * (int)strlen(second), 365, SETUP_BLUE, SETUP_WHITE, second);
}

// Loads window w of the category and rebuilds the list.
void load_window(int category, int w) {
    // The window is set first because the list maker takes from it the first singer it copies.
    SingerAPage = w;
    TVSetupMake_SingerList(category);
}

int page_count(int count) { return (count + TVSETUP_SINGER_ROWS - 1) / TVSETUP_SINGER_ROWS; }

// Going past the last page returns to page 0. A new window is loaded only on its first page:
// moving from page 11 to 12 loads window 1, as 12 % 12 is 0.
void next_page(int category) {
    SingerNPage++;
    if (SingerNPage >= SingerTPage) {
        SingerNPage = 0;
        load_window(category, 0);
    } else if (SingerNPage % TVSETUP_SINGER_WINDOW_PAGES == 0) {
        load_window(category, SingerNPage / TVSETUP_SINGER_WINDOW_PAGES);
    }
}

// Stepping below 0 goes to the last page; callers also set SingerNPage to -1 to get there on
// purpose. Otherwise a window is loaded on entering its last page from behind: going from page 12
// to 11 loads window 0.
void previous_page(int category) {
    SingerNPage--;
    if (SingerNPage < 0) {
        // The last page: its window, and the page count again when singers came or went.
        SingerNPage = SingerTPage > 0 ? SingerTPage - 1 : 0;
        load_window(category, SingerNPage / TVSETUP_SINGER_WINDOW_PAGES);
        // The load has just counted the singers again. If a category grew from 16 to 17,
        // SingerTPage still says 2 while the count gives 3, so the last page becomes 2; its window
        // is loaded only if it differs.
        const int pages = page_count(SingerListCount);
        if (pages != SingerTPage) {
            SingerTPage = pages;
            SingerNPage = pages > 0 ? pages - 1 : 0;
            const int w = SingerNPage / TVSETUP_SINGER_WINDOW_PAGES;
            if (w != SingerAPage) load_window(category, w);
        }
    } else if (SingerNPage != 0 && (SingerNPage + 1) % TVSETUP_SINGER_WINDOW_PAGES == 0) {
        load_window(category, SingerNPage / TVSETUP_SINGER_WINDOW_PAGES);
    }
}

// Moves the cursor within the page, redrawing the rows.
void move_row(int row) {
    SetupIChoiceCount = row;
    // No entry is open when the cursor moves, so leftover pinyin text is dropped here and cannot
    // count as pending in a later entry.
    Save_File = 0;
    WInput[0] = '\0';
    singer_page_draw_rows();
    Shwo_TVContentOnHDSurface();
}

// At the page's edge the key turns the page: Down arrives on the first row of the next one, Up on
// the last row of the previous one.
void list_up_down(char key) {
    if (entry_open()) return;
    const int c = page_category(), r = SetupIChoiceCount;
    if (key == KEY_DOWN) {
        if (r < SingerCLimit) move_row(r + 1);
        else TVSetupMenuShow_SingerList(c, 1);
    } else if (key == KEY_UP) {
        if (r > 1) move_row(r - 1);
        else TVSetupMenuShow_SingerList(c, 2);
    }
}

// With candidates open the key pages through them; otherwise it goes to Proc_SingerNameInput,
// which acts on Right and the digit keys only.
void list_left_right(char key) {
    if (!entry_open()) return;
    if (Choice_Font == 1) {
        tv_setup_pinyin_page_key(key, true);
        Shwo_TVContentOnHDSurface();
        return;
    }
    Proc_SingerNameInput(key);
    Shwo_TVContentOnHDSurface();
}

bool list_page_key(char key) {
    // The list must not turn its page under an open entry, whose buffer and box belong to a row of
    // the page shown; only the candidate list may page.
    if (entry_open()) {
        if (Choice_Font == 1) tv_setup_pinyin_page_key(key, true);
        Shwo_TVContentOnHDSurface();
        return true;
    }
    TVSetupMenuShow_SingerList(page_category(), key == KEY_NEXT ? 1 : 2);
    return true;
}

bool pinyin_pending(void) { return TVSeup_SpareInputChange_Flag == 0 && WInput[0] != '\0'; }

void list_enter(void) {
    if (!entry_open()) return;
    // OK first looks up the typed letters. Taking a candidate or deleting a name character sets
    // Save_File to 1, and OK then goes on to confirm the name.
    if (pinyin_pending() && Save_File == 0) {
        singer_name_pinyin_ok();
        Shwo_TVContentOnHDSurface();
        return;
    }
    // Modified_SingerNameFlag is set for both kinds of entry, so only ADD_SINGERFLAG can choose
    // between them.
    if (ADD_SINGERFLAG == 1) singer_confirm_add();
    else singer_confirm_rename();
    Shwo_TVContentOnHDSurface();
}

// Leaves the list page: with SetupPageFlag at 241, page_category no longer gives a category.
void show_save_prompt(void) {
    SetupPageFlag = 241;
    setup_panel();
    setup_title(SongInformationMenu[1]);
    MTBox(80, 175, 640, 245, SETUP_RED);
    for (int i = 0; i < 2; i++) {
        const char* line = SaveSingerTxt[i];
        setup_text32(330 - 8 * (int)strlen(line), 175 + 35 * i, SETUP_WHITE, SETUP_BLACK, line);
    }
    Shwo_TVContentOnHDSurface();
}

// Back undoes one level at a time: an open candidate list or typed letters close first and the
// entry stays, the next Back cancels the entry, and with no entry open it leads to the save
// prompt.
bool list_back(void) {
    if (!entry_open()) {
        show_save_prompt();
        return true;
    }
    MTBox(80, 415, 640, 463, SETUP_BLACK);
    if (Choice_Font == 1 || pinyin_pending()) {
        tv_setup_pinyin_close(CANDIDATES_RIGHT);
        setup_input_method_caption();
    } else {
        Cancel_SpareInput();
    }
    Shwo_TVContentOnHDSurface();
    return true;
}

// ---- Page 241: OK writes the table to the singer file ----
void save_enter(void) {
    MTBox(80, 175, 640, 245, SETUP_PANEL);
    MTBox(80, 175, 640, 245, SETUP_RED);
    centred48(SaveAllSettingInfoMsg[0], SETUP_WHITE, SETUP_BLACK);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    // On failure the prompt has been drawn again and the edits are still in the table, so OK can
    // be pressed once more.
    if (!singer_table_saved()) return;
    Save_File = 0;
    // Follows the write, so that the backup made there is a copy of the list just saved.
    Show_SingerInfo_Menu();
    ReadSongTxtFlag = 1;
    g_singer_change = 1;
}

bool swallow_page_key(char) { return true; }
}  // namespace

// The handlers stand in the order up and down, left and right, OK, page keys, Back, as the list
// page's entry shows; a null means the page brings no handler of its own for that key.
const SetupPageKeys singer_category_keys{category_up_down, nullptr, category_enter, swallow_page_key, nullptr};
const SetupPageKeys singer_list_keys{list_up_down, list_left_right, list_enter, list_page_key, list_back};
const SetupPageKeys singer_save_keys{nullptr, nullptr, save_enter, swallow_page_key, nullptr};

// Returns true only once the file is committed. After false the screen is on page 241, so the
// caller must return without drawing or changing page.
bool singer_table_saved(void) {
    if (singer_file_write() == 0) return true;
    // The file keeps the singers it had: the prompt comes back, OK to try again, Back to discard.
    DPRINTF(1, "%s keeps the singers it had: the edits wait on the save prompt", SINGER_FILE);
    MTBox(80, 175, 640, 245, SETUP_RED);
    centred48(setting_unsaved_text(), SETUP_WHITE, SETUP_BLACK);
    Shwo_TVContentOnHDSurface();
    BKNI_Sleep(MESSAGE_MS);
    show_save_prompt();
    return false;
}

void Show_SingerInfo_Menu(void) {
    // The backup is what Back on page 241 goes back to; copy_file replaces it whole. One that
    // cannot be made goes, so that Back reads the singer file again rather than an older copy.
    if (copy_file(SINGER_BACKUP, SINGER_FILE) != 0) {
        DPRINTF(1, "%s not copied to %s: Back on the save prompt reads the singer file again", SINGER_FILE, SINGER_BACKUP);
        plat_remove(SINGER_BACKUP);
    }
    Modified_ContentFlag = 0;
    Save_File = 0;
    Choice_Font = 0;
    // The tests for pending pinyin look only at the first byte, so clearing that one is enough.
    WInput[0] = '\0';
    NowPos = 0;
    Modified_SingerNameFlag = 0;
    ADD_SINGERFLAG = 0;
    draw_category_page();
}

// Counts every singer of the category but copies only the names in window SingerAPage, which must
// be set before the call. An s1 of 8 takes the whole table, including records whose number has no
// category.
void TVSetupMake_SingerList(int s1) {
    SingerListCount = 0;
    const int first = TV_LIST_WINDOW * SingerAPage;
    for (int i = 0; i < TVSetup_SingerCount; i++) {
        const SINGERDATA& s = TVSetup_SingerArray[i];
        const int c = singer_category(s.sno[0]);
        if (s1 != 8 && (c == 0 || c != s1)) continue;
        // The count rises for singers outside the window too, so it ends as the category's total;
        // w is negative for those before the window.
        const int w = SingerListCount++ - first;
        if (w < 0 || w >= TV_LIST_WINDOW) continue;
        // A name may fill all ten bytes without a terminator, so the eleventh byte is set to end
        // it.
        memcpy(SingerList[w], s.sname, 10);
        SingerList[w][10] = '\0';
    }
    // On the list pages the page number is left alone, so that a rebuild after a delete or a move
    // does not throw the user back to page 0.
    if (SetupPageFlag == 50) {
        printf("SingerListCount == %d\n", SingerListCount);
        SingerTPage = page_count(SingerListCount);
        SingerNPage = 0;
    }
}

// xmode 0 shows the current page, 1 turns to the next and 2 to the previous one, both wrapping.
// The paging may rebuild the list, so the row limit is worked out after it.
void TVSetupMenuShow_SingerList(int s1, int xmode) {
    // While an entry is open, only the rows and the page number are cleared; the entry's caption
    // and help bar, from y 320 down, stay.
    if (Modified_SingerNameFlag != 0 && xmode != 0) {
        MTBox(100, 125, 640, 315, SETUP_PANEL);
        MTBox(350, 91, 640, 126, SETUP_PANEL);
    } else {
        setup_panel();
        list_help();
    }
    SetupIChoiceCount = 1;
    if (xmode == 1) next_page(s1);
    else if (xmode == 2) previous_page(s1);
    printf("SingerListCount=%d SingerNPage=%d \n", SingerListCount, SingerNPage);
    SingerCLimit = SingerListCount == 0 ? 0 : singer_page_rows(SingerListCount, SingerNPage, SingerTPage);
    if (s1 >= 1 && s1 <= CATEGORIES) {
        const char* title = SingerMenu[s1 - 1];
        setup_text32(103, 80, SETUP_WHITE, SETUP_BLACK, strlen(title) > 2 ? title + 2 : "");
    }
    // An add keeps row 1 here, since Proc_AddSinger picks the row itself.
    if (xmode == 2 && ADD_SINGERFLAG == 0) SetupIChoiceCount = SingerCLimit;
    singer_page_draw_rows();
    if (ADD_SINGERFLAG == 0 && SingerListCount > 0) {
        const int w = TVSETUP_SINGER_ROWS * SingerNPage - TV_LIST_WINDOW * SingerAPage;
        // Counts the name without its trailing spaces. The 2 added below stands for the "*:" in
        // front, so a three-letter name gives position 5 and a full ten-byte one 12.
        int len = 0;
        if (w >= 0 && w < TV_LIST_WINDOW) {
            len = (int)strnlen(SingerList[w], 10);
            while (len > 0 && SingerList[w][len - 1] == ' ') len--;
        }
        TVSetup_NInputPoint = (uint16_t)(2 + len);
    }
    Shwo_TVContentOnHDSurface();
}
