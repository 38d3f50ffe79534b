// The TV song list (menu codes 100 to 599): its paging over the list windows and its two
// layouts, the guests' and the song-deletion tool's.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/log/vexo_debug.h"
#include "library/delete_tool.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/menus/menu_screen.h"
#include "tv_ui/menus/song_rows.h"
#include "tv_ui/menus/tv_favourites.h"
#include "tv_ui/menus/tv_lists.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

using namespace tv_menu;

namespace {
// Shows one page of songs: it turns the page, reloads the window through rebuild_window when the
// paging asks for it, then draws the frame, heading, page number and rows. TVMenu and
// new_delete_flag decide which list is rebuilt and what heading it gets, so both must be set
// before TVShow_SongList runs. SongCLimit, set on the way, tells the key handling how many rows
// can be chosen. The deletion layout draws number, name, mark and singer separately, which lets a
// changed mark repaint the name alone.
bool singer_songs(void) { return TVMenu >= 100 && TVMenu <= 199; }

// The builder mode that made the list: the review and history lists of the deletion tool, or
// the branch of the menus the code comes from.
void rebuild_window(void) {
    // The two deletion lists are tested first because they do not depend on the menu code.
    if (new_delete_flag == 4) {
        Make_SongList(8, ' ');
    } else if (new_delete_flag == 5) {
        Make_SongList(9, ' ');
    } else if (singer_songs() || (TVMenu >= 240 && TVMenu <= 259)) {
        // Codes 240 to 259 are singers' songs as well, so they must be caught before the wider 200
        // to 299 test below.
        Make_SongList(1, ChineseMenu_Type);
    } else if (TVMenu >= 200 && TVMenu <= 299) {
        Make_SongList(2, ChineseMenu_Type);
    } else if (TVMenu >= 300 && TVMenu <= 599) {
        // The hundreds digit is the builder mode: 412 gives 4.
        Make_SongList((char)(TVMenu / 100), ChineseMenu_Type);
    }
}

// An index outside the table gives an empty text, so callers may subtract 1 from a digit that can
// be 0.
template <size_t N>
const char* row_of(const StringTable<N>& table, int row) {
    return row >= 0 && row < (int)N ? tv_menu_untagged(table[row]) : "";
}

const char* language_title(void) {
    // Languages '1' to '3' take the last digit of the code, so 312 reads ChineseMenu row 1. The
    // default takes the tens digit, so 352 reads LangMenu row 4. Rows 9 and 10 are named outright
    // because a tens digit less 1 reaches 8 at most.
    switch (NLanguage) {
    case '1': case '2': case '3': return row_of(ChineseMenu, TVMenu % 10 - 1);
    case 'A': return row_of(LangMenu, 9);
    case 'B': return row_of(LangMenu, 10);
    default: return row_of(LangMenu, (TVMenu / 10) % 10 - 1);
    }
}

// The title of a table row; literal titles (singer names, letters) are catalogue text.
struct Title {
    // Not owned, and may point into the caller's cut buffer. From deletion_title, nullptr means
    // that the ordinary heading is to be used.
    const char* text;
    bool literal;
};

// The result may point into cut, so the caller has to keep that buffer until the title is drawn.
Title deletion_title(char (&cut)[16]) {
    if (new_delete_flag == 4) return {SMARTDELETESONG_MSG[52], false};
    if (new_delete_flag == 5) return {SMARTDELETESONG_MSG[43], false};  // the history keeps its heading
    if (singer_songs()) {
        tv_menu_cut(cut, 8, NSinger);
        check_string_length((unsigned char*)cut, 0, 8);
        return {cut, true};
    }
    if (TVMenu >= 220 && TVMenu <= 229) {
        snprintf(cut, sizeof cut, "%.3s", QSpare >= 0 && QSpare < 9 ? QKeyTable[QSpare] + 2 : "");
        return {cut, true};
    }
    // From page 100 of 1000 the page number has at least eight characters, 128 pixels, and starts
    // at x 512 or further left; the heading is then held to four bytes.
    if (TVMenu >= 230 && TVMenu <= 239 && SongNPage + 1 >= 100 && SongTPage >= 1000) {
        snprintf(cut, sizeof cut, "%.4s", tv_menu_untagged(SpareMenu[2]));
        return {cut, false};
    }
    return {nullptr, false};
}

Title list_title(void) {
    if (singer_songs() || (TVMenu >= 240 && TVMenu <= 259)) return {NSinger, true};
    // Codes 210, 220 and 230 give SpareMenu rows 0, 1 and 2.
    if (TVMenu >= 210 && TVMenu <= 239) return {row_of(SpareMenu, TVMenu / 10 - 21), false};
    if (TVMenu >= 300 && TVMenu <= 399) return {language_title(), false};
    if (TVMenu >= 400 && TVMenu <= 499) return {row_of(SongTypeMenu, NSongTypeMenu - '1'), false};
    if (TVMenu >= 500 && TVMenu <= 599) return {row_of(DanceMenu, NDanceMenu - '1'), false};
    return {"", true};
}

void draw_title(void) {
    // Declared here because the title may still point into it when it is drawn below.
    char cut[16];
    Title t = tv_menu_deleting() ? deletion_title(cut) : Title{nullptr, false};
    if (t.text == nullptr) t = list_title();
    if (tv_menu_deleting())
        tv_menu_deletion_head(t.text, t.literal);
    else
        (t.literal ? tv_menu_literal : tv_menu_text)(64, singer_songs() ? 30 : 35, RED, WHITE, t.text);
}

void draw_page_number(void) {
    char page[24];
    snprintf(page, sizeof page, "%d/%d", SongNPage + 1, SongTPage);
    // Right-aligned at 16 pixels a character: "2/13" is 64 wide and starts at 576 in the deletion
    // layout, 396 in the normal one.
    const int len = 16 * (int)strlen(page);
    if (tv_menu_deleting())
        tv_menu_literal(640 - len, 83, BLUE, WHITE, page);
    else
        tv_menu_literal(460 - len, 43, BLUE, WHITE, page);
}

void draw_text(int x, int y, const SONGDATA& rec, const char* text) {
    if (rec.Language == '6')
        show32_korea((uint16_t)x, (uint16_t)y, BLUE, WHITE, text);
    else
        show_str32((uint16_t)x, (uint16_t)y, BLUE, WHITE, text);
}

// Each list reads the mark byte its own way. With flag 1 the high nibble must be exactly 1, as in
// 0x13; with flag 4 the top two bits must be 01, so 0x40 to 0x7F count.
bool shows_double_line(unsigned char b) {
    return (new_delete_flag == 1 && (b >> 4) == 1) || (new_delete_flag == 4 && (b >> 6) == 1);
}

void draw_deletion_row(int r, const SONGDATA& rec) {
    const int y = 127 + 35 * r;
    char text[32];
    snprintf(text, sizeof text, "%d.", r + 1);
    tv_menu_literal(singer_songs() ? 165 : 100, y, BLUE, WHITE, text);
    tv_song_list_name(r, rec);
    // Drawn after the name so that the lines lie over it.
    if (shows_double_line((unsigned char)rec.Reserved[1])) MTDelete_Show_Double_Line(r);
    // A singer's own list has the name in its heading, so the rows leave out the singer column.
    if (singer_songs()) return;
    snprintf(text, sizeof text, "%.8s", rec.Singer);
    check_string_length((unsigned char*)text, 0, 8);
    show_str32(436, (uint16_t)y, WHITE, BLACK, text);
}
}  // namespace

// Subtracts the start of the loaded window from the row's place in the whole list. The result can
// fall outside the window, so callers check it before indexing g_SongList or del_song_index.
int tv_song_window_row(int r) { return SongNPage * TV_LIST_PAGE - SongAPage * TV_LIST_WINDOW + r; }

void tv_song_list_name(int r, const SONGDATA& rec) {
    char text[32];
    snprintf(text, sizeof text, "%.18s", rec.SongName);
    check_string_length((unsigned char*)text, 0, 18);
    // These two x values must match x1_of_rows in the key handling, which clears this strip before
    // the name is drawn again.
    draw_text(singer_songs() ? 197 : 132, 127 + 35 * r, rec, text);
}

void TVShow_SongList(int xmode) {
    if (tv_list_turn_page(SongNPage, SongAPage, SongTPage, xmode, rebuild_window))
        DPRINTF_TRACE(2, "SongNPage = %d SongAPage = %d \n", SongNPage, SongAPage);
    // Computed after the page turn, because both the page and the total may have changed.
    SongCLimit = tv_list_page_rows(SongListCount, SongNPage, SongTPage);
    Stop_Marquee();
    tv_menu_frame(false);
    draw_title();
    draw_page_number();
    const bool del = tv_menu_deleting();
    for (int r = 0; r < SongCLimit; r++) {
        const int w = tv_song_window_row(r);
        if (w < 0 || w >= TV_LIST_WINDOW) break;
        if (del)
            draw_deletion_row(r, g_SongList[w]);
        else
            tv_song_row(r, g_SongList[w], BLUE, WHITE);
    }
    // The deletion layout has no favourites line at the bottom, so only the guests' layout goes
    // on.
    if (del) return;
    TV_FillSurface(60, 300, 400, 32, PANEL);
    TVShow_MyLove_Collect((int)MyLove_Collect);
}
