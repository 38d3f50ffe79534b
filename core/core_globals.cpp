// Globals of the system core whose services are defined in several files of this folder.
#include "core/boot/platform_init.h"
#include "core/catalogue/catalogue_lock.h"
#include "core/setup.h"

// Settings and catalogue: written at start-up and by the setup pages (main thread).
// Main thread; VGA_BG, VGA_ShowMsg and VGA_BG_Video_flag also the strip thread, and wechat,
// MessageOnTV and VGA_ShowMsg the WeChat client and marquee threads, through setting_load and
// setting_store (a whole record through setting_replace, core/settings/setting_replace.h).
SYSTME_BASICSETTING g_basic_setting;
SETUPDATA g_SetupData;
char SN[10];
// The machine's own address as dotted text (IP set-up and address jobs, main thread).
char host_ip[16] = "192.168.1.99";
// The catalogue: changed on the main thread under g_catalogue_lock (exclusive); other threads
// read under it shared (core/catalogue/catalogue_lock.h).
SONGDATA* g_SongData;
SONGDATA* g_SongData_For_Top_Or_Other;
SINGERDATA* g_SingerData;
uint32_t g_local_song_cnt;
uint32_t g_CloudCount;
std::shared_mutex g_catalogue_lock;

namespace {
thread_local int t_catalogue_edits = 0;  // CatalogueEdit scopes this thread is inside
}  // namespace

CatalogueEdit::CatalogueEdit(std::shared_mutex& lock) : lock_(lock) { t_catalogue_edits++; }
CatalogueEdit::~CatalogueEdit() { t_catalogue_edits--; }
bool catalogue_edit_held(void) { return t_catalogue_edits > 0; }
// One list deletion at a time, any thread (core/catalogue/catalogue_lock.h).
std::mutex g_deletion_lock;
std::atomic<char> g_MountCount{0};
int g_SystemVolume = 100;
std::atomic<uint32_t> g_org_volume{0};  // main thread writes, the player reads
// The settings (main thread) and the next-song thread write it (it switches public play off
// when nothing can be played): an atomic.
std::atomic<unsigned char> Multi_PublicPlayFlag{0};
int Multi_PublicPlayVolume;
signed char Message_Flag;
// Written by the next-song thread at every item and by the TV's song start and jobs.
std::atomic<unsigned char> Show_Message{0};
char* g_StrokeSong;
char* g_StrokeSinger;
FILE* g_ROMAN_FILE;
int g_Language_Index;

// Platform handles: made by the bring-up on the main thread, released by Cleanup.
NEXUS_PlatformConfiguration platformConfig;
NEXUS_DisplayHandle g_display_TV, g_display_VGA;
NEXUS_VideoWindowHandle g_window_TV, g_window_VGA;
NEXUS_Graphics2DHandle g_graphics2d;
BKNI_MutexHandle g_graphics2d_mutex;
NEXUS_SurfaceHandle g_surface_VGA, g_surface_tbuf, g_surface_TV;
void* g_VGA_surface_addr;
void* g_tbuf;
void* g_TV_surface_addr;
