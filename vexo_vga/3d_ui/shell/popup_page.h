// What the sound and scene pop-ups of the 3-D skin share: taking over the page contract from
// the page below and giving it back, and keeping that page's picture while they cover it.
// Main thread only.
#pragma once
#include "vexo_vga/frame/vga_surface.h"

// Saves the three handlers of the page below in their _bak copies and installs the given ones;
// the page's action handler stays.
void popup_hand_over(void (*esc)(int), void (*mouse)(void), void (*init)(int));
// The same for a pop-up, which also takes the common bar's press.
void popup_take_page(void (*esc)(int), void (*mouse)(void), void (*init)(int));
// Puts the three handlers of the page below back.
void popup_give_page_back(void);
// A panel just gave the page back: a touch on that page that begins within POPUP_CLOSED_HOLD_MS
// of it, and the rest of the touch that closed it, is not the page's (the guest aimed it at the
// panel that was there a moment ago). True when this pass's pointer event is held back from the
// page.
bool popup_closed_holds_touch(void);
constexpr unsigned POPUP_CLOSED_HOLD_MS = 500;
// No panel has closed: no touch is held back from the page, as at start.
void popup_closed_forget(void);
// The page under the pop-up into the saved screen (slot 0): the band between the top bar and
// the common bar, with the special page's bubbles drawn in when they are showing.
void popup_keep_page_below(void);
// After the closing animation: the saved screen again fit for the page that comes back (panel
// is the pop-up's rectangle, cleared on the main page).
void popup_restore_page_below(Rect panel);
// The kept band (0, 60, 1280, 580) of the saved screen over the skin's background into the
// back buffer.
void popup_band_over_background(void);
// Scaled blend of a whole picture of w x h into rectangle to of the back buffer.
void popup_blend_scaled(NEXUS_SurfaceHandle* picture, int w, int h, Rect to);
// Plain copy and blend of a w x h part between surfaces (same size).
void popup_blend(NEXUS_SurfaceHandle* from, int fx, int fy, NEXUS_SurfaceHandle* to, int tx, int ty, int w, int h);

// The band of the page the pop-ups save and animate over.
constexpr Rect POPUP_BAND = {0, 60, 1280, 580};
