// Globals of the TV side read by the core.
#include "tv_ui/tv_menu.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd/marquee.h"
#include "tv_ui/vexo_proc_ir.h"

std::atomic<signed char> g_SetupFlag{0};  // main thread writes; player, next-song, marquee read
std::atomic<int> thread_flag{1};
// Main thread writes, the player's song-start display reads.
std::atomic<uint16_t> TVMenu{0};
std::atomic<uint8_t> MainMenu_Flag{0};
int SetupPageFlag;
// Key dispatcher writes, the player and the TV marks read.
std::atomic<uint8_t> MuteFlag{0};
// Main thread only.
uint16_t ForService_Flag;
// TV ordered-songs page: its ring index and row of the selection (-1 none), page and page count.
// The keys (main thread) and the player's song-start refresh write them.
std::atomic<int> InqueryPoint{-1};
std::atomic<int> InqueryPointI{-1};
std::atomic<int> IPage{0};
std::atomic<int> IPages{0};
signed char Insert_Flag;
signed char NLanguage;
uint32_t MyLove_Collect, TVMenu_R_Tmp, TVMenu_Love_Inquery, TVMenu_Love_Del;
int LogOff_Mode;
// The recorded song's record (recording tools write,
// the song-start hook reads).
uint8_t play_recorded_song;
SONGDATA g_Play_Record;
// TV setup text pages: the edit point, the changed mark and the personal message being
// edited. Main thread.
uint16_t TVSetup_NInputPoint;
uint8_t TVSeup_SpareInputChange_Flag;
char Personalized_Msg[5][21];
// The TV text input line (main thread only).
char WInput[21];
int NInput_Point;
char NInput, OrgInput;
uint8_t NStep;
uint8_t WSpare_Mode;
