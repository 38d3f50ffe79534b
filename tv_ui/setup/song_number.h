// Song-number entry of the setup pages: the digit and Delete handling of each page that takes a
// number, which Proc_SongNOInput picks by the page. Main thread only.
#pragma once

constexpr char SETUP_KEY_DELETE = 85;

// 1 once the number typed on page 49, 51 or 67 was found among the local songs; cleared when
// page 49 or 51 is drawn and when the found song is let go.
extern unsigned char FindSong_Flag;

// Page 49, row 1: a digit or Delete of the song's number; the eighth digit looks it up (OK
// after five to seven digits too).
void song_volume_number_key(char key);
// Page 51, OK: a number of five to seven digits is taken as the remote's order entry takes it.
void song_info_number_enter(void);
// Page 565: a digit or Delete of the number to delete; the eighth digit opens the confirmation
// of a local song with that number.
void number_delete_key(char key);

// The song information editor (page 816): the found record into its text buffers, a sub-page
// drawn with its row chosen, a key in one of its text rows.
void Copy_SongInfo(void);
void Show_Extracted_SongInfo(unsigned char page);
void Proc_SongInfo_InputMethod(char IR_KEY);

// The number box of pages 51 and 565: yellow, (315,170)-(515,225), the digits held in it.
void number_box_draw(void);
// A digit (appended while fewer than 8 are held) or Delete (the last one removed) in the box:
// true when the key typed the eighth digit.
bool number_box_key(char key);
// "No song!!" for a second under the box, then the number emptied and the box drawn empty.
void number_box_not_found(void);
