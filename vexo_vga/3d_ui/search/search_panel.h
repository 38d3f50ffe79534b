// The search panel of the 3-D list pages: four tabs (pinyin initials, word count, handwriting,
// strokes) over every list page, the keyboard panel of the chosen method, and the keys, input
// line and handwriting pad that narrow the page's list. Main thread only.
#pragma once

// The input method code of the list queries (g_vga_navigation_flag) for each search.cur_index.
extern const int g_search_method_flag[5];

// The tab logic, once per pass: mode 0 from a list page's handler while the panel is closed,
// 1 from VGA_3th_Search_proc while it is open.
void VGA_3th_Search_method(int mode);
// Closes the panel (VEXO_ESC_PROC while it is open); the typed text, the method and the list stay.
void VGA_3th_Search_esc(int entry);
// xmode 1 frees the panel's pictures (returns 1); 0 loads the panel of search.cur_index for the
// list pages (index 0) or the combined search page (1): 1, or -1 when a layout file is missing
// or refused (search unavailable from then on).
int VGA_3th_Search_surface(int xmode, int index);

// The key handlers of the methods (pinyin initials, word count, strokes, handwriting).
void VGA_3th_Search_Pingyin(void);
void VGA_3th_Search_zibu(void);
void VGA_3th_Search_bihua(void);
void VGA_3th_Search_shouxie(void);
// The panel's input line at search.select_c: the typed text with its caret; 1 also publishes it.
void VGA_3th_Search_input_disp(int xmode);
// The candidates of the last recognition in the cells beside the pad: 3 draws without
// publishing, 1 and 2 first switch the blessing page's candidate page.
void VGA_3th_Search_shouxie_disp(int xmode);

// The combined search page's search key and keyboard handler (compared by identity).
void VGA_3th_Super_Search_init(void);
void VGA_3th_Super_Search_input_proc(void);
// The cloud song page's search-mode button (by song or by singer).
void VGA_3th_Cloud_Search_Change(void);

// The length of the typed text after the last accepted change on a list page (handwriting).
extern int WordClearFlag;
