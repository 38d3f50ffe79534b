// What the banners, the song-start display and the timed jobs share.
#pragma once
#include <cstdint>

constexpr uint32_t BANNER_BLUE = 0xFF0000FFu, BANNER_WHITE = 0xFFFFFFFFu, BANNER_BLACK = 0xFF000000u;

// The Latin-script UI (setup language '3' and above) draws through the Latin renderer.
bool banner_latin_ui(void);
// Public play is on: filler play or the public-play setting.
bool banner_public_play(void);
// Clears the whole OSD to transparent; a playing notice that is up is drawn again over it.
void banner_clear_osd(void);
// Draws the playing notice again after a clear of the whole OSD, while it is up and the TV is
// not another page's (any drawing thread).
void playing_notice_after_clear(void);
// Arms the banner job of the given kind with the banners' 5000 ms.
void banner_arm_job(char kind);
// Closes the TV menus and the number entry and drops the banner job.
void banner_close_menus(void);
// Redraws the status marks after a clear: public play, WeChat and service unless in the USB
// media mode, then pause and mute.
void banner_redraw_marks(bool usb_mode);
