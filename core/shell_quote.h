// Quoting of text that goes into a command line of exec_command.
#pragma once
#include <cstddef>

// Writes text as one single-quoted shell word into out (size n); a quote inside becomes '\''.
// Returns 0, or -1 (out empty) when it does not fit.
int shell_quote(const char* text, char* out, size_t n);
