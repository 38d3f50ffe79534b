// The category pages: one floating element per category around a fixed back button (language,
// other languages, advanced, song type, dance, chart). The element animation moves the
// elements and keeps their centres in the page's table, which the hit test reads. Main thread.
#include "core/vexo_uart.h"
#include "vexo_vga/classic/find_pages.h"
#include "vexo_vga/classic/find_pages_internal.h"
#include "vexo_vga/classic/rotation_main.h"
#include "vexo_vga/classic/song_list.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_painter.h"
#include "vexo_vga/frame/vga_pointer.h"
#include "vexo_vga/vga_pages.h"

namespace {
// Runs the pages on which each category is a moving element, and turns a tap into the list or page
// it stands for. Each page is one constant record: open_page installs its handlers and puts its
// element count, page number and centre table into globals before it draws. Later the mouse
// handler tests the pointer against the same centre table, and act reads g_item_range and
// g_item_index to open the element or go back. Elements that lead to a song list store their
// category code first, since the list reads it while opening.
constexpr int kLanguageList = 3;

// What a tap on element i does (i below the page's element count).
using Open = void (*)(int i);

// In act, indexes 0 to elements - 1 are the categories and the index equal to elements is the back
// button. The count therefore has to match what open can handle. centres points at the live table,
// not at a copy, so the hit test follows the elements as they move.
struct CategoryPage {
    find_pages::Init init;
    find_pages::Proc proc, mouse;
    find_pages::Init back;
    int elements, page_number;
    short (*centres)[4];
    int title;
    bool language;   // sets the language list's search type already here
    bool back_wins;  // the back button is tested after an element was hit
    Open open;
};

void open_language(char code) {
    // The code must be stored before the call: the list picks its title and its back page from it.
    g_VGA_Current_Language = code;
    Vexo_VGA_Init_Language_Song_List(0);
}

// Nine elements but eight codes: index 8 has no code and opens the other-languages page instead.
// The codes follow the order of the elements, so 'A' and 'E' stand where '5' and '7' would be.
const CategoryPage kLanguage{Vexo_VGA_Init_Language, Vexo_VGA_Proc_Language, Vexo_VGA_Proc_Language_Mouse, Vexo_VGA_Init_Main,
                             9, 2, VGA_Language, 10, true, false, [](int i) {
                                 static const char kCodes[8] = {'1', '2', '3', '4', 'A', '6', 'E', '8'};
                                 if (i < 8) open_language(kCodes[i]);
                                 else Vexo_VGA_Init_Other_Language(0);
                             }};
// These three codes are the ones for which the language list leads back to this page; the order
// here is that of the elements.
const CategoryPage kOtherLanguage{Vexo_VGA_Init_Other_Language, Vexo_VGA_Proc_Other_Language,
                                  Vexo_VGA_Proc_Other_Language_Mouse, Vexo_VGA_Init_Language, 3, 3, VGA_Lang1, 22, true, false,
                                  [](int i) {
                                      static const char kCodes[3] = {'9', '5', 'B'};
                                      open_language(kCodes[i]);
                                  }};
// These elements open pages directly and set no category code. Each target gets entry 0, which
// makes the movie list start a new search.
const CategoryPage kAdvance{Vexo_VGA_Init_Advance, Vexo_VGA_Proc_Advance, Vexo_VGA_Proc_Advance_Mouse, Vexo_VGA_Init_Main,
                            4, 4, VGA_Advance, 23, false, false, [](int i) {
                                static const find_pages::Init kOpen[4] = {Vexo_VGA_Init_Collection, Vexo_VGA_Init_Songtype,
                                                                          Vexo_VGA_Init_Movie, Vexo_VGA_Init_Dance};
                                kOpen[i](0);
                            }};
// '3' is left out, so from the third element on the code is one ahead of the position: index 2
// gives '4' and index 7 gives '9'. The song type list's title sum relies on this gap.
const CategoryPage kSongtype{Vexo_VGA_Init_Songtype, Vexo_VGA_Proc_Songtype, Vexo_VGA_Proc_Songtype_Mouse, Vexo_VGA_Init_Advance,
                             8, 5, VGA_Songtype, 27, false, false, [](int i) {
                                 static const char kCodes[8] = {'1', '2', '4', '5', '6', '7', '8', '9'};
                                 g_VGA_Current_Songtype = kCodes[i];
                                 Vexo_VGA_Init_Songtype_Slist(0);
                             }};
// The eight elements give '1' to '8', which the dance list turns into titles 38 to 45. This is the
// one page with back_wins set.
const CategoryPage kDance{Vexo_VGA_Init_Dance, Vexo_VGA_Proc_Dance, Vexo_VGA_Proc_Dance_Mouse, Vexo_VGA_Init_Advance,
                          8, 6, VGA_Dance, 37, false, true, [](int i) {
                              g_VGA_Current_Dance = (char)('1' + i);
                              Vexo_VGA_Init_Dance_Slist(0);
                          }};
// The first six elements give '1' to '6' and the seventh jumps to '9', which the chart list treats
// as a special case for its title.
const CategoryPage kTop{Vexo_VGA_Init_Top, Vexo_VGA_Proc_Top, Vexo_VGA_Proc_Top_Mouse, Vexo_VGA_Init_Main,
                        7, 7, VGA_Top, 46, false, false, [](int i) {
                            g_VGA_Current_Top = i < 6 ? (char)('1' + i) : '9';
                            Vexo_VGA_Init_Top_Slist(0);
                        }};

void open_page(const CategoryPage& p) {
    find_pages::install(p.init, p.proc, p.mouse, p.back);
    // The flag is 1 while the page is being set up and becomes 2 only after Show_VGA has returned.
    // Count, page number and centre table are all in place before that call.
    g_element_flag = 1;
    g_Element = p.elements;
    g_Rotation_Element_Flag = g_Rotation_Element_Index = p.page_number;
    g_VGA_Rang_Point = p.centres;
    find_pages::title(p.title);
    // Only the two language pages do this; for the others the search type stays as it was until a
    // list opens.
    if (p.language) g_current_search_type = kLanguageList;
    Show_VGA(2);
    g_element_flag = 2;
}

void hit_test(const CategoryPage& p) { find_pages::element_hit(p.centres, p.elements, p.back_wins); }

void act(const CategoryPage& p) {
    // A pending key is used up here without effect, and the pass ends so that no element is opened
    // along with it.
    if (Box_Key_Borad != 0) {
        Box_Key_Borad = 0;
        return;
    }
    if (g_item_range != 1) return;
    FIND_PAGE_ITEM_TRACE(g_item_index);
    // This bound keeps the index inside the code tables of the open functions, which do not check
    // it themselves. On the language page 8 still opens an element and 9 is the back button, which
    // does nothing while g_begin_slide_flag is set.
    if (0 <= g_item_index && g_item_index < p.elements)
        p.open(g_item_index);
    else if (g_item_index == p.elements && VEXO_ESC_PROC != nullptr && g_begin_slide_flag == 0)
        VEXO_ESC_PROC(1);
}
}  // namespace

// The entry value is ignored, so coming back with 1 sets the page up just as opening it with 0
// does; the same holds for the other pages here.
void Vexo_VGA_Init_Language(int) {
    FIND_PAGE_TRACE();
    open_page(kLanguage);
}
void Vexo_VGA_Proc_Language(void) { act(kLanguage); }
void Vexo_VGA_Proc_Language_Mouse(void) { hit_test(kLanguage); }
void Vexo_VGA_Init_Other_Language(int) {
    FIND_PAGE_TRACE();
    open_page(kOtherLanguage);
}
void Vexo_VGA_Proc_Other_Language(void) { act(kOtherLanguage); }
void Vexo_VGA_Proc_Other_Language_Mouse(void) { hit_test(kOtherLanguage); }
void Vexo_VGA_Init_Advance(int) {
    FIND_PAGE_TRACE();
    open_page(kAdvance);
}
void Vexo_VGA_Proc_Advance(void) { act(kAdvance); }
void Vexo_VGA_Proc_Advance_Mouse(void) { hit_test(kAdvance); }
void Vexo_VGA_Init_Songtype(int) {
    FIND_PAGE_TRACE();
    open_page(kSongtype);
}
void Vexo_VGA_Proc_Songtype(void) { act(kSongtype); }
void Vexo_VGA_Proc_Songtype_Mouse(void) { hit_test(kSongtype); }
void Vexo_VGA_Init_Dance(int) {
    FIND_PAGE_TRACE();
    open_page(kDance);
}
void Vexo_VGA_Proc_Dance(void) { act(kDance); }
void Vexo_VGA_Proc_Dance_Mouse(void) { hit_test(kDance); }
void Vexo_VGA_Init_Top(int) {
    FIND_PAGE_TRACE();
    open_page(kTop);
}
void Vexo_VGA_Proc_Top(void) { act(kTop); }
void Vexo_VGA_Proc_Top_Mouse(void) { hit_test(kTop); }
