// What the ring needs of its neighbours, for the ring built alone under ThreadSanitizer.
#include <unistd.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/marquee.h"
#include "vexo_vga/3d_ui/queue/order_page.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"
#include "vexo_vga/vga_pages.h"
#include "playback/effects/sound_effects.h"
#include "playback/next_song.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/remote/key_injection.h"
#include "tv_ui/restart_ahead.h"
#include "tv_ui/song_playable.h"
#include "vexo_vga/classic/queue_pages.h"
#include "vexo_vga/classic/song_list.h"

SONGDATA* g_SongData;
uint32_t g_local_song_cnt;
std::atomic<int> InqueryPoint{-1};
std::atomic<int> InqueryPointI{-1};
std::atomic<int> IPage;
std::atomic<uint16_t> TVMenu;

void dprintf_impl(const char*, size_t, const char*, int, const char*, ...) {}
void plat_sleep_us(uint64_t us) { usleep((useconds_t)us); }
uint64_t plat_clock_ms() { return 0; }  // the rows' settle time is not raced here
void Inquery_Slid(int, int) {}
// The races are between orders taken: no restart refuses them.
bool restart_ahead(void) { return false; }
void restart_ahead_refuse(const char*) {}
// The random-order backup without the badge and the button it redraws.
ORDER_SONG_S order_song;
void VGA_3th_Reset_PlayList_BackupData(void) { play_list_random_end(); }
void VGA_3th_Add_PlayList_BackupData(int index) { play_list_random_record(index); }
void UpdateNextSongContent(void) {}
// Every song of these tests can play: the answer's own tests are in the tv_ui tests.
SongPlay song_playable(const char*, unsigned, SongPlayable*) { return SongPlay::Plays; }
const char* song_play_reason(SongPlay) { return ""; }
void song_missing_notice_post(const SONGDATA&) {}
void TVShow_InqueryList(unsigned char) {}

// What the touch screen's queue editor needs beside the ring: the pages and views it refreshes
// after an edit stay out of this build.
SETUPDATA g_SetupData;
int VGA_Inquery_Current_Page;
char g_VGA_NSinger[11];
std::atomic<uint8_t> MainMenu_Flag;
std::atomic<uint8_t> F8_Flag;
std::atomic<uint8_t> F9_Flag, Show_BBE_SetupMenu_Flag;
std::atomic<uint32_t> MT_Info_Flag;
std::atomic<int> g_needed_reshow_inquery;
std::atomic<bool> g_other_close_request;
void Show_Inquery_SongList(int) {}
void Start_Marquee(void) {}
uint32_t stop_key_item(void) { return 0; }
void SendIR_Stop(uint32_t) {}
void vga_page_tip(const char* const*) {}
void Vexo_VGA_Init_Singer_Song_List(int) {}
void Vexo_Set_Vga_Preview(char*, int, int) {}
