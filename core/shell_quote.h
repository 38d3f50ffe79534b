// The one way outside text (names from discs, USB disks, the network, the cloud) enters a
// command line for exec_command: as a single-quoted shell word.
#pragma once
#include <cstddef>

// Writes text as one shell word: wrapped in single quotes, each ' as '\''. Returns the length
// written, or -1 (out set to "") when it does not fit in n bytes with its NUL.
int shell_quote(const char* text, char* out, size_t n);
