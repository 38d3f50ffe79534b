// The host entry: takes kvod's command line before the system starts (the system itself
// takes no arguments), sets up the machine root and starts the stand-in peers.
#pragma once
#include <cstdio>

// Options: --root DIR (default ./machine), --snapshot-dir DIR, --run-for SECONDS, --log FILE,
// --trace, --help.
// Prints help or an error and exits for --help or a bad option; otherwise returns 0 once the
// root exists and the command server runs.
int plat_host_init(int argc, char** argv);

// Snapshot directory (host path), empty when not asked for.
const char* plat_snapshot_dir();

// With --log FILE: the stream of the log file (stdout, pointed at the file, as stderr is), where
// the debug output goes without colour codes; null otherwise (the debug output stays on
// stderr). Set before the machine's threads start, never changed after.
FILE* plat_log_stream();
// Whether the debug output keeps its traces: the lines written for each played item, drawn frame
// or poll. True unless kvod's command line was taken without --trace (so the tests that run the
// system inside their own process keep them). Set before the machine's threads start.
bool plat_log_traces();
// Tests: the stream plat_log_stream gives (null: the terminal again). Set only while no thread
// of the machine logs.
void plat_set_log_stream(FILE* stream);
// The terminal: with --log the stream kvod's stderr was before it went to the log file (the host's
// own warnings and the ready line are said there, without colour codes); stderr otherwise.
FILE* plat_console();

// Says on the terminal (plat_console), in one line that begins "ready: ", that the machine entered its main loop:
// its root, its pid, the log file and how to drive it. Called once by the host entry.
void plat_host_ready();
