// The now-playing strings that the TV side prepares for the touch screen's strip.
#pragma once
#include <atomic>
#include <mutex>

// A kind byte (0 none, 1 a GBK name, 2 a Korean name, current only: 3 a handwritten message
// waits), 20 bytes of song name, a zero. Written by UpdateNextSongContent and
// UpdateHandWriteContent (main thread), trimmed and cleared by the strip thread; guarded by
// g_play_string_mutex, a leaf lock (nothing else is taken while it is held).
constexpr int PLAY_STRING_BYTES = 22;
extern char g_current_play_string[PLAY_STRING_BYTES];
extern char g_next_play_string[PLAY_STRING_BYTES];
extern std::mutex g_play_string_mutex;
// 1 asks the strip to build its text anew: set by the writers above and by the strip itself at
// the end of each cycle, cleared by the strip when it builds.
extern std::atomic<char> g_need_update_vga_msg;
