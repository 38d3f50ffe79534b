// What the song lists of the category family share: the played songs, the favourites and the
// category lists enter, hit-test and act alike, with their own list type, title and way back.
// Main thread.
#pragma once

// Search state kept while a singer's songs are shown from a row of a list (the list engine's
// ordering saves it; a list entered again with 1 restores it).
extern char g_VGA_Spare_Input_Bak[21], g_VGA_Bihua_Input_Bak[11];
extern int g_vga_navigation_flag_bak, VGA_Current_Page_Bak, g_singer_reverse_search_flag;

// The list engine's hit test, its keypad action and the typed text of a list page.
void Vexo_VGA_Song_List_Page_Operation(void);
void Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(int item_index, int search_type);
void Vexo_Show_Input_Strings(void);

namespace category_list {
struct Page {
    void (*init)(int entry);
    void (*proc)(void);
    void (*mouse)(void);
    void (*back)(int entry);
    int title_row;  // of g_VGA_String_Tip
    int list_type;  // of VGA_Make_SongList
};
// Installs the page, builds its list on a fresh entry (0) or restores the search state after a
// singer's songs (1), paints the frame (with the log-out button when cancel) and the list; the
// typed text is repainted on entry 1, or always when always_text.
void enter(const Page& page, int entry, bool always_text, bool cancel = false);
// The catalogue change, the wheel, the row and button bands, the keypad of list_type.
void action(int list_type);
}  // namespace category_list
