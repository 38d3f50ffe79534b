// The touch screen's surface sets: created once (start-up, or a change to the classic skin),
// reloaded in place by the skin switch, destroyed at shutdown. Main thread only.
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "vexo_vga/frame/vga_surface.h"

// Owns the NEXUS surfaces of the touch screen, each paired with a record of its mapped pixel
// memory, and makes or destroys them set by set. Every set function takes one flag: 1 destroys the
// set, any other value creates it through make, which first drops what the slot held. Creation
// then loads the pictures with readers that the skin switch calls again on the same surfaces. A
// reader therefore needs its set to exist, and a picture's size must agree between creation and
// reload.
NEXUS_SurfaceHandle g_mouse_surface, g_mouse_surface1, g_mouse_surface_bak;
NEXUS_SurfaceMemory g_mouse_mem, g_mouse_mem1, g_mouse_mem_bak;
VGA_Tbuf g_tmp_tbuf;
VGA_Rotation g_rotation_tbuf;
Song_List g_song_list[4];
NEXUS_SurfaceHandle g_surface_select_song;
Surface g_song_list_buttons;
NEXUS_SurfaceMemory g_mem_select_song;
Surface g_singer_picture, g_singer_picture_base, g_page_bar, g_page_range;
Singer_Slide g_singer_slide_area[4];
int g_singer_slide_area_width, g_singer_slide_area_height;
Singer_Name g_singer_name;
Singer_Slide g_slide_area[3];
VGA_Handwrite g_handwrite_buf, g_handwrite_words_area;
Surface g_common_ico[10], g_common_ico_tip[10], g_base[2], g_earth1[2], g_ico1;
Surface g_others[3], g_surface_others_ico[6], g_collection[3];
Surface g_navagation, g_korea, g_surface_tmp[7], g_surface_song_list_ico[9];
Surface g_vga_msg_scoll[3], g_others_nav_light[10];
Show_Strings g_show_strings;
Show_Page g_show_page;
void* g_malloc_point;
void* g_malloc_point1;
void* g_malloc_point2;

namespace {
// Lies outside the byte range, so it cannot be mistaken for 0xFF. In make it has the same effect
// as 0: the new surface keeps its zero pixels.
constexpr int kNoFill = -1;
// The order is tied to the rows of VGA_Song_List_Icon_Size and to the slots of
// g_surface_song_list_ico: one index picks file, size and surface.
const char* const kRowButtons[9] = {"insert.pcx", "shoucang.pcx", "geci.pcx",    "yulan.pcx",  "chongfu.pcx",
                                    "shanchu.pcx", "yibo.pcx",    "fancha.pcx", "zhuxiao.pcx"};

// Clearing both halves lets a second drop skip the destroy, and code that tests mem.buffer, as
// reset_base_alpha does, finds null instead of a pointer into a destroyed surface.
void drop(NEXUS_SurfaceHandle* handle, NEXUS_SurfaceMemory* mem) {
    if (*handle != nullptr) NEXUS_Surface_Destroy(*handle);
    *handle = nullptr;
    *mem = NEXUS_SurfaceMemory{};
}
// A set made again (a second change to the classic skin) replaces its surfaces: the old ones go.
void make(NEXUS_SurfaceHandle* handle, NEXUS_SurfaceMemory* mem, int width, int height, int fill) {
    drop(handle, mem);
    *handle = vexo_surface_create(width, height);
    *mem = NEXUS_SurfaceMemory{};
    // Other code draws straight through the recorded buffer, as the strip text does with
    // g_vga_msg_scoll[1], so the record has to be taken anew for each new surface.
    NEXUS_Surface_GetMemory(*handle, mem);
    // A new surface is already zero (transparent black): only other bytes are written.
    if (fill != kNoFill && fill != 0) vga_fill_surface(*handle, fill);
}
template <class S>
void make(S* s, int width, int height, int fill) {
    make(&s->surface, &s->mem, width, height, fill);
}
// N is deduced from the array's type but i is not checked against it: the caller keeps i within
// 0..N-1.
template <int N>
void make(SurfaceArray<N>* s, int i, int width, int height, int fill) {
    make(&s->surface[i], &s->mem[i], width, height, fill);
}

// The count is the caller's word, since an array passed here has become a pointer; it must match
// the declared length.
template <class S>
void drop(S* s, int count = 1) {
    for (int i = 0; i < count; i++) drop(&s[i].surface, &s[i].mem);
}
// Walks all N slots, including those never made: Vexo_Create_Tmp_Vga_Surface leaves slot 1 null,
// and drop passes over it.
template <int N>
void drop_all(SurfaceArray<N>* s) {
    for (int i = 0; i < N; i++) drop(&s->surface[i], &s->mem[i]);
}

// The buffer goes back to the NEXUS heap, so it must have come from there. Nulling the pointer
// keeps a repeated destroy from freeing it twice.
void free_picture_buffer(void** buffer) {
    if (*buffer != nullptr) NEXUS_Memory_Free(*buffer);
    *buffer = nullptr;
}

// The line comes from the caller because __LINE__ written here would give this function's own
// line.
void announce(const char* name, int line) { DPRINTF(3, "[%s] __FILE__=%s,__LINE__=%d", name, __FILE_NAME__, line); }
}  // namespace

void vga_read_row_buttons() {
    char path[256];
    for (int i = 0; i < 9; i++) {
        vga_path_l(path, sizeof path, nullptr, kRowButtons[i]);
        vga_read_picture(g_surface_song_list_ico[i].surface, path, VGA_Song_List_Icon_Size[i][0],
                         VGA_Song_List_Icon_Size[i][1]);
    }
}

void vga_read_collection_panel() {
    char path[256];
    vga_path_l(path, sizeof path, nullptr, "collection.pcx");
    vga_read_picture(g_collection[0].surface, path, VGA_Collection_Position[2], VGA_Collection_Position[3]);
}

void vga_read_tips() {
    char path[256];
    vga_path_l(path, sizeof path, "data/", "tip9.dat");
    vga_read_pack(g_common_ico_tip, 0, 10, path);
    // Has to follow the first pack, as it overwrites label 1. This is the label serve_pause shows
    // while not paused; the one from tip9.dat stands for the paused state.
    vga_path_l(path, sizeof path, "data/", "tip91.dat");
    vga_read_pack(g_common_ico_tip, 1, 1, path);
}

void vga_read_nav_lights() {
    char path[256];
    vga_path_l(path, sizeof path, "data/", "nav.dat");
    vga_read_pack(g_others_nav_light, 0, 10, path);
}

// Slots 2 to 4 are what compose in status_icons.cpp blends over: g_vga_picture_index 1 to 3
// selects slot index + 1, so index 1 uses "one.pcx".
void vga_read_backgrounds() {
    vga_read_background(g_tmp_tbuf.surface[2], "one.pcx");
    vga_read_background(g_tmp_tbuf.surface[3], "two.pcx");
    vga_read_background(g_tmp_tbuf.surface[4], "three.pcx");
}

void Vexo_Create_Mouse_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop(&g_mouse_surface, &g_mouse_mem);
        drop(&g_mouse_surface_bak, &g_mouse_mem_bak);
        drop(&g_mouse_surface1, &g_mouse_mem1);
        return;
    }
    // 32 is the cursor size used by the blits in screen_update.cpp; the backup surface holds the
    // block of that size saved from under the pointer.
    make(&g_mouse_surface, &g_mouse_mem, 32, 32, 0xFF);
    make(&g_mouse_surface_bak, &g_mouse_mem_bak, 32, 32, 0xFF);
    make(&g_mouse_surface1, &g_mouse_mem1, 32, 32, 0xFF);
    vga_read_cursors(true);
}

void Vexo_Create_Tmp_Vga_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop_all(&g_tmp_tbuf);
        return;
    }
    for (int i : {0, 2, 3, 4}) make(&g_tmp_tbuf, i, 1280, 720, 0);
    vga_read_backgrounds();
}

void Vexo_Create_Vga_Rotation_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop_all(&g_rotation_tbuf);
        return;
    }
    // The size is read from g_rotation_range at this moment, so the range must be set before the
    // call.
    for (int i = 0; i < 2; i++) make(&g_rotation_tbuf, i, g_rotation_range[2], g_rotation_range[3], 0xFF);
}

void Vexo_Create_Vga_Handwrite_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop(&g_handwrite_buf);
        drop(&g_handwrite_words_area);
        return;
    }
    make(&g_handwrite_buf, 668, 541, 0xFF);
    // One surface spans the word boxes 0 to 4: from column 0 of the first to column 2 of the last,
    // with the height of the first.
    make(&g_handwrite_words_area, VGA_Handwrite_Words[4][2] - VGA_Handwrite_Words[0][0],
         VGA_Handwrite_Words[0][3] - VGA_Handwrite_Words[0][1], 0xFF);
}

void Vexo_Create_Vga_Common_Ico_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop(g_vga_msg_scoll, 3);
        drop(g_others_nav_light, 10);
        free_picture_buffer(&g_malloc_point);
        free_picture_buffer(&g_malloc_point1);
        free_picture_buffer(&g_malloc_point2);
        return;
    }
    // Strip surface 1 takes the whole text line: at 16 pixels a byte, 1500 pixels hold 93 bytes,
    // the limit strip_text.cpp cuts to.
    const int strip[3][2] = {{468, 32}, {1500, 32}, {532, 96}};
    for (int i = 0; i < 3; i++) make(&g_vga_msg_scoll[i], strip[i][0], strip[i][1], 0xFF);
    // Ten lights share five sizes, so light 7 takes row 2, the same as light 2.
    for (int i = 0; i < 10; i++)
        make(&g_others_nav_light[i], VGA_Navigation_Light[i % 5][2], VGA_Navigation_Light[i % 5][3], 0xFF);
    vga_read_nav_lights();
}

void Vexo_1st_ui_furface(int create_flag) {
    if (create_flag == 1) {
        drop(g_common_ico, 10);
        drop(g_common_ico_tip, 10);
        drop(g_base, 2);
        drop(g_earth1, 2);
        drop(&g_ico1);
        drop(g_others, 3);
        drop(g_surface_others_ico, 6);
        drop(g_collection, 3);
        drop(&g_navagation);
        drop(&g_korea);
        drop(g_surface_tmp, 7);
        drop(g_surface_song_list_ico, 9);
        return;
    }
    for (Surface& s : g_common_ico) make(&s, 80, 80, 0xFF);
    for (Surface& s : g_common_ico_tip) make(&s, 53, 32, 0xFF);
    vga_read_tips();
    // 606 x 225 at 4 bytes a pixel is the byte count read_base_picture asks for, so the two must
    // change together.
    for (Surface& s : g_base) make(&s, 606, 225, 0xFF);
    for (Surface& s : g_earth1) make(&s, 107, 111, 0xFF);
    make(&g_ico1, 80, 80, 0xFF);
    for (Surface& s : g_others) make(&s, VGA_Others_Position[2], VGA_Others_Position[3], kNoFill);
    char path[256];
    vga_path_s(path, sizeof path, "others.pcx");
    vga_read_picture(g_others[2].surface, path, VGA_Others_Position[2], VGA_Others_Position[3]);
    for (int i = 0; i < 6; i++)
        make(&g_surface_others_ico[i], VGA_Other_Icon_Size[i][0], VGA_Other_Icon_Size[i][1], 0xFF);
    for (Surface& s : g_collection) make(&s, VGA_Collection_Position[2], VGA_Collection_Position[3], kNoFill);
    vga_read_collection_panel();
    make(&g_navagation, VGA_Navigation_Position[0][2], VGA_Navigation_Position[0][3], 0xFF);
    make(&g_korea, VGA_Navigation_Position[1][2], VGA_Navigation_Position[1][3], 0xFF);
    for (int i = 0; i < 5; i++)
        make(&g_surface_tmp[i], VGA_Navigation_Icon_Size[i][0], VGA_Navigation_Icon_Size[i][1], 0xFF);
    // Slots 5 and 6 follow the five navigation icons and take the collection icon sizes, which
    // fills all seven.
    for (int i = 0; i < 2; i++)
        make(&g_surface_tmp[5 + i], VGA_Collection_Icon_Size[i][0], VGA_Collection_Icon_Size[i][1], 0xFF);
    for (int i = 0; i < 9; i++)
        make(&g_surface_song_list_ico[i], VGA_Song_List_Icon_Size[i][0], VGA_Song_List_Icon_Size[i][1], 0xFF);
    vga_read_row_buttons();
}

void Vexo_Create_Song_List_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        for (Song_List& set : g_song_list) drop_all(&set);
        drop(&g_surface_select_song, &g_mem_select_song);
        drop(&g_song_list_buttons);
        return;
    }
    // Four sets of nine rows make 36 surfaces; nine is also the number of list rows in
    // VGA_SongListP.
    for (Song_List& set : g_song_list)
        for (int i = 0; i < 9; i++) make(&set, i, 512, 32, 0xFF);
    make(&g_surface_select_song, &g_mem_select_song, 512, 32, 0xFF);
    make(&g_song_list_buttons, 4 * 40, 40, 0xFF);
}

void Vexo_Create_Singer_List_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        // The saved area under the page bar is kept.
        drop(&g_singer_picture);
        drop(&g_singer_picture_base);
        drop(&g_page_bar);
        drop(g_singer_slide_area, 4);
        drop_all(&g_singer_name);
        drop(g_slide_area, 3);
        return;
    }
    make(&g_singer_picture, 132, 160, 0xFF);
    make(&g_singer_picture_base, 132, 178, kNoFill);
    vga_read_framed(&g_singer_picture_base, "singerbase.pcx", 132, 178, false);
    make(&g_page_bar, 30, 70, 0xFF);
    vga_read_framed(&g_page_bar, "bar.pcx", 30, 70, false);
    drop(&g_page_range);  // kept by a destroy; a second creation replaces it
    make(&g_page_range, g_page_bar_range[2] - g_page_bar_range[0], g_page_bar_range[3] - g_page_bar_range[1], 0xFF);
    // Entries 0 and 3 give the horizontal span and entries 0 and 4 the vertical one; 180 and 178
    // add the extent of the last entry. Both values must be set before the slide areas are made
    // from them.
    g_singer_slide_area_width = VGA_SingerListP[3][0] - VGA_SingerListP[0][0] + 180;
    g_singer_slide_area_height = VGA_SingerListP[4][1] - VGA_SingerListP[0][1] + 178;
    for (Singer_Slide& s : g_singer_slide_area) make(&s, g_singer_slide_area_width, g_singer_slide_area_height, 0);
    make(&g_singer_name, 0, 132, 24, 0);
    for (Singer_Slide& s : g_slide_area) make(&s, 760, 438, kNoFill);
}

void Vexo_Create_Show_Strings_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop_all(&g_show_strings);
        return;
    }
    const int size[10][2] = {{324, 32}, {324, 32}, {324, 32}, {324, 32}, {324, 32},
                             {32, 32},  {32, 32},  {32, 8},   {128, 32}, {128, 32}};
    // The slot number fixes the size: 0 to 4 are 324 wide, 7 is only 8 high, and 8 and 9 are 128
    // wide.
    for (int i = 0; i < 10; i++) make(&g_show_strings, i, size[i][0], size[i][1], 0xFF);
}

void Vexo_Create_Show_Page_Surface(int create_flag) {
    announce(__func__, __LINE__);
    if (create_flag == 1) {
        drop_all(&g_show_page);
        return;
    }
    for (int i = 0; i < 2; i++) make(&g_show_page, i, 132, 24, 0xFF);
}

// The caller owns the result and must destroy it; null means the creation failed. Sizes are
// narrowed to 16 bits, so a width of 65536 would become 0.
NEXUS_SurfaceHandle vexo_surface_create(int w, int h, NEXUS_PixelFormat format) {
    NEXUS_SurfaceCreateSettings cs;
    // Fills in the settings not named below; it must come first, or it would overwrite the format
    // and size.
    NEXUS_Surface_GetDefaultCreateSettings(&cs);
    cs.pixelFormat = format;
    cs.width = (uint16_t)w;
    cs.height = (uint16_t)h;
    return NEXUS_Surface_Create(&cs);
}
