// The song-deletion tool of the library tools, as the TV menus use it while it is open
// (SetupPageFlag 35). Main thread only.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"
#include "library/delete/whole_delete.h"
#include "library/record_page.h"

// Listing chosen on the deletion page (1 to 4): the TV list builders count matches only for
// 1, and for 2 only songs whose deletion-state nibble is 0.
extern uint8_t new_delete_method;
extern uint8_t new_delete_process;  // a deletion run is in progress
extern uint16_t delete_list_select; // number of marked songs, at most 200
// State of the tool: 1 marking in the TV menus, 2 help shown, 3 the deletion page, 4 reviewing
// the marked songs, 5 the deletion history; 0 outside.
extern uint8_t new_delete_flag;
extern uint8_t list_output_process;       // 1 once the marked songs were written to a list file
extern uint16_t list_select_restore;      // songs marked in the review for removal
extern uint32_t delete_historylist_count; // entries of the deletion history shown
extern uint32_t delete_total_space;       // megabytes of the marked songs' files at the last count
extern char CMD[100];                     // the formatted text of the count line
constexpr uint16_t DELETE_SELECT_MAX = 200;
// Whether the marks of the catalogue records are the tool's: set once the tool cleared them, unset
// before it reloads the catalogue or is left (loaded records carry list characters there). Written
// by the main thread, read by any thread that asks whether a song can play.
extern std::atomic<bool> g_delete_marks_live;
// The marks of a catalogue record's flag byte.
constexpr uint8_t DELETE_MARK_PICKED = 0x10, DELETE_MARK_DELETED = 0x20;

// Draws the deletion menu page (SetupPageFlag becomes 35), resets the tool's state, removes a
// leftover export ("del_song_8.txt", "del_song.txt" in drive 1's list directory) and clears the
// marks (the high nibble of Reserved[1]) of every catalogue record.
void MTDelete_Show_Menu(void);
// The TV menus' "no singer" (mode 1) or "no data" (any other) notice for a second, then the
// TV text input emptied (and its field redrawn on the letter pages 21 and 23).
void MTDelete_Show_NoListMsg(int mode);
// Redraws the bar with the number of marked songs and the space they free.
void MTDelete_Show_SelectCount(void);
// Double red line through song-list row draw_line of the deletion layout.
void MTDelete_Show_Double_Line(int draw_line);
// The help box (new_delete_flag 2).
void MTDelete_Show_Help(void);
// The deletion page with the space freed (new_delete_flag 3); mode 1 after the deletion.
void MTDelete_Run_Process_Menu(int mode);
// Deletes every picked song whole, records and media, with its history (new_delete_process 1
// and each song marked deleted once done); a failed write keeps them all and the page says why.
void MTDelete_Execute_List(void);
// Writes the marked songs (list_mode 0) or the history (1) as deletion lists to the first
// drive from 2 on that is no song drive (list_output_process 1 once the marked songs reached it).
// A list that cannot be made or copied whole shows "Copy del songlist fail" for a second.
void MTDelete_Output_List(int list_mode);
// Leaving the tool: reloads the catalogue (under its lock), which the deleted songs left with
// their deletion, and sets ReadSongTxtFlag. Main thread.
void MTDelete_Record_SongTxt(void);
// Sums the megabytes of the marked songs' media (first of the space count's suffixes found on
// drives 1 to g_MountCount) into delete_total_space and shows it; after the deletion it only
// shows the last sum.
void MTDelete_Calculate_Total_Space(void);
// The deletion history (new_delete_flag 5).
void MTShow_DeleteHistory_List(void);
// Draws the delete-by-number page (565) with an empty number field.
void Show_NumDelSong(void);
// Draws the confirmation page (560) for the song of catalogue row index.
void Show_SureDelSong(int index);
// One eight-digit number's records leave the song lists, new-song lists and chart lists of
// every drive (Delete_HDD_Songtxt; on the confirmation page 560 of the main thread they also go
// to the deletion history): SONGS_DELETED, or a failure that left every list whole as it was. Its
// media files leave every drive (Proc_NumberDeleteSong: 0, or -1 when one stayed). A song deleted whole goes through
// songs_delete_whole (library/delete/whole_delete.h); these two serve the batch add's overwrite,
// whose new file replaced the old one. Any thread: one deletion at a time (g_deletion_lock); a
// number that is not eight digits is refused. The catalogue in memory is the caller's: other
// threads hand their table edits to the main thread.
[[nodiscard]] int Delete_HDD_Songtxt(char* sno);
[[nodiscard]] int Proc_NumberDeleteSong(char* sno);
// Asks for and removes the deletion history ("list delect" only when both files are gone).
void MTClean_DeleteHistory_List(void);
// The setup panel with the deletion title, which the deletion pages draw first.
void delete_page_frame(void);

// Removing many songs from a list file in one pass, the list replaced whole: every record whose
// number is among the first song_count records of song_data is dropped. The lists of 65-byte
// records (number "000" + its five characters), of 68-byte records and of 173-byte records. A
// file that cannot be opened or rewritten is left as it was. Any thread (g_deletion_lock).
void delete_txt_5_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count);
void delete_txt_mediam_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count);
void delete_txt_8_song_in_sorted_data(char* path, SONGDATA* song_data, int song_count);
