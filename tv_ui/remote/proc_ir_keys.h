// Pieces of the remote-key dispatcher shared by its files (main thread only).
#pragma once
#include <cstdint>

// In the setup (password page or setup menu).
bool proc_ir_in_setup(void);
// Songs count as queued: in coin mode more than the playing one, else any ordered song.
bool proc_ir_songs_queued(void);
// The playing notice for a refused key, unless a notice, a TV menu or the BBE page is up.
void proc_ir_playing_notice(void);
// The 15-second time-out that closes a TV menu or the number entry.
void proc_ir_arm_menu_timeout(void);
// Redraws the status banners: public play, the WeChat picture (wechat), service, pause, mute.
void proc_ir_redraw_banners(bool wechat);
// Clears the OSD and every menu, page and entry state.
void proc_ir_clear_tv_display(void);
// The same, then restarts the marquee and redraws the banners.
void proc_ir_close_tv_display(bool wechat);

// Front-panel volume: one pair, and the fades between 0 and a level.
void proc_ir_send_volume(unsigned level);
void proc_ir_fade_up(unsigned to);
void proc_ir_fade_down(unsigned from);
// A play-list entry's own volume lowers g_BBEVolume (pause and mute keys).
void proc_ir_own_volume_limit(void);

// Key groups.
void proc_ir_volume_key(uint8_t key);
void proc_ir_mute_key(void);
void proc_ir_pause_key(void);
void proc_ir_pitch_key(uint8_t key);
void proc_ir_light_key(uint8_t key);
void proc_ir_setup_key(void);
void proc_ir_media_key(uint8_t key);
void proc_ir_bbe_eject_key(uint8_t key);
void proc_ir_vocal_key(void);
void proc_ir_ordered_songs_key(void);
void proc_ir_main_menu_key(void);
void proc_ir_microphone_key(void);
// Hands a key to the handler of the open TV menu (TVMenu), without the number entry.
void proc_ir_menu_handler_key(uint8_t key);

// Waits in steps of step_ms until done() or PROC_IR_PLAYER_WAIT_MS passed; false (logged with
// what) when the time ran out.
bool proc_ir_wait_for(bool (*done)(void), unsigned step_ms, const char* what);
// Pauses what plays for a page that needs it still: the pause key goes to a running item that
// is not ending, once an item, and to the next item when the one it was meant for ended
// meanwhile (its end empties the slot or undoes the pause), until an item plays on paused; for up
// to PROC_IR_PLAYER_WAIT_MS, false (logged) when none was. Never posts to a paused item or over a
// pause still waiting, so it never toggles back.
bool proc_ir_pause_player(void);
// The password page's pause, without holding the keys: begin() is called as the page opens and
// posts it when an item plays; step() (every pass) posts it to the item that starts next when
// the page opened between two songs, until an item plays on paused or the setup is left; end()
// as the page is left drops it, letting a pause already posted land first so that the page's
// resume finds the song paused.
void proc_ir_setup_pause_begin(void);
void proc_ir_setup_pause_step(void);
void proc_ir_setup_pause_end(void);
