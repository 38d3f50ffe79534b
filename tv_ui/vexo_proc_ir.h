// The remote-key dispatcher of the TV side and the state its keys share.
#pragma once
#include <atomic>
#include <cstdint>

#include "core/setup.h"

// A guest has called for service and the service banner is up; main thread only.
extern uint16_t ForService_Flag;
// 1 while the remote's mute is on: the key dispatcher (main thread) writes it, the player and
// the marks read it. Atomic.
extern std::atomic<uint8_t> MuteFlag;
// 1 while a TV menu is on screen (tv_ui/tv_menu.h).
extern std::atomic<uint8_t> MainMenu_Flag;
// Alternative codes of the digits 0 to 9 that some remotes send.
extern const uint8_t pc_key[10];

// Handles at most one key of Box_IR (main loop, main thread).
void vexo_proc_ir(void);

// The hooks of a remote-driven full-screen TV mode. While flag is set the dispatcher calls proc
// once a pass with the newest key or 0, and no other TV handler sees the key; the mode leaves
// through its own esc. The _bk copies are kept for a mode that stacks on another.
typedef struct _TV_IR_UI {
    bool flag;
    void (*init)(int);
    void (*esc)(int);
    int (*proc)(char);
    void (*init_bk)(int);
    void (*esc_bk)(int);
    int (*proc_bk)(char);
} TV_IR_UI;
extern TV_IR_UI tv_ir_ui;  // main thread only
// Keys 76 and 97 open the TV USB browser instead of the TV USB media mode's disk search. Its
// start value is the build setting KVOD_TV_USB_BROWSER; main thread only.
extern bool g_tv_usb_browser_keys;

// A recorded song plays (its record in g_Play_Record instead of the ring's): the recording
// tools write it, the song-start hook on the player thread reads it.
extern uint8_t play_recorded_song;
extern SONGDATA g_Play_Record;
// '0' + i when irkey is pc_key[i], else irkey unchanged.
int vexo_change_to_pc(int irkey);
// Opens the microphone effect page from the song screen.
void Show_MIC_SetupMenu(void);
// Closes the setup-password page: the TV display cleared, the setup state ended (the touch
// screen takes input again), the item paused for the page resumed unless the player is handing
// over to the next, the banners and the marquee back. Main thread.
void proc_ir_leave_password_page(void);
// Cuts a GBK string so that the bytes from start, length long, do not end inside a two-byte
// character: the straddling lead byte becomes a NUL (string ends there) or a space.
void check_string_length(unsigned char* string, unsigned start, unsigned length);

// Longest wait of a key for the player thread (vocal key, setup key); its expiry is logged.
constexpr unsigned PROC_IR_PLAYER_WAIT_MS = 5000;

// Score display time of the player; the setup key clears it. Main thread.
extern uint32_t ShowScoreTime;
// Multi_PublicPlayFlag kept while the setup is open. Main thread.
extern unsigned char tmp_Multi_PublicPlayFlag;
