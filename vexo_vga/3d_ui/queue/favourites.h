// The member's favourites on the 3-D skin: the login dialog with its ten-key pad (member number,
// or the operator password before songs are deleted) and the favourites page that lists the
// member's songs six rows a page. Main thread only.
#pragma once

// ---- the login dialog ----
// The digits typed in password mode (the field shows one '*' for each).
extern char g_VGA_Input_Passwd[21];
// The operator password was accepted; cleared when the deletion panel or the sound panel closes.
extern bool vol_passwd_flag;
// The pointer handler saved under the deletion panel's, kept while the password dialog is open.
extern void (*VEXO_CUR_PROC_MOUSE_bak1)(void);

// Opens the member login: full page when g_registration_flag_prev is 0, over the page when it
// is 1. entry is not used.
void VGA_3th_Init_FavorLogin(int entry);
// Opens the password dialog over the deletion panel. entry is not used.
void VGA_3th_Init_BbeLogin(int entry);
// Per-pass handler while the dialog is open.
void VGA_3th_FavorLogin_Proc(void);
// The digit pad; true when the field changed.
bool VGA_3th_Favor_Login_Num(void);
// Backspace / log-off, OK, cancel and a press outside; true when the field changed and the
// dialog stays open.
bool VGA_3th_Favor_Login_Key(void);
// Closes the dialog. In full-page mode it frees the pictures and, with entry 1, goes back
// through VEXO_ESC_PROC_bak_favor; over a page or in password mode it closes as the cancel key
// does (the common bar calls it whatever the mode).
void VGA_3th_FavorLogin_esc(int entry);
// Frees the dialog's 14 pictures (null handles skipped).
void favor_login_free(void);
// Puts the page under a pop-up login back (its pointer handler too) and ends the pop-up.
void favor_login_popup_restore(void);
// What became of the entry, said in the dialog's entry field (its own notice line, over no other
// writing of the dialog): in color, narrowed to the field when it is longer.
void favor_login_say(const char* text, unsigned color);
// Opens the login over the page for a song's favourite button: the song at list position
// position is added once the member has logged in (nothing when the login is cancelled).
void favor_login_for_song(int position);
// The position favor_login_for_song left, -1 when none; taken once.
int favor_login_take_song(void);

// ---- the favourites page ----
// 1 when a deletion asks for one more save on leaving.
extern int g_favor_save_flag;
// 2 while a batch add runs (additions do not save); nothing live sets it.
extern int g_collection_save_flag;

// Completes a login and, outside a pop-up, opens the page. entry is not used.
void VGA_3th_Init_Favor(int entry);
// Leaves the page for the one that started the favourites flow. entry is not used.
void VGA_3th_MyFavor_esc(int entry);
void VGA_3th_Favor_Proc(void);
// Row tap (append), play-next buttons, delete buttons and the key strip, one pass each.
void VGA_3th_Favor_Select_Song_new(void);
void VGA_3th_Favor_Song_prior(void);
void VGA_3th_Favor_del_Song(void);
void VGA_3th_Favor_Proc_all_key(void);
// xmode 0 builds the three pages around VGA_Current_Page; 1/3 one page back, 2/4 one forward
// (wrapping); 3 and 4 do not present.
void VGA_3th_SongList_favor(int xmode);
void VGA_3th_Favor_up_key(void);
void VGA_3th_Favor_dn_key(void);
// The play-next and delete buttons of the six rows (rows without a song lose theirs).
void VGA_3th_SongList_favor_pri_del(void);
// The rows were drawn anew, none highlighted: the row handlers forget what they lit.
void favor_rows_drawn(void);
// While the page is shown: when the favourites changed since its list was built (the TV removed
// one, a song list added one), the list is built anew and drawn on its page.
void favor_page_follow(void);
// The list position a tap on position pos acts on: the position of the song that pos showed,
// the page rebuilt first when the favourites changed; -1 when the song has left the list.
int favor_page_tap(int pos);
// Removes list entry index with the shrink of its row, redraws and saves.
void Vexo_VGA_Favor_del_3th(int index);
// Adds entry index of the calling page's list to the member's favourites and shows the tip.
void VGA_3th_Collection_Add(int index);
// 0 loads the page's pictures and zooms the background in, 2 reloads their pixels, 1 frees them.
void VGA_3th_Favor_buf_read(int xmode);
// 1 frees the pictures of the add-from-queue view (nothing loads them).
void VGA_3th_Favor_order_read(int xmode);
