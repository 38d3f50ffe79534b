// TV side: fonts and code tables, marquee, timed jobs and the remote-key dispatcher.
#pragma once
#include <atomic>
#include <cstdint>

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;
// GBK/BIG5 index tables in platform memory, null until loaded.
extern unsigned short* g_GBKToBIG5Index;
extern unsigned short* g_BIG5ToGBKIndex;

// Fills a rectangle of the TV on-screen display with an ARGB colour.
void TV_FillSurface(int x, int y, int width, int height, uint32_t color);
void Open_FNT(void);
void Close_FNT(void);
void OpenGBKToBIG5Index(void);
void OpenBIG5ToGBKIndex(void);
void InitUCS2Conversion(void);
int Marquee_thread_create(void);
void TV_DrawLogoAnimation(void);
void MTCheck_Job(void);
void MTCheck_Timer(void);
void vexo_proc_ir(void);
