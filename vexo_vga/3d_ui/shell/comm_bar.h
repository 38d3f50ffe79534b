// The common icon bar of the 3-D skin: its buttons' drawing and commands, and the volume bar
// with its tap-to-set slider. Main thread only.
#pragma once

// Paints the bar the way every page that shows it does, once the page's own pictures are in
// the back buffer and the saved screen: every button, the volume bar, then the digital volume.
void vga_3th_paint_comm_bar(void);
// Runs bar command index (0..14); other values run only the steps before every command.
void vga_3th_comm_cmd(int index);
// Button 7's picture with the left vol per cent of its highlight over it.
void Show_VGA_Vol_Bar(int vol);
// The slider: the volume from a release at pointer x on the volume bar (5 % steps, each step
// sent to the front panel). A bar not wider than 24 pixels sets nothing.
void vga_3th_slider_release(int x);
// The pop-up volume display (only with comm.vol_icon_flag set): shown level v by the display
// step (0 rolls it up, 1 redraws it, 2 rolls it down); then pending touch input is dropped.
void vga_3th_vol_popup(int v);
// Per frame while it shows: it rolls down after 250 frames or when the pointer leaves the
// volume buttons.
void vga_3th_vol_popup_frame(void);
// The bar needs no pass before its next look at the player: no tap waits for a transition and
// no pop-up rolls (its frames are counted in looks).
bool vga_3th_common_at_rest(void);
