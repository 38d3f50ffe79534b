// The play log: song numbers of counted plays, folded into the charts at start-up.
#pragma once

// Appends the number of the playing ring entry (g_cur_point) to the play log (player thread).
void MTRec_Song(void);
// Machine path of the play log.
void play_log_path(char* path, unsigned size);
