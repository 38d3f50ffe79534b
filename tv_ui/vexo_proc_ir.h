// TV side: fonts and code tables, marquee, timed jobs and the remote-key dispatcher.
#pragma once
#include <atomic>
#include <cstdint>

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;
// GBK/BIG5 index tables in platform memory, null until loaded.
extern unsigned short* g_GBKToBIG5Index;
extern unsigned short* g_BIG5ToGBKIndex;

void Open_FNT(void);
void Close_FNT(void);
void OpenGBKToBIG5Index(void);
void OpenBIG5ToGBKIndex(void);
void InitUCS2Conversion(void);
int Marquee_thread_create(void);
// Recomposes the marquee's message strip from the personal message (main thread).
void UpdateMessageContent(void);
void TV_DrawLogoAnimation(void);
void MTCheck_Job(void);
void MTCheck_Timer(void);
void vexo_proc_ir(void);
// Fills the TV display between two corners (x2, y2 exclusive) with a colour.
void MTBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t color);
