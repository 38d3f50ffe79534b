// TV status banners and marks, the song-start display and the main loop's timed jobs.
#pragma once
#include <cstdint>

// TV status marks.
void MTShow_Public(void);
void MTShow_Wechat(void);
void MTShow_Pause(void);
void MTShow_Mute(void);
// Clears the effect or service banner of kind flag_ec (1, 3 the right-hand banner; 2, 4 the
// scene picture).
void MTClean_tv_screen_job_ec(int flag_ec);
// Timed job of the effect and service banner: kind, step, duration in ms.
extern char JOBFlagEC, JOBStepEC;
extern uint32_t Clean_SecEC;
// Timed jobs and timers of the main loop.
void MTCheck_Job(void);
void MTCheck_Timer(void);
// TV song-start display and the information banner (player thread, main thread).
void MTProc_SongStart(void);
void MTShow_Info(void);

// Timed OSD job of the disc mode: job (1 track, 2 subtitle language, 3 repeat mode), step
// (0 not started, 1 timing), start and duration in ms. Disc keys arm it, the player clears it.
extern char JOBFlag1, JOBStep1;
extern uint32_t Clean_Start, Clean_Sec;

// The song information banner is shown (main thread).
extern uint32_t MT_Info_Flag;
// Volume bar, and the number-entry report: xmode 0 appended, 1 not found, 2 inserted.
void MTShow_Volume(void);
void MTShow_Enter(char xmode);
// Clears the effect or service banner of a kind (1 and 3 banners, 2 and 4 scene picture).
void MTClean_tv_screen_job_ec(int flag_ec);

// Timed job of the effect and service banner: kind, step and duration in ms (main thread).
extern char JOBFlagEC, JOBStepEC;
extern uint32_t Clean_SecEC;
// Pending multi-tap letter: 0 none (main thread).
extern uint32_t InputTimer;
// End time in ms of a timed public play, 0 none (main thread).
extern int64_t Multi_PublicPlayFlag_timeout;
