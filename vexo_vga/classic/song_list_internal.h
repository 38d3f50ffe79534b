// Helpers the song and singer list builders share.
#pragma once

// ASCII lower case of one byte; other bytes unchanged.
inline char song_list_lower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Loads g_SongData_For_Top_Or_Other with the chart of code ('1'..'9') or, for ';', the new songs
// of all drives, without repeats; returns the records loaded (0 for any other code).
int song_list_load_work_table(char code);
