// For whole-machine tests that cut the machine's power at a known point of its work: when the
// machine root holds PLAT_HOLD_AT_OPEN_FILE, naming a machine path, the first thread that opens
// that path (plat_fopen) stops there, says so on the console ("kvod: held at the open of PATH")
// and waits until the file is removed (at most PLAT_HOLD_MOST_MS), then opens it as usual. A
// test kills the machine while it is held. Nothing is held on a root without the file.
#pragma once

#define PLAT_HOLD_AT_OPEN_FILE "/etc/hold_at_open"
constexpr unsigned PLAT_HOLD_MOST_MS = 120000;

// Reads the file and installs the hold. Called once by the host entry after the root is set,
// before any thread of the machine starts.
void plat_hold_from_root(void);
