// The host entry: takes kvod's command line before the system starts (the system itself
// takes no arguments), sets up the machine root and starts the stand-in peers.
#pragma once

// Options: --root DIR (default ./machine), --snapshot-dir DIR, --run-for SECONDS, --help.
// Prints help or an error and exits for --help or a bad option; otherwise returns 0 once the
// root exists and the command server runs.
int plat_host_init(int argc, char** argv);

// Snapshot directory (host path), empty when not asked for.
const char* plat_snapshot_dir();
