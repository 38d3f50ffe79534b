// The classic pages that narrow the catalogue before ordering: the singer pages, the song-name
// page, the category pages (language, other languages, advanced, song type, dance, chart) and
// their song lists, and the number page. Every handler runs on the main thread, called by the
// pointer dispatcher: entry(int) installs the page, the action acts on g_item_range/g_item_index,
// the hit test (_Mouse) writes them.
#pragma once

// ---- singer pages ----
void Vexo_VGA_Init_Singer(int entry);  // category page; the argument is not used
void Vexo_VGA_Proc_Singer(void);
void Vexo_VGA_Proc_Singer_Mouse(void);
void Vexo_VGA_Init_Singer1(int entry);  // singer list; 1 restores the search saved on leaving it
void Vexo_VGA_Proc_Singer1(void);
void Vexo_VGA_Proc_Singer1_Mouse(void);
void Vexo_VGA_Init_Singer_Song_List(int entry);  // one singer's songs; back to the opener
void Vexo_VGA_Proc_Singer_Song_List(void);
void Vexo_VGA_Proc_Singer_Song_List_Mouse(void);

// ---- song-name page ----
void Vexo_VGA_Init_Spare(int entry);  // 0 afresh, 1 back from a child page
void Vexo_VGA_Proc_Spare(void);
void Vexo_VGA_Proc_Spare_Mouse(void);

// ---- category pages (the argument is not used) ----
void Vexo_VGA_Init_Language(int entry);
void Vexo_VGA_Proc_Language(void);
void Vexo_VGA_Proc_Language_Mouse(void);
void Vexo_VGA_Init_Other_Language(int entry);
void Vexo_VGA_Proc_Other_Language(void);
void Vexo_VGA_Proc_Other_Language_Mouse(void);
void Vexo_VGA_Init_Advance(int entry);
void Vexo_VGA_Proc_Advance(void);
void Vexo_VGA_Proc_Advance_Mouse(void);
void Vexo_VGA_Init_Songtype(int entry);
void Vexo_VGA_Proc_Songtype(void);
void Vexo_VGA_Proc_Songtype_Mouse(void);
void Vexo_VGA_Init_Dance(int entry);
void Vexo_VGA_Proc_Dance(void);
void Vexo_VGA_Proc_Dance_Mouse(void);
void Vexo_VGA_Init_Top(int entry);
void Vexo_VGA_Proc_Top(void);
void Vexo_VGA_Proc_Top_Mouse(void);

// ---- category song lists (entry 0 builds afresh, 1 keeps or restores the list) ----
void Vexo_VGA_Init_Language_Song_List(int entry);
void Vexo_VGA_Proc_Language_Song_List(void);
void Vexo_VGA_Proc_Language_Song_List_Mouse(void);
void Vexo_VGA_Init_Songtype_Slist(int entry);
void Vexo_VGA_Proc_Songtype_Slist(void);
void Vexo_VGA_Proc_Songtype_Slist_Mouse(void);
void Vexo_VGA_Init_Movie(int entry);
void Vexo_VGA_Proc_Movie(void);
void Vexo_VGA_Proc_Movie_Mouse(void);
void Vexo_VGA_Init_Dance_Slist(int entry);
void Vexo_VGA_Proc_Dance_Slist(void);
void Vexo_VGA_Proc_Dance_Slist_Mouse(void);
void Vexo_VGA_Init_Top_Slist(int entry);
void Vexo_VGA_Proc_Top_Slist(void);
void Vexo_VGA_Proc_Top_Slist_Mouse(void);
// The number page: no page opens it; digits typed on its own keypad.
void Vexo_VGA_Init_Number(int entry);
void Vexo_VGA_Proc_Number(void);
void Vexo_VGA_Proc_Number_Mouse(void);

// ---- the list engine's keypad and page bar (search keys, input methods) ----
void Vexo_VGA_Song_List_Page_Operation(void);  // hit test: range 2 items, or rows and buttons
void Vexo_VGA_Song_List_Page_Operation_Switch_Or_Search(int item_index, int search_type);
void Vexo_Show_Input_Strings(void);  // the typed search text at the top of a list page

// ---- state (main thread unless noted) ----
extern char g_VGA_Number_Input[6];        // number page: up to 5 digits and a NUL
extern int g_search_singer_flag;          // 1 while a singer list is painted
// The search of a list page kept while a singer's songs are shown: typed letters, strokes and
// input method; the page shown and the key mask when a row's singer was opened.
extern char g_VGA_Spare_Input_Bak[21];
extern char g_VGA_Bihua_Input_Bak[11];
extern int g_vga_navigation_flag_bak;
extern int VGA_Current_Page_Bak;
extern int g_tmp_mask_bit_bak;
extern int g_singer_reverse_search_flag;  // 1 while a row's singer's songs are shown
