// The GFX3D drawing path of the 3-D pages: one GFX3D object per tile, picture or icon, animated and
// drawn into the GFX3D frame buffer and blended onto the touch screen; the hit tests of the 3-D
// pages; the hover redraws of the main page (mode 3) and the singer page (mode 2); and the name
// renderer over the bitmap font files. The GFX3D layer is inert here, so the path draws nothing
// from its objects; every blit from a missing image or frame buffer is skipped and a missing
// object is never hit. Main thread only.
#pragma once
#include "gl/lib_3d/gfx3d.h"
#include "platform/display/nexus_surface.h"
#include "vexo_vga/frame/vga_surface.h"

// Main-page icon rectangles {left, top, right, bottom}, bounds included; rows 2k and 2k + 1 are
// the halves of main-page object k.
extern const int main_coordinates[6][4];

// Drift state of the special-page icons and the advertisement (UpdateObject, Render_Adv).
extern float afPositionX[20], afPositionY[20], afPositionZ[20], afVelocityY[20];
extern float fVeloctityZ;
extern int iFadeIndex;

// Restores the animated area from the saved page and (re)makes the objects of render_mode; the
// arguments (caller's file and line) are not used.
void init_Object_x(char* fff, int lll);
// Draws the current mode's objects back to front.
void Draw_3DObject(void);
// Makes the frame buffer outside the animated area transparent.
void CleanScreen_After_Show(void);
// The ordered-songs panel's rectangle while that page is open over a 3-D page; false while it is
// closed. No frame of an effect is drawn over it.
bool effect_panel_rect(Rect* out);

// Main-page icon 0..5 under (x, y), 6 for none.
int Get_MainPage_IconIndex(int x, int y);
// Mode-3 hover redraw; (-1, -1) clears the highlight.
void Update_MainPage_Icon(int mouse_x, int mouse_y);
// Singer 0..7 under (x, y) (picture or name), 8 for none.
int Get_Singer_IconIndex(int x, int y);
// Mode-2 hover redraw; (-1, -1) clears the highlight, two values below -1 force a full redraw
// that also publishes the page number alone.
void Update_SingerPage_NameColor(int mouse_x, int mouse_y);
// Special-page icon 0..19 under (x, y), 20 for none, 21 while the ordered-songs page is open.
int Get_Special_IconIndex(int x, int y);

// Draws up to 10 bytes of GBK or ASCII text with its top-left corner at (x, y) of an ARGB
// target, from the simplified-Chinese bitmap font of font_size 32 or 48; glyphs are clipped to
// the target. A font that cannot be opened is logged and nothing is drawn.
void Show_Str_On_Surface(unsigned short x, unsigned short y, unsigned int word_color, unsigned int edge_color,
                         char* text, char font_size, NEXUS_SurfaceHandle target_surface);

// Nothing calls these in this machine.
GFX3D_Image Create_Singer_Image(char xmode, int index, NEXUS_SurfaceHandle target_surface);
void UpdateObject(void);
void Render_Adv(void);
void Show_3DOnAnotherSurface(NEXUS_SurfaceHandle destination, NEXUS_SurfaceHandle output);
// Writes the screen as "/mnt/nfs/BCM7231/VGA_%02d.pnm", numbered from 0 per call.
void save_VGA_screen(void);
