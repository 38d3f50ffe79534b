// Touch-screen framework and classic skin, as the core calls them.
#pragma once
#include <atomic>

#include "core/setup.h"
#include "platform/display/nexus_display.h"
#include "vexo_vga/frame/vga_coordinate.h"
#include "vexo_vga/frame/vga_font.h"
#include "vexo_vga/frame/vga_frame.h"
#include "vexo_vga/frame/vga_skin.h"
#include "vexo_vga/frame/vga_strip.h"
#include "vexo_vga/frame/vga_surface.h"
#include "vexo_vga/frame/vga_text.h"

extern short VGA_Pip_Position[4][4];  // x, y, w, h of the video window per layout
extern long long g_time_mouse;
// 0 holds the strip: the main thread sets 1 once the first page is up, the 3-D skin clears
// and sets it around a page change; the strip thread reads it.
extern std::atomic<int> g_vga_msg_start_flag;
extern unsigned int g_WaitForTouchScreenData;
// Status icons of the common bar to redraw: raised by the player thread, its keys and the TV key
// dispatcher (atomic or, |=), served and cleared bit by bit by Vexo_ReShow_Vga_Status.
constexpr int VGA_ICON_MUTE = 1, VGA_ICON_CHANNEL = 2, VGA_ICON_PAUSE = 4;
extern std::atomic<int> g_needed_show_flag;
// Layout of the touch screen's video window (2 = full screen) and the one to go back to when
// a mirroring mode ends; written by the key dispatcher and the TV-picture mirror (any thread
// that draws the TV picture), read by the strip thread: atomics.
extern std::atomic<int> g_pip_status;
extern std::atomic<int> g_pip_mode_back;

// State of the current touch-screen song list (main thread): its rows and count, the search
// type, the chart code ('1'..'9' charts, ';' new songs) and the typed letters.
extern SONGDATA* g_SongBuffer;
extern int VGA_SongListCount;
// Rows of the current list: indices into g_SongBuffer, in list order.
extern uint32_t search_song_result[200000];
extern int g_current_search_type;
extern char g_VGA_Current_Top;
extern char g_VGA_Spare_Input[21];

// Page state the skin switch resets so that the next drawing is a first one: the carousel's
// first drawing, the page painter's, the main page's mode (0 carousel, 1 and 2 path modes) and
// the saved area under the page bar (main thread).
extern int g_rotation_main_flag;
extern int g_first_show_vga_flag;
extern int g_First_mode_index;
extern int save_bar_rang_flag;
// Elements of the category pages: their count, and the ten 100x25 tip pictures.
extern int g_Element;
extern NEXUS_SurfaceHandle g_Element_Tip_Surface[10];
extern NEXUS_SurfaceMemory g_Element_Tip_Mem[10];
// Reloads the back-button animation of the category pages (the arguments play no part).
void Vexo_Read_Second1(int element, int element_index);
void Vexo_Create_First(int destroy);
void Vexo_Create_Second(int destroy);
void Vexo_VGA_Init_Main(int mode);
// Builds the current song list for a search type (10: the new songs of the drives).
void VGA_Make_SongList(int searchtype, int words_count);
void Vexo_Set_Pip_Position(int x, int y, int width, int height, int mode);
// Closes window 0 when full screen opened it (pip_open_flag 1); false when it was not open.
bool vga_close_full_screen_window(void);
// A TV mode (setup, USB media, disc) takes the touch screen for the TV's picture or the video
// (main thread): when the pointer dispatcher next runs, the mode has ended and the page comes
// back without a touch.
void vga_screen_lent_to_tv(void);
void Vexo_Read_Touch_Data(void);
int Disp_tv_vga(void);
void vexo_proc_mouse(int mode);
void Vexo_Modifytouchsreen(void);
void Vexo_ReShow_Vga_Status(void);
int cloud_update_program(void);
// Says on the TV, once the main loop runs, that the start's cloud update was not applied whole
// (or was given up after its last try) with its failed lines; nothing when it was. Main thread,
// once the UI's words are loaded (Change_Message).
void cloud_update_notice_post(void);
int unpack_cloud_ad(void);
// The advertisement package's version record "cloud_ad_ver_krpo.txt" in the data directory,
// 20 raw bytes. The read fails (-1) unless one whole record was read; the write syncs.
typedef struct {
    int32_t update_flag;
    uint32_t server_ver;
    uint32_t local_ver;
    uint32_t download_ver;
    uint32_t file_number;
} cloud_ad_ver_stru;
static_assert(sizeof(cloud_ad_ver_stru) == 20);
int read_cloud_ad_ver_file(cloud_ad_ver_stru* data);
// Replaces the record whole: 0, or -1 (the old record stays).
[[nodiscard]] int write_cloud_ad_ver_file(const cloud_ad_ver_stru* data);
// Keeps a drag on the touch-screen queue consistent with a ring change (4: the next-song
// thread took the first waiting entry; 5: an entry went in before the dragged row; 6: the entry
// at queue position index was removed).
void Inquery_Slid(int xmode, int index);
// Called after every change of the play-list ring, outside its lock: flags the queue views.
void Vexo_VGA_Update_Inquery(void);
// Instead of it after a change that public or random play made to a ring that held no guest's
// order before and holds none after (its own song went in or ended): the queue views are
// repainted, and a pop-up the guest opened over the queue page stays open.
void Vexo_VGA_Update_Inquery_Filler(void);
// Plays atmosphere sound n (1 to 4) through the player's effect channel; between two items it
// waits (up to 5 s) for the next song, which atmosphere_sound_check hands it to.
void proc_qifen(int n);
// Called on every pass of the main loop: a waiting atmosphere sound goes to the song that has
// started, or is given up (said in the log) when none started in time.
void atmosphere_sound_check(void);
