// TV status banners and marks, the song-start display and the main loop's timed jobs.
#pragma once
#include <atomic>
#include <cstdint>

// TV status marks.
void MTShow_Public(void);
void MTShow_Wechat(void);
void MTShow_Pause(void);
void MTShow_Mute(void);
// Timed jobs and timers of the main loop.
void MTCheck_Job(void);
void MTCheck_Timer(void);
// TV song-start display and the information banner (player thread, main thread).
void MTProc_SongStart(void);
void MTShow_Info(void);

// Timed OSD job of the disc mode: job (1 track, 2 subtitle language, 3 repeat mode), step
// (0 not started, 1 timing), start and duration in ms. Disc keys arm it, the player clears it.
extern std::atomic<char> JOBFlag1, JOBStep1;
extern std::atomic<uint32_t> Clean_Start;
extern uint32_t Clean_Sec;
