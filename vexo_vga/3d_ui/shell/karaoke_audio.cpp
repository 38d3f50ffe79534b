// Karaoke sound controls of the 3-D sound panel and their settings file.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/setup.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "playback/effects/sound_effects.h"
#include "playback/vexo_player_tv.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"
#include "vexo_vga/3d_ui/shell/karaoke_audio.h"
#include "vexo_vga/3d_ui/shell/sound_panel.h"

// Main thread writes (the panel opens, switches and closes); the player reads.
std::atomic<int> cur_vol_cntl_scr{-1};

namespace {
constexpr unsigned char MIC_SWITCH = 0xAE, MIC_OFF = 0xFF, MIC_ON = 0xE0;
constexpr int LAST_CODE = 20;
constexpr unsigned char KEY_RESET = 112;
constexpr uint32_t RED = 0xFFFF0000u, YELLOW = 0xFFFFFF00u, GREEN = 0xFF00FE00u, WHITE = 0xFFFFFFFFu,
                   BLACK = 0xFF000000u;

struct Control {
    int min, max, def;
    unsigned char command;
    const uint8_t* table;  // value byte by level; null: music volume or the BBE level code
    const char* label;     // TV banner label of codes 0..5
};

// The music values share one pair of codes per value; microphone values follow from code 9.
const Control kMusic[3] = {
    {0, 100, 50, 0x81, nullptr, ""},
    {-7, 7, 0, 0x83, nullptr, "高音:"},
    {-7, 7, 0, 0x82, nullptr, "低音:"},
};
const Control kMic[6] = {
    {0, 8, 4, 0xAE, mic_vol_table, nullptr},    {0, 8, 4, 0xAF, mic_TREBLE_table, nullptr},
    {0, 8, 4, 0xAE, mic_BASS_table, nullptr},   {0, 8, 3, 0xAE, mic_ECHO_table, nullptr},
    {0, 8, 5, 0xB0, mic_DELAY_table, nullptr},  {0, 8, 4, 0xAB, mic_REPEAT_table, nullptr},
};

const Control& control_of(int code) { return code <= 5 ? kMusic[code / 2] : kMic[(code - 9) / 2]; }

int read_value(int code) {
    switch (code <= 5 ? code / 2 : 3 + (code - 9) / 2) {
    case 0: return (int)g_BBEVolume;
    case 1: return Treble_Value;
    case 2: return Bass_Value;
    case 3: return Mic1_Value;
    case 4: return Treble_Effect_Value;
    case 5: return Bass_Effect_Value;
    case 6: return Surroud_Effect_Value;
    case 7: return Delay_Effect_Value;
    default: return MIC_REPEAT_value;
    }
}

void write_value(int code, int v) {
    switch (code <= 5 ? code / 2 : 3 + (code - 9) / 2) {
    case 0: g_BBEVolume = (uint32_t)v; break;
    case 1: Treble_Value = v; break;
    case 2: Bass_Value = v; break;
    case 3: Mic1_Value = v; break;
    case 4: Treble_Effect_Value = v; break;
    case 5: Bass_Effect_Value = v; break;
    case 6: Surroud_Effect_Value = v; break;
    case 7: Delay_Effect_Value = v; break;
    default: MIC_REPEAT_value = v; break;
    }
}

// The command and its value byte(s), held whole on the port.
void send_value(int code, int v, int before) {
    const Control& c = control_of(code);
    // Each byte as Write_COM2 sends it (5 ms after it) and the pause the controller needs.
    constexpr unsigned BYTE_US = 5000;
    UartByte run[4] = {{c.command, BYTE_US + 10000}};
    size_t n = 1;
    if (code <= 1) {
        run[n++] = {(unsigned char)BBEVolumeTable[v / 5], BYTE_US};
    } else if (code <= 5) {
        run[n++] = {bbe_level_code(v), BYTE_US};
    } else {
        run[n++] = {(unsigned char)c.table[v], BYTE_US};
        if (code <= 10 && (v == 0 || before == 0)) {
            run[n - 1].pause_us += 100000;
            run[n++] = {MIC_SWITCH, BYTE_US + 10000};
            run[n++] = {(unsigned char)(v == 0 ? MIC_OFF : MIC_ON), BYTE_US};
        }
        run[n - 1].pause_us += 10000;
    }
    vexo_uart_command(UART_PORT_FRONT_PANEL, std::span<const UartByte>(run, n));
}

void show_music_banner(int code, int v) {
    const Control& c = control_of(code);
    TV_FillSurface(470, 110, 186, 38, v > c.def ? RED : v < c.def ? YELLOW : GREEN);
    char text[16];
    if (code <= 1)
        snprintf(text, sizeof text, "%d", v);
    else
        snprintf(text, sizeof text, "%ddB", v);
    show_str32(475, 113, WHITE, BLACK, c.label);
    show_str32(g_SetupData.Language == '2' ? 565 : 555, 113, WHITE, BLACK, text);
    Clean_SecEC = 5000;
    JOBStepEC = 0;
    JOBFlagEC = 3;
}

// The value as the sound panel shows it.
void value_text(int code, int v, char* out, size_t n) {
    static const int MIC_VOLUME_SHOWN[9] = {0, 15, 30, 40, 50, 65, 75, 85, 100};
    const int slot = code <= 5 ? code / 2 : 3 + (code - 9) / 2;
    const int i = v < 0 ? 0 : v > 8 ? 8 : v;  // a microphone value out of range shows its nearest end
    switch (slot) {
    case 0: snprintf(out, n, "%d", v); break;
    case 1: case 2: snprintf(out, n, "%ddB", v); break;
    case 3: snprintf(out, n, "%d", MIC_VOLUME_SHOWN[i]); break;
    case 4: case 5: snprintf(out, n, "%ddB", (v - 4) * 2); break;
    case 6: snprintf(out, n, "%d", v); break;
    case 7: snprintf(out, n, "%dms", Mic_Delay_Text[i]); break;
    default: snprintf(out, n, "%d%%", v == 0 ? 0 : (v + 1) * 10); break;
    }
}

void audio_file_path(char* out, size_t n) { snprintf(out, n, "%s/audio%s.dat", "/mnt/vod_tolm", SN); }

// Codes applied at start-up, one per value.
constexpr char kEveryValue[9] = {0, 2, 4, 9, 11, 13, 15, 17, 19};

// The file's eight values in file order, each with its control code.
constexpr int kFileCodes[8] = {2, 4, 9, 11, 13, 15, 17, 19};

// A whole line: eight numbers, each within its control's range. Anything else (a line cut by a
// kill, a damaged file) is no stored setting at all.
bool read_audio_line(const char* line, int (&v)[8]) {
    if (sscanf(line, "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]) != 8)
        return false;
    for (int i = 0; i < 8; i++) {
        const Control& c = control_of(kFileCodes[i]);
        if (v[i] < c.min || v[i] > c.max) return false;
    }
    return true;
}

// One control in one mode; save false leaves the file to the caller (one write for many).
void proc_control(char index, char mode, bool save) {
    const int code = (unsigned char)index;
    if ((code >= 6 && code <= 8) || code > LAST_CODE) return;
    const Control& c = control_of(code);
    const int before = read_value(code);
    if (mode != 3 && before >= c.min && before <= c.max) {
        int v = before;
        if (mode == 0 && v > c.min) v--;
        if (mode == 1 && v < c.max) v++;
        if (mode == 2) v = c.def;
        write_value(code, v);
        // The volume a song start returns to follows the panel, as it follows the volume keys.
        if (code <= 1 && mode != 4) g_org_volume = (uint32_t)v;
        send_value(code, v, before);
    }
    if (mode == 4) return;
    MTClean_tv_screen_job_ec(JOBFlagEC);
    const int v = read_value(code);
    if (code <= 5 && mode <= 1) show_music_banner(code, v);
    if (code >= 9 && mode <= 1 && MIC_SETTING_TV_SHOW_FLAG) {
        SetupCount = (code - 9) / 2 + 1;
        Show_MIC_SetupMenu();
    }
    if (save && mode <= 2 && !Save_KARAOKE_Audio_Value()) sound_settings_unsaved_note();
    karaoke_panel_refresh(code);
}
}  // namespace

void VGA_proc_KARAOKE_Audio(char index, char mode) { proc_control(index, mode, true); }

void karaoke_panel_refresh(int code) {
    if (cur_vol_cntl_scr != 0 || (code >= 6 && code <= 8) || code < 0 || code > LAST_CODE) return;
    // The player asks after a volume key while the main thread may be closing the panel: only
    // the main thread draws in the panel's surfaces.
    if (!sound_panel_on_drawing_thread()) {
        sound_panel_post_refresh(code);
        return;
    }
    const Control& c = control_of(code);
    const int v = read_value(code);
    char text[16];
    value_text(code, v, text, sizeof text);
    sound_panel_draw_value(code <= 5 ? code / 2 : 3 + (code - 9) / 2, text, v, c.min, c.max);
}

bool Save_KARAOKE_Audio_Value(void) {
    auto repair = [](int& v, int lo, int hi, int to) {
        if (v < lo || v > hi) v = to;
    };
    repair(Treble_Value, -7, 7, 0);
    repair(Bass_Value, -7, 7, 0);
    repair(Mic1_Value, 0, 8, 4);
    repair(Treble_Effect_Value, 0, 8, 4);
    repair(Bass_Effect_Value, 0, 8, 4);
    repair(Surroud_Effect_Value, 0, 8, 3);
    repair(Delay_Effect_Value, 0, 8, 6);
    repair(MIC_REPEAT_value, 0, 8, 4);
    char path[128];
    audio_file_path(path, sizeof path);
    char buffer[256];
    int n = snprintf(buffer, sizeof buffer, "%d,%d,%d,%d,%d,%d,%d,%d", Treble_Value, Bass_Value, Mic1_Value,
                     Treble_Effect_Value, Bass_Effect_Value, Surroud_Effect_Value, Delay_Effect_Value,
                     MIC_REPEAT_value);
    DPRINTF(3, "buffer = [%s], strlen = %d ======================= ", buffer, n);
    // Replaced whole: a cut write leaves the old values, never a half line.
    return safe_replace_file(path, buffer, (size_t)n) == SAFE_FILE_OK;
}

void Load_KARAOKE_Audio_Value(void) {
    char path[128];
    audio_file_path(path, sizeof path);
    char line[256] = "";
    bool present = false;
    if (FILE* f = plat_fopen(path, "r")) {
        present = true;
        if (fgets(line, sizeof line, f) == nullptr) line[0] = '\0';
        fclose(f);
    }
    int stored[8];
    char mode = 2;
    if (present && read_audio_line(line, stored)) {
        DPRINTF(3, "buffer = [%s], strlen = %d ======================= ", line, (int)strlen(line));
        Treble_Value = stored[0];
        Bass_Value = stored[1];
        Mic1_Value = stored[2];
        Treble_Effect_Value = stored[3];
        Bass_Effect_Value = stored[4];
        Surroud_Effect_Value = stored[5];
        Delay_Effect_Value = stored[6];
        MIC_REPEAT_value = stored[7];
        mode = 4;
    } else {
        if (present) DPRINTF(2, "%s holds no whole setting [%s]: factory values", path, line);
        else DPRINTF_TRACE(2, "buffer = [%s], strlen = %d ======================= ", path, (int)strlen(path));
        Box_IR = KEY_RESET;
    }
    // Every default first, then one write: a kill leaves the old file or the new one.
    for (char code : kEveryValue) proc_control(code, mode, false);
    if (mode == 2 && !Save_KARAOKE_Audio_Value()) sound_settings_unsaved_note();
}
