// Songs are copied into the store through a temporary file of the target drive's song folder
// ("/mnt/net<drive>/song/s-" and eight hex digits) that takes the song's name only once it is
// whole: the batch adds, the recordings from discs and sticks. A stop at any moment (power, kill)
// leaves no half song under a song's name, and what it leaves is cleared at the next start.
#pragma once

// Creates an empty file of a unique name "s-..." in "/mnt/net<drive>/song/" and puts its
// path into tmp (256 bytes): 0, or -1.
int batch_temp_file(int drive, char* tmp);
// Puts a whole copy in place: tmp is renamed to dst (over an old file of that name), then the
// song's files of other extensions (named as dst up to its last dot) go. 0, or -1 when the
// rename failed (tmp is then removed and the old files stay).
[[nodiscard]] int batch_put_in_place(const char* tmp, const char* dst);
// Removes the temporaries ("s-" and eight hex digits) that copies killed before their rename
// left in the song folder of drives 1 to drives: at start-up, before any copy runs.
void batch_clear_stale_temps(int drives);
