// The scrolling of long song names on the 3-D list pages: the pop-ups stop it while they cover
// the page and let it run again when they close. Main thread.
#pragma once

void StopSongNameThread(void);
void RestartSongNameThread(void);
