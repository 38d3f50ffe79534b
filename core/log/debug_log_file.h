// How the log file (kvod --log) keeps a debug line: plain text in UTF-8, as the host's tools read
// it (the system's GBK converted; a byte that is no GBK written as \xNN), and a line that reports a
// failure marked "error: " at its start, so that the failures can be counted: a line of the error
// level, unless it was written as a trace (DPRINTF_TRACE).
#pragma once
#include <string>
#include <string_view>

constexpr int DEBUG_ERROR_LEVEL = 2;

std::string debug_log_file_line(int level, std::string_view text, bool trace = false);
