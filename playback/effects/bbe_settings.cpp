// BBE and microphone settings: the globals, the tables, "BBE.dat" and the commands that carry
// them to the sound processor.
#include <cstdio>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"

// Main thread only.
BBE_Infomation g_BBE_Infomation;
uint8_t BBE_Switch_Flag = 1;
uint8_t BBE_Default_Value = '0';
uint8_t Surround_Sound = 0;
int Bass_Value = 5, Treble_Value = -5;
int SetupCount;
uint32_t AudioEffect_Timer, AudioEffect_Timer_Flag;
// Main thread (the panel, the file, the TV keys); the tablet service's writes are single ints.
int Mic1_Value = 1, Mic2_Value = 1, Treble_Effect_Value = 1, Bass_Effect_Value = 1, Surroud_Effect_Value = 1,
    Delay_Effect_Value = 1, MIC_REPEAT_value = 0;
bool MIC_SETTING_TV_SHOW_FLAG = true;

const uint8_t mic_vol_table[9] = {0x3F, 0x10, 0x08, 0x06, 0x04, 0x03, 0x02, 0x01, 0x00};
const uint8_t mic_TREBLE_table[9] = {0x76, 0x77, 0x7E, 0x7D, 0x7C, 0x7B, 0x7A, 0x79, 0x78};
const uint8_t mic_BASS_table[9] = {0x66, 0x67, 0x6E, 0x6D, 0x6C, 0x6B, 0x6A, 0x69, 0x68};
const uint8_t mic_ECHO_table[9] = {0xDF, 0xD0, 0xC8, 0xC6, 0xC4, 0xC3, 0xC2, 0xC1, 0xC0};
const uint8_t mic_DELAY_table[9] = {0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
const uint8_t mic_REPEAT_table[9] = {0x79, 0x10, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02};
const uint16_t Mic_Delay_Text[9] = {110, 122, 135, 147, 159, 172, 184, 196, 208};

namespace {
constexpr const char* BBE_FILE = "/mnt/vod_tolm/BBE.dat";
constexpr int FACTORY_BASS = -3, FACTORY_TREBLE = -5;
constexpr unsigned char CMD_BASS = 0x82, CMD_TREBLE = 0x83, CMD_CONTOUR = 0x84, CMD_PROCESS = 0x85,
                        CMD_SURROUND_OFF = 0x86, CMD_SURROUND_ON = 0x89;

bool level_ok(int v) { return v >= -7 && v <= 7; }

void factory_values(void) {
    BBE_Switch_Flag = 1;
    BBE_Default_Value = '0';
    Surround_Sound = 0;
    Bass_Value = FACTORY_BASS;
    Treble_Value = FACTORY_TREBLE;
}

void customer_values(void) {
    BBE_Default_Value = '1';
    Surround_Sound = g_BBE_Infomation.surroud_effect;
    Bass_Value = g_BBE_Infomation.bass_value;
    Treble_Value = g_BBE_Infomation.treble_value;
}

void repair_levels(void) {
    if (!level_ok(Bass_Value)) {
        DPRINTF(2, "(%s %d)invalid bass_value %d, set to default value\n", __FILE_NAME__, __LINE__, Bass_Value);
        Bass_Value = g_BBE_Infomation.bass_value = FACTORY_BASS;
    }
    if (!level_ok(Treble_Value)) {
        DPRINTF(2, "(%s %d)invalid treble_value %d, set to default value\n", __FILE_NAME__, __LINE__, Treble_Value);
        Treble_Value = g_BBE_Infomation.treble_value = FACTORY_TREBLE;
    }
}

// Settings from a whole record, chosen by the basic setting's effect record flag.
void apply_record(void) {
    switch (g_basic_setting.Audio_EffectRecordFlag) {
    case '1':
        customer_values();
        BBE_Switch_Flag = 1;
        break;
    case '2':
        customer_values();
        g_BBE_Infomation.default_value = '1';
        BBE_Switch_Flag = 0;
        break;
    case '0': factory_values(); break;
    default: break;
    }
    repair_levels();
    if (g_BBE_Infomation.default_value != '0' && g_BBE_Infomation.default_value != '1') {
        DPRINTF(2, "(%s %d)invalid bbe default_value %d, set to default value\n", __FILE_NAME__, __LINE__,
                (int)g_BBE_Infomation.default_value);
        BBE_Default_Value = '0';
    }
}

// A missing or short file is made anew with the factory values; false when it cannot be.
bool create_factory_file(void) {
    factory_values();
    g_BBE_Infomation = BBE_Infomation{1, '0', 0, 0, FACTORY_BASS, FACTORY_TREBLE};
    if (safe_replace_file(BBE_FILE, &g_BBE_Infomation, sizeof g_BBE_Infomation) != SAFE_FILE_OK) return false;  // logged
    return true;
}

// One microphone pair: command, 10 ms, value, then 100 ms, held whole on the port.
void send_mic_pair(unsigned char command, unsigned char value) {
    vexo_uart_command(UART_PORT_FRONT_PANEL, {{command, 10000}, {value, 0}});
    BKNI_Sleep(100);
}
}  // namespace

uint8_t bbe_level_code(int v) {
    if (v > 0) return (uint8_t)(2 * v);
    if (v == 0) return 0;
    return (uint8_t)((8 - v) * 2);
}

void Send_BBE_Setup(int surr, int bass, int treble, int lo_contour, int process) {
    // The four pairs and the surround byte go out as one run: each byte as Write_COM2 sends it
    // (5 ms after it), 2 ms more after each byte of a pair.
    constexpr unsigned PAIR_US = 7000, BYTE_US = 5000;
    UartByte run[9] = {{CMD_BASS, PAIR_US},    {bbe_level_code(bass), PAIR_US},
                       {CMD_TREBLE, PAIR_US},  {bbe_level_code(treble), PAIR_US},
                       {CMD_CONTOUR, PAIR_US}, {(unsigned char)lo_contour, PAIR_US},
                       {CMD_PROCESS, PAIR_US}, {(unsigned char)process, PAIR_US},
                       {surr == 1 ? CMD_SURROUND_ON : CMD_SURROUND_OFF, BYTE_US}};
    vexo_uart_command(UART_PORT_FRONT_PANEL, std::span<const UartByte>(run, surr == 0 || surr == 1 ? 9 : 8));
}

// BBE on sends the current values, off a neutral setting.
void bbe_send_current(void) {
    if (BBE_Switch_Flag == 1)
        Send_BBE_Setup(Surround_Sound, Bass_Value, Treble_Value, 7, 9);
    else
        Send_BBE_Setup(0, 0, 0, 0, 0);
}

void Read_BBESetting(void) {
    bool whole = false;
    if (FILE* f = plat_fopen(BBE_FILE, "rb")) {
        BBE_Infomation record{};
        whole = fread(&record, 1, sizeof record, f) == sizeof record;
        fclose(f);
        if (whole) g_BBE_Infomation = record;
        else printf("BBE.dat file size error\n");
    } else {
        printf("read bbe.dat error\n");
        printf("now,create default bbe.dat\n");
    }
    if (whole)
        apply_record();
    else if (!create_factory_file())
        return;
    printf("read BBE Setting: BBE_Switch_Flag=%d Surround_Sound=%d Bass_Value=%d Treble_Value=%d \n",
           (int)BBE_Switch_Flag, (int)Surround_Sound, Bass_Value, Treble_Value);
    bbe_send_current();
}

bool Save_BBESetting(int mode) {
    if (BBE_Default_Value == '0') return true;
    repair_levels();
    g_BBE_Infomation.bbe_flag = BBE_Switch_Flag;
    if (mode == 1) {
        g_BBE_Infomation.default_value = BBE_Default_Value;
        g_BBE_Infomation.surroud_effect = Surround_Sound;
        g_BBE_Infomation.bass_value = Bass_Value;
        g_BBE_Infomation.treble_value = Treble_Value;
    }
    // Replaced whole, like the other settings files: a cut write keeps the old record.
    const bool bbe = safe_replace_file(BBE_FILE, &g_BBE_Infomation, sizeof g_BBE_Infomation) == SAFE_FILE_OK;
    const bool sound = Save_KARAOKE_Audio_Value();
    return bbe && sound;
}

bool Save_AudioEffect_Setting(int) { return Save_KARAOKE_Audio_Value(); }

void sound_settings_unsaved_note(void) { DPRINTF(1, "the sound settings are in use until the restart: not written"); }

void Read_AudioEffect_Setting(void) {
    const unsigned char pairs[6][2] = {{0xAE, 0xC4}, {0xAB, 0x06}, {0xAC, 0x09},
                                       {0xAE, 0xE0}, {0xAE, 0x06}, {0xAE, 0x5D}};
    for (const auto& p : pairs) send_mic_pair(p[0], p[1]);
    Load_KARAOKE_Audio_Value();
}

void Send_MIC_Volume(int vol) { send_mic_pair(0xAE, (unsigned char)(232 - vol)); }
void Send_MIC_Treble(int pos) { send_mic_pair(0xAF, mic_TREBLE_table[pos]); }
void Send_MIC_Bass(int pos) { send_mic_pair(0xAE, mic_BASS_table[pos]); }
void Send_MIC_Echo(int pos) { send_mic_pair(0xAE, mic_vol_table[pos]); }
void Send_MIC_Delay(int pos) { send_mic_pair(0xB0, mic_ECHO_table[pos]); }
