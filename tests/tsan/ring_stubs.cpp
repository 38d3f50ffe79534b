// What the ring needs of its neighbours, for the ring built alone under ThreadSanitizer.
#include <unistd.h>

#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "platform/host/plat_clock.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/marquee.h"
#include "vexo_vga/3d_ui/vga_3th.h"
#include "vexo_vga/vexo_vga.h"

SONGDATA* g_SongData;
uint32_t g_local_song_cnt;
int InqueryPoint = -1;
int InqueryPointI = -1;
int IPage;
uint16_t TVMenu;

void dprintf_impl(const char*, size_t, const char*, int, const char*, ...) {}
void plat_sleep_us(uint64_t us) { usleep((useconds_t)us); }
void Inquery_Slid(int, int) {}
void Vexo_VGA_Update_Inquery(void) {}
void VGA_3th_Reset_PlayList_BackupData(void) {}
void VGA_3th_Add_PlayList_BackupData(int) {}
void UpdateNextSongContent(void) {}
void TVShow_InqueryList(unsigned char) {}
