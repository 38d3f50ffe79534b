// The main-loop timers' drive check on its own, for a modal loop of the main thread that the
// timers wait for: the USB media mode runs it so the drive count follows a stick pulled meanwhile.
#pragma once

// Get_MountCount(1) at the timers' pace (every 1 302 ms, shared with the timers); true when it
// ran. Main thread.
bool tv_drive_check(void);
