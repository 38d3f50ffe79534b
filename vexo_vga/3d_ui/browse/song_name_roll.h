// The scrolling of long song names on the 3-D list pages: the pop-ups stop it while they cover
// the page and let it run again when they close. Nothing scrolls the names yet; the flag keeps
// the last request. Main thread.
#pragma once

// 1 scrolling allowed (at start), 2 after a stop request. Main thread only.
extern int g_SongName_Thread;
void StopSongNameThread(void);
void RestartSongNameThread(void);
