// The now-playing strings of the touch screen's strip.
#include "tv_ui/osd/play_strings.h"

char g_current_play_string[PLAY_STRING_BYTES];
char g_next_play_string[PLAY_STRING_BYTES];
std::mutex g_play_string_mutex;
std::atomic<char> g_need_update_vga_msg{0};
