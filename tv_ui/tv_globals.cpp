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
uint16_t ForService_Flag;
