// Where the host's FFmpeg comes from (the table itself is in ffmpeg_api.h). Plain types only:
// tests include this without FFmpeg's headers.
#pragma once

// For tests, before the process's first media call: load file (a path or a soname) in place of
// the library named by its stem ("libavformat", "libavcodec", "libswscale" or "libavutil").
// False for another stem, or once the libraries have been looked for.
bool media_ffmpeg_use_library(const char* stem, const char* file);
