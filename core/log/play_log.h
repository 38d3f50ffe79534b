// The play log: song numbers of counted plays, folded into the charts by the chart rebuild.
// The player thread appends to it while the main thread may take it over for a rebuild; the
// two never overlap (one lock, a leaf: nothing else is taken while it is held).
#pragma once

// Appends the number of the playing ring entry (g_cur_point) to the play log (player thread).
void MTRec_Song(void);
// Machine path of the play log.
void play_log_path(char* path, unsigned size);
// Machine path of the log taken over by a rebuild and not yet folded into the totals.
void play_log_taken_path(char* path, unsigned size);
// Takes the play log over for a rebuild in one step with the appends: its numbers go to the
// end of the taken log and the play log is removed. True when a taken log is there to fold
// (also one left by an earlier rebuild whose totals could not be saved).
[[nodiscard]] bool play_log_take(void);
