// TV side: fonts and code tables, marquee, timed jobs and the remote-key dispatcher.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;
// The play-list ring: storage, the playing entry and the number of entries from it.
extern SONGDATA g_Play_List[200];
extern int32_t g_cur_point;
extern uint16_t OrderSongCount;

// Fills a rectangle of the TV on-screen display with an ARGB colour.
void TV_FillSurface(int x, int y, int width, int height, uint32_t color);
int Marquee_thread_create(void);
// Recomposes the marquee's message strip from the personal message (main thread).
void UpdateMessageContent(void);
void TV_DrawLogoAnimation(void);
// Ends every TV drawing: mirrors the OSD on the touch screen or marks it changed.
void Shwo_TVContentOnHDSurface(void);
void MTCheck_Job(void);
void MTCheck_Timer(void);
void vexo_proc_ir(void);
