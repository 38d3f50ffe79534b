// TV side: fonts and code tables, marquee, timed jobs and the remote-key dispatcher.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;
// GBK/BIG5 index tables in platform memory, null until loaded.
extern unsigned short* g_GBKToBIG5Index;
extern unsigned short* g_BIG5ToGBKIndex;

// The play-list ring: SONG_LIMIT entries of g_Play_List take part; g_cur_point is the
// current entry. Edited under the ring's mutex by its producers and the next-song thread.
constexpr int PLAY_LIST_ROWS = 200;
extern SONGDATA g_Play_List[PLAY_LIST_ROWS];
extern uint16_t SONG_LIMIT;
extern int32_t g_cur_point;
// 1 while the remote's mute is on (key dispatcher writes, others read).
extern uint8_t MuteFlag;
// Non-zero while the service-call banner is up (key dispatcher and serial reader write).
extern uint8_t ForService_Flag;

// TV text (bitmap fonts): x, y top-left of the first cell on the OSD, ARGB word and edge
// colours, GBK text.
void show_str32(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);
void show_str48(uint16_t x, uint16_t y, uint32_t word_color, uint32_t edge_color, const char* text);
// Latin-script UI text; f_mode 0 = 32-pixel, 1 = 48-pixel font; the last three name the
// caller for the log.
void Show_System_Message(int x_begin, int y_begin, uint32_t word_color, uint32_t edge_color, const char* message,
                         char f_mode, const char* filename, int linenum, const char* funcname);
// TV status marks.
void MTShow_Public(void);
void MTShow_Wechat(void);
void MTShow_Pause(void);
void MTShow_Mute(void);

void Open_FNT(void);
void Close_FNT(void);
void OpenGBKToBIG5Index(void);
void OpenBIG5ToGBKIndex(void);
void InitUCS2Conversion(void);
int Marquee_thread_create(void);
// The logo animation in the TV's top-left corner while the marquee runs (main loop).
void TV_DrawLogoAnimation(void);
void MTCheck_Job(void);
void MTCheck_Timer(void);
void vexo_proc_ir(void);
