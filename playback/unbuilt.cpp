// Playback services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "playback/sound_pages.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/remote/key_injection.h"

void Read_BBESetting(void) { UNBUILT(); }
void Read_AudioEffect_Setting(void) { UNBUILT(); }
// A key the player does not handle yet is taken without effect, so that its poster returns.
void Proc_PlayerIR(void) {
    UNBUILT();
    g_ir_key_received = 0;
}
void Proc_PlayerPreview(void) { UNBUILT(); }
void CalculateScore(void) { UNBUILT(); }
void Player_Check_AudioCodec(char*) { UNBUILT(); }
void Player_Flush(void) { UNBUILT(); }

// BBE and microphone pages.
uint8_t Show_BBE_SetupMenu_Flag, Show_AudioEffect_SetupMenu_Flag;
int SetupCount;
uint32_t AudioEffect_Timer, AudioEffect_Timer_Flag;
unsigned char BBE_Default_Value = '0', BBE_Switch_Flag = 1, Surround_Sound;
int Bass_Value = -3, Treble_Value = -5;
BBE_Infomation g_BBE_Infomation;
void Send_BBE_Setup(int, int, int, int, int) { UNBUILT(); }
void Save_BBESetting(int) { UNBUILT(); }
void Show_BBE_SetupMenu(void) { UNBUILT(); }
void Proc_BBE_Setup(unsigned char) { UNBUILT(); }
void Show_AudioEffect_SetupMenu(void) { UNBUILT(); }
void Proc_AudioEffect_Setup(unsigned char) { UNBUILT(); }
