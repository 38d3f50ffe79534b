// The scrolling now-playing strip of the touch screen: its thread, areas, hand-over with the
// pages that repaint the screen, and the Wi-Fi link watch that runs on the same thread.
#pragma once
#include <atomic>

// Areas of the strip: x of the left edge, y of the top, width. Area 2 (the 3-D skin) has its
// width recomputed by the strip thread; the others are constant.
extern short VGA_Msg_Area[3][3];

// Geometry of the running strip, written by the strip thread (read by the 3-D renderer): left
// edge (the text leaves there), top, width, right edge (it enters there) and the text's x.
extern std::atomic<int> g_vga_scoll_x_end, g_vga_scoll_y, g_vga_scoll_width, g_vga_scoll_x_start, g_vga_scoll_x;

// Control, written by the pages (main thread) and polled by the strip thread:
// 1 takes area g_chang_msg_index and its background from saved screen g_msg_back_index + 1.
extern std::atomic<int> g_need_chang_msg, g_chang_msg_index, g_msg_back_index;
// The pause hand-over: a page sets 1, the strip answers 3 and waits, the page sets 2 after
// drawing, the strip answers 0.
extern std::atomic<int> g_control_msg;
// Which picture set the classic page painter drew last (3: the third, whose background the
// strip saves from its own screen even with the background video on). Main thread writes.
extern int g_vga_picture_index;

// Thread body (started by vexo_create_thread_vga_msg); runs until vga_strip_stop.
void* vexo_vga_scolling(void* arg);
// Asks the strip thread to stop and joins it, waiting at most timeout_ms; false (logged) when it
// did not end in time. Cleanup calls it before the strip's surfaces are destroyed.
bool vga_strip_stop(unsigned timeout_ms);

// The hand-over for a page (main thread): pause sets 1 and waits until the strip has answered,
// at most a second (the expiry is logged and the page draws anyway); resume sets 2.
void vga_strip_pause(void);
void vga_strip_resume(void);
// Any thread: a request for the strip (the pause, the stop) ends its hold's wait at once.
void vga_strip_wake(void);
// How many times the last handwritten message has gone through the strip (counted from when the
// strip built it; any thread reads).
int vga_strip_message_passes(void);

// Starts Check_Link_Status on a thread of its own that ends itself when its job is done (no
// one joins it). 0, or -1 after "Can't create thread".
int vexo_create_thread_check_link_status(void);

// --- parts of one pass, for the thread and its tests ---
// The 3-D strip width for icon 12 at icon_x: up to 10 pixels before it, kept within 0..468
// (the width of the saved background).
int vga_strip_3d_width(int icon_x);
// The Wi-Fi watch at now_ms (ms since the thread's start): every 10 s, with the dongle present,
// the access point off, the setup menu not listing networks and the link up, a link state
// other than "up" starts one link job.
void vga_strip_link_watch(unsigned now_ms);
// Starts the count: the first check comes 10 s after now_ms.
void vga_strip_link_watch_start(unsigned now_ms);
