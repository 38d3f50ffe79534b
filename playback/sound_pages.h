// BBE and microphone effect settings: the state the remote keys read and the TV pages.
#pragma once
#include <cstdint>

// 1 while the BBE sound page / the microphone effect page is on the TV (main thread).
extern uint8_t Show_BBE_SetupMenu_Flag, Show_AudioEffect_SetupMenu_Flag;
// Item of the microphone effect page and its auto-close timer (main thread).
extern int SetupCount;
extern uint32_t AudioEffect_Timer, AudioEffect_Timer_Flag;
// BBE state: '0' factory or '1' customer values, on (1) or off (0), surround, bass, treble.
extern unsigned char BBE_Default_Value, BBE_Switch_Flag, Surround_Sound;
extern int Bass_Value, Treble_Value;

// Image of "/mnt/vod_tolm/BBE.dat" (12 bytes, little-endian).
struct BBE_Infomation {
    unsigned char bbe_flag;
    char default_value;
    unsigned char surroud_effect;
    unsigned char pad;
    int32_t bass_value;
    int32_t treble_value;
};
static_assert(sizeof(BBE_Infomation) == 12);
extern BBE_Infomation g_BBE_Infomation;

// Sends the BBE setting to the front panel (on: surround, bass, treble, 7, 9; off: zeros).
void Send_BBE_Setup(int surr, int bass, int treble, int lo_contour, int process);
// Writes "BBE.dat": mode 1 all values, 0 only the on/off flag.
void Save_BBESetting(int mode);
void Show_BBE_SetupMenu(void);
void Proc_BBE_Setup(unsigned char IR_KEY);
void Show_AudioEffect_SetupMenu(void);
void Proc_AudioEffect_Setup(unsigned char IR_KEY);
