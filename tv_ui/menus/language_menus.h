// What the attribute menus (languages, word counts, song types, dances) and the letter and
// syllable grids share. Main thread only.
#pragma once
#include <cstdint>

// Builds the song list of mode xmode with the second filter type into a fresh window (window 0,
// paging set from a menu screen). With no song it shows the no-song notice (the screen stays)
// and returns false.
bool tv_menu_build_songs(char xmode, unsigned char type);
// The same, and when songs were found opens them as the song list of menu code (TVShow_SongList).
bool tv_menu_open_song_list(char xmode, unsigned char type, uint16_t code);
