// The song-name scroll request of the 3-D list pages.
#include "vexo_vga/3d_ui/browse/song_name_roll.h"

int g_SongName_Thread = 1;

void StopSongNameThread(void) { g_SongName_Thread = 2; }

void RestartSongNameThread(void) { g_SongName_Thread = 1; }
