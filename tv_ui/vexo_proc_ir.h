// TV side: fonts and code tables, marquee, timed jobs and the remote-key dispatcher.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/play_list.h"
#include "tv_ui/text_convert.h"
#include "tv_ui/tv_osd.h"

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;

// Marquee hand-over flags: the marquee thread and the shutdown read and write them.
extern std::atomic<char> g_Marquee_Flag;
extern std::atomic<char> g_Marquee_exit;
extern std::atomic<int> g_Marquee_point;
extern void* g_nextsong_addr;  // marquee surfaces' pixels, null until made
extern void* g_message_addr;
// 1 while the remote's mute is on (key dispatcher writes, others read).
extern uint8_t MuteFlag;

int Marquee_thread_create(void);
// Recomposes the marquee's message strip from the personal message (main thread).
void UpdateMessageContent(void);
// The logo animation in the TV's top-left corner while the marquee runs (main loop).
void TV_DrawLogoAnimation(void);
// TV status marks.
void MTShow_Public(void);
void MTShow_Wechat(void);
void MTShow_Pause(void);
void MTShow_Mute(void);
void MTCheck_Job(void);
void MTCheck_Timer(void);
void vexo_proc_ir(void);
// Renders the next ordered song(s) into the marquee's next-song text.
void UpdateNextSongContent(void);
// Draws the TV ordered-songs page: xmode 0 keeps the page, 1 next page, 2 previous page.
void TVShow_InqueryList(unsigned char xmode);
// Posts a key code to the player thread and waits until the player has taken it (at most
// 500 waits of 2 ms; a key not taken stays posted).
void SendIR(unsigned char IR_KEY);
// Sends the front-panel vocal-channel command of the running item; xmode 1 also shows the
// information banner.
void MTSwitch_Audio(unsigned char xmode);
// TV song-start display and the information banner (player thread, main thread).
void MTProc_SongStart(void);
void MTShow_Info(void);

// One-slot mailbox of key codes for the player thread: any thread posts, the player takes
// it and writes 0.
extern std::atomic<uint8_t> g_ir_key_received;
// Key (pitch) step of the sound processor: the pitch keys write it, the player resets it.
extern std::atomic<uint8_t> g_YSS915_Key;
// 1 while the guide mode hears the microphone (timers write, the vocal command reads).
extern std::atomic<uint8_t> g_MIC_ON;
// Timed OSD job of the disc mode: job (1 track, 2 subtitle language, 3 repeat mode), step
// (0 not started, 1 timing), start and duration in ms. Disc keys arm it, the player clears it.
extern char JOBFlag1, JOBStep1;
extern uint32_t Clean_Start, Clean_Sec;
