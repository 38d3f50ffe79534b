// Tests: a power cut that loses what was not synced. While a folder is watched, the stand-in
// keeps what its disk holds for sure: a file's bytes as its last flush (plat_fsync) left them,
// a folder's names as its last flush left them, everything after a sync(). A cut falls before a
// chosen change that goes through the plat_* calls (a flush, an opening to write, a creation, a
// rename, a removal); a write of bytes is no change of its own, since a cut before it leaves
// what a cut before the next change leaves. The work then runs on as if nothing happened, and
// plat_powercut_lay_out() lays the folder out on the disk as the cut left it, the way
// file-system crash testers replay the states a cut can leave. Everything touched stays inside
// the watched folder of the machine root.
#pragma once

// Watches the folder at the machine path (with everything below it): what it holds now counts
// as on the disk, and no cut is set. Any thread; one watch at a time.
int plat_powercut_watch(const char* dir);
// The cut falls before the change of that number (0 the first change since the watch).
void plat_powercut_before_change(unsigned change);
// True once the cut fell.
bool plat_powercut_fell();
// Changes counted since the watch.
unsigned plat_powercut_changes();

// What a cut leaves of the names changed since their folder's last flush.
enum class PowercutNames {
    lost,  // every change of a name not flushed is gone (a rename, a creation, a removal)
    kept,  // the names stand as they stood at the cut, yet a file's bytes not flushed are gone
};
// Lays the watched folder out as the cut left it (as a cut now, when none fell): 0, or -1 when
// the folder could not be laid out. The watch stays, so the same cut can be laid out again the
// other way, whatever was done on the disk meanwhile.
int plat_powercut_lay_out(PowercutNames names);
// Ends the watch.
void plat_powercut_end();

// Called by the file wrappers: a change is about to be made (the cut falls here when chosen).
void plat_powercut_change();
// Called by the file wrappers to flush the file or folder of fd: true when a watch took the
// flush (the host's own flush is then not needed), false when none runs.
bool plat_powercut_flushed(int fd);
// Called by sync(): everything is on the disk.
void plat_powercut_synced_all();
