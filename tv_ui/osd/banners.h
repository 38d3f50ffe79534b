// TV status banners and marks, the song-start display and the main loop's timed jobs.
// Every banner takes g_osd_draw_mutex (tv_ui/tv_osd.h) while it draws; none holds it while it
// waits for the marquee.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"

// ---- Banners (main thread; the song-start hook on the player thread; the WeChat picture also
// on the WeChat client's thread) ----
// The information strip: tone and vocal channel of the playing item.
void MTShow_Info(void);
// The number-entry result: xmode 0 appended, 1 no such song, 2 inserted to play next.
void MTShow_Enter(char xmode);
// Status marks, redrawn from their flags after every clear.
void MTShow_Public(void);
void MTShow_Pause(void);
void MTShow_Mute(void);
// The operator's five-line personal message between songs.
void MTShow_Message(void);
// The volume banner of the remote's volume keys.
void MTShow_Volume(void);
// The WeChat pairing picture with its id (drawn only with the WeChat setting 2), and its
// removal (WeChat client's thread).
void MTShow_Wechat(void);
void clear_tv_wechat_icon(void);
// Clears the effect or service banner of a kind of the effect-banner job (1 to 4).
void MTClean_tv_screen_job_ec(int flag_ec);
// The green effect banner at (470, 110), width wide, with text at text_x, in place of the one
// shown; the effect-banner job clears it 5000 ms later.
void MTShow_Effect_Banner(int width, int text_x, const char* text);
// The song-start hook, run by the player thread when an item starts.
void MTProc_SongStart(void);
// The blue banner of scene mode 1 to 6 in the middle of the TV; nothing for another mode (player
// thread at an item's start, main thread when the banner job has cleared the page).
void MTShow_Scene(int mode);
// The player thread's start of a file of a touch USB page: it is no song, so what the item
// before drew (its banner, the public-play label) goes and only the pause and mute marks stay.
void MTProc_UsbPageItemStart(void);

// ---- The playing notice (main thread, unless said) ----
// How long the notice stays up.
constexpr uint32_t PLAYING_NOTICE_MS = 3000;
// The red notice that an action is refused while songs are queued, for PLAYING_NOTICE_MS; the
// main loop goes on meanwhile. The area under it is saved first and put back when it ends.
void TVShow_Playing_Message(void);
// True while the notice is up.
bool playing_notice_up(void);
// Ends the notice now.
void playing_notice_end(void);
// Forgets the notice up and the one posted, drawing nothing: the TV under them is not the one
// they were drawn on (the machine is made anew).
void playing_notice_forget(void);
// Main loop: ends the notice at its time.
void playing_notice_check(void);
// Before a remote key acts: a digit typed while the notice is up is dropped (true), so it
// never reaches the song-number entry; any other key ends the notice and then acts (false).
// The song-missing notice drops nothing: a key ends it and acts.
bool playing_notice_drops_key(uint8_t key);
// A remote key refused while a scene sound plays: the same notice, that it cannot be used now,
// under the scene's banner for PLAYING_NOTICE_MS.
void scene_key_notice(void);
// A guest's song found on no drive (any thread, the next-song thread's pick): the main loop's
// next check shows the same notice, that the song cannot be played now, with its number and
// name under it.
void song_missing_notice_post(const SONGDATA& song);
// The same notice with a title and a line under it (why; empty for none), posted from any thread
// for the main loop's next check (a later post before it replaces this one).
void tv_notice_post(const char* title, const char* why);

// ---- Words of an order that stand their time (any drawing thread) ----
// What the TV says of an order (what became of a number on the strip, the full list's notice)
// stays its whole time: a clear of the whole OSD draws it again, and a banner that would paint its
// place (a song start's status line) leaves the place to it. A word goes at its time, or as soon
// as another page than the songs' screen takes the TV.
enum TvWordPlace { TV_WORD_STRIP, TV_WORD_LIST_FULL, TV_WORD_PLACES };
// Just drawn: the word at place stands ms, draw drawing it again (under g_osd_draw_mutex).
void tv_word_stand(TvWordPlace place, uint32_t ms, void (*draw)(void));
// Whether a word stands at place now.
bool tv_word_stands(TvWordPlace place);
// The word at place is done with (its place is cleared or taken by the guest's own keys).
void tv_word_end(TvWordPlace place);
// After a clear of the whole OSD: the words within their time are drawn again.
void tv_words_after_clear(void);
// The banner job's time: the strip's words stand this long.
constexpr uint32_t BANNER_JOB_MS = 5000;

// ---- Timed jobs and timers (main loop) ----
void MTCheck_Job(void);
void MTCheck_Timer(void);

// The clock of the timed jobs and timers: the platform's monotonic milliseconds, so setting
// the time of day never fires or freezes a job. Whoever arms Multi_PublicPlayFlag_timeout takes
// "now" from here.
uint64_t tv_clock_ms(void);
// The same clock cut to the 32 bits of the job times; compare by unsigned difference only.
inline uint32_t tv_clock_ms32(void) { return (uint32_t)tv_clock_ms(); }

// Banner job (1 clear the strip, 3 clear the page and close the TV menus; in the disc mode the
// disc banners' job), its step (0 armed, 1 running), start and display time in ms. A job is
// armed by writing the time, the step and the kind in that order. Written by the main and
// player threads; each is one atomic store.
extern std::atomic<char> JOBFlag1, JOBStep1;
extern std::atomic<uint32_t> Clean_Start, Clean_Sec;
// Effect-banner job: 1 effect or service banner, 2 scene picture with marquee restart, 3 audio
// effect banner (wider), 4 scene picture. Main thread.
extern std::atomic<char> JOBFlagEC, JOBStepEC;
extern std::atomic<uint32_t> Clean_StartEC, Clean_SecEC;
// Width in pixels of the effect banner's text in the Latin-script UI (its writers set it).
extern std::atomic<uint32_t> g_ECMessage_Width;
// 1 while the information or number-entry strip is up; the marquee is not restarted then.
extern std::atomic<uint32_t> MT_Info_Flag;

// ---- Timers (main thread, unless said) ----
// Microphone-effect page time-out: 1 and 1 arm it, flag 2 runs.
extern uint32_t AudioEffect_Timer, AudioEffect_Timer_Flag;
// Start of the current microphone window (0 none).
extern uint32_t MICStartTime;
// End of a timed public play on tv_clock_ms (0 none).
extern int64_t Multi_PublicPlayFlag_timeout;
// Multi-tap entry: 1 a letter was just typed, then the time of the last pass, 0 none.
extern uint32_t InputTimer;
// When the TV song lists showed their ordering note, on tv_clock_ms (0 none).
extern int64_t TVSelectSongTime;
// The TV song lists show their ordering note now: the timers clear it 5 s later.
void tv_list_note_shown(void);
// 1 when a multi-tap letter was committed by time.
extern uint8_t TimeOut;
