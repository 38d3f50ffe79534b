// Pictures of both screens as PNG files: "tv-NNNN.png" and "touch-NNNN.png" in the snapshot
// directory, numbered on from the highest number already there (0001 in an empty one), one
// pair on each SIGUSR1 and one when the machine's teardown begins (its shutdown closes the
// 2-D engine, or the platform is uninitialised).
#pragma once

// Remembers the directory (host path, made by the caller), installs the SIGUSR1 handler and
// starts the thread that writes the pictures. Call once, before the machine starts.
// Returns 0, or -1 when the handler or the thread cannot be set up.
int plat_snapshot_start(const char* host_dir);
// Without a snapshot directory: installs a SIGUSR1 handler that only says on stderr that no
// pictures are written (the signal's default action would end the machine). Returns 0 or -1.
int plat_snapshot_none();
// Writes the next numbered pair now (a screen without a display is left out); returns its
// number, or -1 when no directory was set. Any thread.
int plat_snapshot_write();
// Where the platform's teardown begins: the first call writes the last pair (when started).
void plat_teardown_begins();
