// How the log file (kvod --log) keeps a debug line: plain text in UTF-8, as the host's tools read
// it (the system's GBK converted; a byte that is no GBK written as \xNN), and a line that reports a
// failure marked "error: " at its start, so that the failures can be counted: a line of the error
// level, unless it was written as a trace (DPRINTF_TRACE).
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

constexpr int DEBUG_ERROR_LEVEL = 2;

std::string debug_log_file_line(int level, std::string_view text, bool trace = false);

// Writes a debug line into the log file as debug_log_file_line keeps it, with its newline; a
// marked line that would follow a partial line begins a line of its own.
void debug_log_file_write(FILE* log, int level, std::string_view text, bool trace = false);
