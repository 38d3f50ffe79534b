// The BBE sound enhancer and the microphone effects of the sound processor: their settings,
// the file "/mnt/vod_tolm/BBE.dat", the TV's BBE page and microphone banner, and the command
// tables. Main thread (start-up, the remote keys, the setup menus) unless said otherwise.
#pragma once
#include <atomic>
#include <cstdint>

// The BBE record as "BBE.dat" holds it (12 bytes, little-endian).
struct BBE_Infomation {
    uint8_t bbe_flag;        // BBE on when saved; not read back
    uint8_t default_value;   // '0' factory values, '1' the operator's
    uint8_t surroud_effect;  // surround of the operator's values
    uint8_t reserved;        // alignment, 0
    int32_t bass_value;      // -7..7
    int32_t treble_value;    // -7..7
};
static_assert(sizeof(BBE_Infomation) == 12);
extern BBE_Infomation g_BBE_Infomation;

// BBE settings (main thread).
extern uint8_t BBE_Switch_Flag;    // 1 on, 0 off
extern uint8_t BBE_Default_Value;  // '0' factory, '1' customer values
extern uint8_t Surround_Sound;     // 0 off, 1 effect one
extern int Bass_Value, Treble_Value;  // -7..7; also the sound panel's music bass and treble
// Pages shown (main thread writes; the TV banners and the timers read).
extern std::atomic<uint8_t> Show_BBE_SetupMenu_Flag, Show_AudioEffect_SetupMenu_Flag;
// Selected row of whichever page is open (1..5 BBE, 1..6 microphone).
extern int SetupCount;
// The microphone banner's auto-close timer: flag 1 armed, 2 running (keys arm, timers run).
extern uint32_t AudioEffect_Timer, AudioEffect_Timer_Flag;
// Microphone levels 0..8 (the sound panel, the audio file and the tablet service write them).
extern int Mic1_Value, Mic2_Value, Treble_Effect_Value, Bass_Effect_Value, Surroud_Effect_Value,
    Delay_Effect_Value, MIC_REPEAT_value;
// A microphone change on the 3-D panel also refreshes the TV banner.
extern bool MIC_SETTING_TV_SHOW_FLAG;

// Value bytes of the microphone commands for levels 0..8, and the delay shown in ms.
extern const uint8_t mic_vol_table[9], mic_TREBLE_table[9], mic_BASS_table[9], mic_ECHO_table[9],
    mic_DELAY_table[9], mic_REPEAT_table[9];
extern const uint16_t Mic_Delay_Text[9];

// The byte sent after 0x82 (bass) or 0x83 (treble) for a level -7..7.
uint8_t bbe_level_code(int level);

void Read_BBESetting(void);
// mode 1 stores every value, 0 only the on/off flag; nothing while factory values are chosen.
// With the sound values (Save_KARAOKE_Audio_Value): false when a file could not be replaced (the
// writer logged why; the values are in use until the restart).
[[nodiscard]] bool Save_BBESetting(int mode);
void Send_BBE_Setup(int surr, int bass, int treble, int lo_contour, int process);
// Sends the current values when BBE is on, the neutral setting when it is off.
void bbe_send_current(void);
// The BBE page and its keys.
void Show_BBE_SetupMenu(void);
void Proc_BBE_Setup(unsigned char IR_KEY);
// The BBE page closes: every value when the effects are on, else the switch; settings not
// written are noted (sound_settings_unsaved_note).
void bbe_page_save(void);
void TVShow_BBE_ON_OFF(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_Surround(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_Low(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_High(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_Default(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_ON(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_SoundEffect(uint32_t word_color, uint32_t edge_color);
void TVShow_BBE_DefaultMsg(uint32_t word_color, uint32_t edge_color);
// The microphone banner, its keys, its save and the start-up commands.
void Show_AudioEffect_SetupMenu(void);
void Proc_AudioEffect_Setup(unsigned char IR_KEY);
// The sound values (Save_KARAOKE_Audio_Value): false when they could not be written.
[[nodiscard]] bool Save_AudioEffect_Setting(int mode);
// What a sound page that closes says of settings not written: a note in the log that they are in
// use until the restart (the writer logged the failure).
void sound_settings_unsaved_note(void);
void Read_AudioEffect_Setting(void);
// Single-value microphone senders; nothing calls them.
void Send_MIC_Volume(int vol);
void Send_MIC_Treble(int pos);
void Send_MIC_Bass(int pos);
void Send_MIC_Echo(int pos);
void Send_MIC_Delay(int pos);

// Closing steps the two pages share: clear the TV, close menus, restart the marquee and
// redraw the status marks (service banner included).
void sound_effects_close_page(void);
