// Drawing types of the touch screen, its surface sets and the skin's picture files.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/display/nexus_display.h"

// A rectangle in screen pixels: left, top, width, height.
struct Rect {
    int32_t x, y, w, h;
};

// A surface with its mapped memory, valid from its creation until it is destroyed.
struct Surface {
    NEXUS_SurfaceHandle surface;
    NEXUS_SurfaceMemory mem;
};
struct Singer_Slide {
    NEXUS_SurfaceHandle surface;
    NEXUS_SurfaceMemory mem;
};
struct VGA_Handwrite {
    NEXUS_SurfaceHandle surface;
    NEXUS_SurfaceMemory mem;
};

// Array forms: N handles first, then the N memories in the same order.
template <int N>
struct SurfaceArray {
    NEXUS_SurfaceHandle surface[N];
    NEXUS_SurfaceMemory mem[N];
};
struct Singer_Name : SurfaceArray<1> {};
struct VGA_Rotation : SurfaceArray<2> {};
struct Show_Page : SurfaceArray<2> {};
// Surface 0: the composed page of the classic skin; 2, 3, 4: the backgrounds of picture sets
// 1 to 3; surface 1 is never created and stays null.
struct VGA_Tbuf : SurfaceArray<5> {};
struct Song_List : SurfaceArray<9> {};
struct Show_Strings : SurfaceArray<10> {};

// --- the surface sets (main thread: created at start-up, destroyed at shutdown) ---
extern NEXUS_SurfaceHandle g_mouse_surface, g_mouse_surface1, g_mouse_surface_bak;
extern NEXUS_SurfaceMemory g_mouse_mem, g_mouse_mem1, g_mouse_mem_bak;
extern VGA_Tbuf g_tmp_tbuf;
extern VGA_Rotation g_rotation_tbuf;
extern Song_List g_song_list[4];
extern NEXUS_SurfaceHandle g_surface_select_song;
extern NEXUS_SurfaceMemory g_mem_select_song;
// Four 40x40 slots: the song rows' button icons scaled once for a paint (list_draw::ButtonStage).
extern Surface g_song_list_buttons;
extern Surface g_singer_picture, g_singer_picture_base, g_page_bar, g_page_range;
extern Singer_Slide g_singer_slide_area[4];
extern int g_singer_slide_area_width, g_singer_slide_area_height;
extern Singer_Name g_singer_name;
extern Singer_Slide g_slide_area[3];  // slide pictures of a list page (760x438)
extern VGA_Handwrite g_handwrite_buf, g_handwrite_words_area;
extern Surface g_common_ico[10], g_common_ico_tip[10], g_base[2], g_earth1[2], g_ico1;
extern Surface g_others[3], g_surface_others_ico[6], g_collection[3];
extern Surface g_navagation, g_korea, g_surface_tmp[7], g_surface_song_list_ico[9];
extern Surface g_vga_msg_scoll[3], g_others_nav_light[10];
extern Show_Strings g_show_strings;
extern Show_Page g_show_page;
// Picture buffers in platform memory of the page painter and the pages; freed with the strip set.
extern void* g_malloc_point;
extern void* g_malloc_point1;
extern void* g_malloc_point2;

// --- built-in layout tables that size surfaces ---
extern short g_page_bar_range[4];
extern short VGA_SingerListP[10][4];
extern short VGA_Others_Position[4];
extern short VGA_Other_Icon_Size[6][2];
extern short VGA_Collection_Position[4];
extern short VGA_Collection[13][2];  // the favourites pop-up's keys, top-left (row 12 no key)
extern short VGA_Navigation_Position[2][4];
extern short VGA_Navigation_Icon_Size[5][2];
extern short VGA_Collection_Icon_Size[2][2];
extern short VGA_Song_List_Icon_Size[9][2];
extern short VGA_Navigation_Light[5][4];
extern short VGA_Handwrite_Words[7][4];
extern int g_rotation_range[4];

// Each creator: 1 destroys its set (nothing when it does not exist), any other value creates it.
void Vexo_Create_Mouse_Surface(int create_flag);
void Vexo_Create_Tmp_Vga_Surface(int create_flag);
void Vexo_Create_Vga_Rotation_Surface(int create_flag);
void Vexo_Create_Vga_Common_Ico_Surface(int create_flag);
void Vexo_1st_ui_furface(int create_flag);
void Vexo_Create_Song_List_Surface(int create_flag);
void Vexo_Create_Singer_List_Surface(int create_flag);
void Vexo_Create_Show_Strings_Surface(int create_flag);
void Vexo_Create_Show_Page_Surface(int create_flag);
void Vexo_Create_Vga_Handwrite_Surface(int create_flag);

// --- picture files of the skin ---
// The skin number n of the paths: img<n>.
int vga_skin_number();
// Path rules: S the skin directory; L its language variant ("cht", "english"); B the page
// backgrounds (img4 for simplified Chinese with the 3-D skin). A non-null sub ("data/") goes
// before the name.
void vga_path_s(char* out, size_t size, const char* name);
void vga_path_l(char* out, size_t size, const char* sub, const char* name);
void vga_path_b(char* out, size_t size, const char* name);
// Reads width x height raw pixels into a surface; 1 whole, 0 short (the pixels read stay), -1 no
// file ("%s open" and "%s open error" on standard output).
// A new zero-filled (transparent black) surface of w x h pixels; null when it cannot be made.
NEXUS_SurfaceHandle vexo_surface_create(int w, int h, NEXUS_PixelFormat format = NEXUS_PixelFormat_eA8_R8_G8_B8);
int vga_read_picture(NEXUS_SurfaceHandle surface, const char* path, int width, int height);
// A new buffer of bytes in platform memory with the pictures of a pack file; what the file lacks
// (all of it when missing) stays zero, transparent. Null only when there is no memory.
void* vga_read_picture_buffer(const char* path, size_t bytes);
// Reads a ".dat" pack: count pictures into surfaces[first..]; a missing file leaves them all.
int vga_read_pack(Surface* surfaces, int first, int count, const char* path);
// Reads up to bytes into a surface with the path on standard error first and "[file,line]" and
// the error text when the file is missing (or, with report_short, short): the bytes read or -1.
long vga_read_reported(NEXUS_SurfaceHandle surface, const char* path, size_t bytes, bool report_short);
// A full-screen background into a surface: a short or missing file gives opaque white.
void vga_read_background(NEXUS_SurfaceHandle surface, const char* name);
// A picture of rule S whose short file gives opaque white (singer frame, page bar); a missing
// file leaves the picture when keep_missing, else also gives white.
void vga_read_framed(Surface* s, const char* name, int width, int height, bool keep_missing);
// The two cursor pictures of the skin number into the cursor surfaces, without clearing them;
// at_creation names both files as the first in the messages.
void vga_read_cursors(bool at_creation);
// Fills a surface's memory with one byte value.
void vga_fill_surface(NEXUS_SurfaceHandle surface, int byte);
// Reloads of the pictures with a language variant, each into its existing surfaces: the nine
// row buttons, the favourites panel, the common-bar tips ("tip9.dat", then "tip91.dat" into
// entry 1), the input-method tabs ("nav.dat") and the three page backgrounds.
void vga_read_row_buttons();
void vga_read_collection_panel();
void vga_read_tips();
void vga_read_nav_lights();
void vga_read_backgrounds();
