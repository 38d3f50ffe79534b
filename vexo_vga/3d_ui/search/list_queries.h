// Which list query a song page, language tab, featured category or cloud option stands for, and
// the three category builders of the 3-D skin. Main thread only. Each leaves the current list
// (search_song_result, VGA_SongListCount, VGA_SongTPage, VGA_Current_Page); a tab, category or
// option that names no query leaves the list as it was.
#pragma once

// Rebuilds the list of the current page (VEXO_CUR_INIT_PROC) with the current search input;
// words_count is the word-count key ('0' + n, ':' for ten or more; 0 for none).
void VGA_Make_SongList_3th_proc(int words_count);
// searchtype 5: the song page's language tab (song.opt_select); 14: the featured category
// (g_VGA_Current_Special_index); 18: the cloud page's option (cloud_down.opt_select).
void VGA_Make_SongList_3th_Special(int searchtype, int words_count);
// Songs of female (sex 0) or male (1) singers; groups are in both.
void VGA_Make_SongList_3th_Special_wm(int sex, int words_count);
// All dance songs; all songs of other languages that are not dance songs. cloud 1: only the
// cloud part of the catalogue.
void VGA_Make_SongList_3th_Special_all_dance(int words_count, int cloud);
void VGA_Make_SongList_3th_Special_all_other(int words_count, int cloud);
