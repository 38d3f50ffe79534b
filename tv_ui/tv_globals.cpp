// Globals of the TV side read by the core.
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

std::atomic<char> g_Marquee_Flag{0};
std::atomic<char> g_Marquee_exit{0};
std::atomic<int> g_Marquee_point{1};
void* g_nextsong_addr;
void* g_message_addr;
unsigned short* g_GBKToBIG5Index;
unsigned short* g_BIG5ToGBKIndex;
signed char g_SetupFlag;

// Ring storage and counters: guarded by the ring's mutex.
SONGDATA g_Play_List[PLAY_LIST_ROWS];
uint16_t SONG_LIMIT = 200;
int32_t g_cur_point;
uint8_t MuteFlag;
uint8_t ForService_Flag;
