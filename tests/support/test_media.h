// The short media clips that tools/make-test-media makes in the build (never committed).
#pragma once
#include <string>

#include "support/test_root.h"

// Host path of a clip, e.g. media_path("mpeg2_ps.mpg").
std::string media_path(const std::string& name);
// Copies a clip to a machine path under the root.
void put_media(const TestRoot& root, const std::string& name, const std::string& machine_path);
// Picture n (from 0) of a clip as the ffmpeg tool decodes it: ARGB8888 words (B, G, R, A
// bytes in memory), rows of 4 x width bytes. Empty when the tool fails.
std::string extract_picture(const std::string& clip, int n);
// Writes an MPEG-1 program stream of 2324-byte packs (a video CD stream) as a video CD file
// holds it: a RIFF-CDXA header, then raw 2352-byte sectors (sync, header, sub-header, the
// pack, error-detection bytes).
void write_cdxa(const std::string& program_stream, const std::string& out);
