// A song's own volume cap: finding the song, storing the cap in the catalogue and rewriting its
// record in every catalogue, new-song and chart file that holds it. Main thread only.
#pragma once
#include "core/setup.h"

#include <functional>

// The cap on show on the volume page: 10..100, or 255 for none (shown as 100).
extern unsigned char TVSetup_PrivateVolume;
// Copy of the record last found by Find_SongExist (the song-information page reads it).
extern SONGDATA g_Setup_SongData;

// Looks the eight-character number up among the local songs: 1 when found (the cap and the
// copy taken), 0 when not (nothing changed).
int Find_SongExist(const char* sno);
// Rewrites, in place, every record with the song's number in the five-digit or eight-digit
// catalogue and new-song lists of the data directory and of drives 2..g_MountCount, and in its
// charts; each record in its file's form (CR LF at the end, the word count at most '9'). A
// list that is not there is skipped; 0, or -1 when a list could not be opened or its record
// not written (logged; the other lists are still rewritten).
int replace_song_info(const SONGDATA* song_data);
// A step of a save beyond the lists replace_song_info rewrites (the charts a new language moves the
// song between): from the old record to the new, 0 or -1 when a file could not be written.
using SongFilesStep = int (*)(const SONGDATA& from, const SONGDATA& to);
// Changes the record at index i of the catalogue and rewrites it in every file that holds it
// (replace_song_info, then also when given): true when every file took it. When one did not, the
// files that took it and the table get the old record back, so the song plays as the next start
// will read it; the page says the change was not saved.
bool store_song_change(int i, const std::function<void(SONGDATA&)>& change, SongFilesStep also = nullptr);
// The confirmation of a stored record: the password change's success text without its first
// word ("Success" / "保存成功").
const char* setup_saved_text(void);
// Stores TVSetup_PrivateVolume as the cap of the song Enter_NO, with its notices on the page.
void Save_SongNOVolume(void);
