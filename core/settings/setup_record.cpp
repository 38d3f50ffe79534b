// The setup record: reading with its repair rules (per-machine file, then the older shared
// file), creating and saving it, and the copies of some fields kept beside it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/settings/setting_replace.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"
#include "playback/vexo_player_tv.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/osd/banners.h"
#include "tv_ui/vexo_proc_ir.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/text_convert.h"

// Main thread only.
char MP_Start[3] = "03";
char MP_Delay[3] = "05";
char HS_Num[4] = "";
int max_volume;
int ir_type;
int ShowSongcount;
int useL59;

namespace {
constexpr char kDataDir[] = "/mnt/vod_tolm";

void machine_path(char* out, size_t n) { snprintf(out, n, "%s/%s%s.%s", kDataDir, "setup", SN, "dat"); }
void older_path(char* out, size_t n) { snprintf(out, n, "%s/%s.%s", kDataDir, "setup", "dat"); }

void repaired(const char* field, unsigned value, const char* then) {
    fprintf(stderr, "Error g_SetupData.%s(%x)\n", field, value);
    fputs(then, stderr);
}

// A '0'/'1' switch that falls back to off.
void repair_switch(char& v, const char* field) {
    if (v == '0' || v == '1') return;
    repaired(field, (unsigned char)v, "Set to OFF\n");
    v = '0';
}

bool valid_max_volume(int v) { return v == '<' || v == 'F' || v == 'P'; }

// The repair rules in field order. The older file accepts only the first three languages and
// takes the 3-D skin for a bad skin number without looking for it.
void repair(SETUPDATA& s, bool older) {
    if (s.Language < '0' || s.Language > (older ? '2' : '3')) {
        repaired("Language", (unsigned char)s.Language, "Set to Simplified Chinese\n");
        s.Language = '0';
    }
    repair_switch(s.Beverage_Flag, "Beverage_Flag");
    if (s.AutoPlay != '0' && s.AutoPlay != '1') s.AutoPlay = '1';
    repair_switch(s.VGA_ShowMsg, "VGA_ShowMsg");
    repair_switch(s.VGA_MonitorProtect, "VGA_MonitorProtect");
    if (s.VGA_MP_STime > 99) {
        repaired("VGA_MP_STime", s.VGA_MP_STime, "Set to 99\n");
        s.VGA_MP_STime = 99;
    } else if (s.VGA_MP_STime == 0) {
        s.VGA_MP_STime = 3;
    }
    if (s.VGA_MP_Delay > 99) {
        repaired("VGA_MP_Delay", s.VGA_MP_Delay, "Set to 99\n");
        s.VGA_MP_Delay = 99;
    } else if (s.VGA_MP_Delay < 5) {
        s.VGA_MP_Delay = 5;
    }
    if (s.VGA_BG > 2) {
        repaired("VGA_BG", s.VGA_BG, "Set to default \n");
        char skin[64];
        snprintf(skin, sizeof skin, "%s/vexo/img3", kDataDir);
        s.VGA_BG = (older || plat_exists(skin)) ? 2 : 1;
    }
    repair_switch(s.VolumeControl, "VolumeControl");
    repair_switch(s.ChangeIR, "ChangeIR");
    repair_switch(s.Bill_Flag, "Bill_Flag");
    if (!valid_max_volume(s.max_volume)) {
        repaired("max_volume", (unsigned char)s.max_volume, "Set to default \n");
        s.max_volume = 'F';
    }
    if (s.ir_type != 1 && s.ir_type != 2) {
        repaired("ir_type", s.ir_type, "Set to default \n");
        s.ir_type = 1;
    }
    if (s.ShowSongcount != 1 && s.ShowSongcount != 2) {
        repaired("ShowSongcount", s.ShowSongcount, "Set to default \n");
        s.ShowSongcount = 1;
    }
    if (s.Define_L59 > 1) {
        repaired("Define_L59", s.Define_L59, "Set to default \n");
        s.Define_L59 = 0;
    }
    if (s.Hot_Song_Num > 200) {
        fprintf(stderr, "Error g_SetupData.Hot_Song_Num %d\n", (int)s.Hot_Song_Num);
        fputs("Set to default \n", stderr);
        s.Hot_Song_Num = 200;
    }
}

void refresh_copies(const SETUPDATA& s) {
    // The repair rules keep both times at 99 or below: two digits.
    snprintf(MP_Start, sizeof MP_Start, "%.2d", s.VGA_MP_STime % 100);
    snprintf(MP_Delay, sizeof MP_Delay, "%.2d", s.VGA_MP_Delay % 100);
    snprintf(HS_Num, sizeof HS_Num, "%.3d", (int)s.Hot_Song_Num);
    max_volume = s.max_volume;
    ir_type = s.ir_type;
    ShowSongcount = s.ShowSongcount;
    useL59 = s.Define_L59;
}

// Reads exactly one record; false when fewer bytes came.
bool read_record(FILE* f, SETUPDATA* out) { return fread(out, 1, sizeof *out, f) == sizeof *out; }

// The fields that are always written from their copies. Copies that never held a record
// (0 before the first read) would store values the read rules reject: those take the
// defaults of the rules, and the copies follow.
void fields_from_copies() {
    if (strcmp(MP_Start, "00") == 0) strcpy(MP_Start, "03");
    g_SetupData.Hot_Song_Num = (uint32_t)atoi(HS_Num);
    g_SetupData.VGA_MP_STime = (unsigned char)atoi(MP_Start);
    // Tested before it is narrowed to its byte: "-1" must give 5, not 255.
    int delay = atoi(MP_Delay);
    if (delay < 5) {
        delay = 5;
        strcpy(MP_Delay, "05");
    }
    g_SetupData.VGA_MP_Delay = (unsigned char)delay;
    if (!valid_max_volume(max_volume)) max_volume = 'F';
    if (ir_type != 1 && ir_type != 2) ir_type = 1;
    if (useL59 != 0 && useL59 != 1) useL59 = 0;
    if (ShowSongcount != 1 && ShowSongcount != 2) ShowSongcount = g_SetupData.ChangeIR == '1' ? 1 : 2;
    g_SetupData.max_volume = (char)max_volume;
    g_SetupData.ir_type = (unsigned char)ir_type;
    g_SetupData.Define_L59 = (unsigned char)useL59;
}

void create_machine_file(const char* path) {
    fields_from_copies();
    ShowSongcount = g_SetupData.ChangeIR == '1' ? 1 : 2;
    g_SetupData.ShowSongcount = (unsigned char)ShowSongcount;
    g_SetupData.VGA_BG = 2;
    g_SetupData.reserved = 0;
    // The writer logs a failure; the older file below is then what the next start reads.
    if (safe_replace_file(path, &g_SetupData, sizeof g_SetupData) != SAFE_FILE_OK) DPRINTF(1, "%s made again at the next start", path);
    sync();
}

// The older file shared by all machines: read when present, else made from memory.
void use_older_file() {
    char path[64];
    older_path(path, sizeof path);
    FILE* f = plat_fopen(path, "rb");
    if (f != nullptr) {
        SETUPDATA rec;
        if (read_record(f, &rec)) {
            printf("Use %s\n", path);
            repair(rec, true);
            setting_replace(g_SetupData, rec);
            refresh_copies(rec);
        }
        fclose(f);
        sync();
        return;
    }
    if (safe_replace_file(path, &g_SetupData, sizeof g_SetupData) == SAFE_FILE_CREATE_FAILED) return;  // logged
    sync();
    printf("%s created\n", path);
}

// A first start killed between its two files left the older one unmade: make it now, as
// that start would have.
void make_older_if_missing() {
    char path[64];
    older_path(path, sizeof path);
    int rc = safe_make_if_missing(path, &g_SetupData, sizeof g_SetupData);
    if (rc == SAFE_FILE_OK) {
        sync();
        printf("%s created\n", path);
    } else if (rc != 1) {
        fprintf(stderr, "Can't create %s\n", path);
    }
}

// Reads the per-machine file; false when it has to be made anew.
bool use_machine_file(const char* path, bool* read_failed) {
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return false;
    long length = -1;
    if (fseek(f, 0, SEEK_END) != 0 || (length = ftell(f)) < 0) fprintf(stderr, "Error while seeking %s\n", path);
    bool ok = false;
    if (length == (long)sizeof(SETUPDATA)) {
        SETUPDATA rec;
        rewind(f);
        if (read_record(f, &rec)) {
            printf("Use %s\n", path);
            repair(rec, false);
            setting_replace(g_SetupData, rec);
            refresh_copies(rec);
            ok = true;
        } else {
            printf("Error while reading %s\n", path);
            *read_failed = true;
        }
    } else {
        printf("aaa=%s format unknown\n", path);
    }
    fclose(f);
    sync();
    return ok;
}
}  // namespace

void Open_Setup(void) {
    g_SetupData.Language = g_basic_setting.system_language;
    char lang = g_basic_setting.system_language;
    g_Language_Index = lang == '1' ? 1 : (lang == '2' || lang == '3') ? 2 : 0;

    g_SetupData.Beverage_Flag = '0';
    g_SetupData.AutoPlay = '0';
    setting_store(g_SetupData.VGA_ShowMsg, '1');
    g_SetupData.VGA_MonitorProtect = '1';
    g_SetupData.VGA_MP_STime = 3;
    g_SetupData.VGA_MP_Delay = 5;
    g_SetupData.ChangeIR = '0';
    g_SetupData.VolumeControl = '1';
    g_SetupData.Bill_Flag = '0';
    strcpy(MP_Start, "03");
    strcpy(MP_Delay, "05");

    char path[64];
    machine_path(path, sizeof path);
    bool read_failed = false;
    if (use_machine_file(path, &read_failed)) {
        make_older_if_missing();
        return;
    }
    if (!read_failed) create_machine_file(path);
    use_older_file();
}

int Save_Setup(char) {
    char path[64];
    machine_path(path, sizeof path);
    fields_from_copies();
    if (g_SetupData.ChangeIR == '1') ShowSongcount = 1;
    g_SetupData.ShowSongcount = (unsigned char)ShowSongcount;
    const int result = safe_replace_file(path, &g_SetupData, sizeof g_SetupData) == SAFE_FILE_OK ? 0 : -1;  // the writer logged why
    sync();

    // The language may have changed.
    Close_FNT();
    Open_FNT();

    if (F9_Flag == 1 || Multi_PublicPlayFlag != 0) MTShow_Public();
    MTShow_Wechat();
    if (ForService_Flag != 0) {
        TV_FillSurface(470, 110, 124, 38, 0xff00fe00u);
        show_str32(475, 113, 0xFFFFFFFFu, 0xFF000000u, Tvset_service[0]);
    }
    if (g_paused_flag) MTShow_Pause();
    if (MuteFlag == 1) MTShow_Mute();
    return result;
}
