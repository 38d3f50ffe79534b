// Entering a recorded song: the status page of the copy, the song's directory on the target
// drive, its records in the drive's song list, the catalogue and the new-song list, and the
// search initials of its name and singer. Main thread (inside a recording run).
#pragma once

// The status page for the song number NO (eight bytes).
void MTCopy_Process_View(unsigned char* NO);
// Makes the directory of the song file of this_no on the target drive: 1, or -2 when it cannot be
// made (a number that is not eight digits never makes a path).
int MTCopy_Check_Dir(unsigned char* this_no);
// Writes the records of list entry copy_index: 1, or 0 when the drive's data directory or song
// list cannot be made (or the entry has no full number).
int MTCopy_Add_Songtxt(int copy_index);
// SongWord (10) and SingerWord (5) of list entry ana_index from the initial-letter table, padded
// with spaces.
void Analysis_Songname_Singer(int ana_index);
// Adds a singer to the singer table and to "/mnt/vod_tolm/singer_vexo.txt" (17-byte lines) with
// the first free number of its category, unless the name is empty or already known.
void Insert_Singer(unsigned char* new_singer, unsigned char new_country, unsigned char* new_singer_word);
