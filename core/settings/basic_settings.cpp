// The basic settings record: reading with its repair rules, saving and defaults.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/safe_file.h"
#include "core/settings/setting_replace.h"
#include "core/settings/settings_store.h"
#include "core/setup.h"
#include "core/log/vexo_debug.h"
#include "core/vexo_uart.h"
#include "platform/host/bkni.h"
#include "platform/host/plat_fs.h"
#include "strings/setting_unsaved_strings.h"

namespace {
void basic_path(char* out, size_t n) { snprintf(out, n, "%s/basicsetting%s.dat", "/mnt/vod_tolm", SN); }

// Every field but TV_format_bak, which keeps what it holds.
void set_defaults(SYSTME_BASICSETTING& b) {
    b.system_language = '0';
    b.controler = '1';
    b.SingerPixFlag = '1';
    b.Audio_EffectFlag = '0';
    b.Audio_EffectRecordFlag = '0';
    b.nextsonghint = '1';
    b.Coin_InputerFlag = '0';
    b.Coin_InputerScore = 99;
    b.ManVoice = '0';
    b.peripheral_device = '1';
    b.Internal_Vol = '1';
    b.SearchSong = 0;
    b.wechat = 0;
    b.MessageOnTV = 0;
    b.ScoreOn = 0;
    b.BaseScore = 75;
    b.VGADemand = 1;
    b.VGA_First_index = 0;
    b.RT62_onoff_flag = 0;
    b.VGA_BG_Video_flag = 1;
    b.VGA_BG_Video_index = 0;
    b.TV_format = 0;
    b.WifiPasswdFlag = 1;
    b.CloudAddLocalFlag = 0;
    b.autoDel = 0;
}

void repair_char(char& v, char low, char high, char fallback, const char* message) {
    if (v >= low && v <= high) return;
    if (message != nullptr) fputs(message, stderr);
    v = fallback;
}

void repair_number(unsigned char& v, unsigned char high, unsigned char fallback) {
    if (v > high) v = fallback;
}

// The repair rules, in field order; messages go to the error output.
void repair(SYSTME_BASICSETTING& b) {
    repair_char(b.controler, '0', '1', '1', "error controler\n");
    repair_char(b.SingerPixFlag, '0', '1', '1', "error SingerPixFlag\n");
    repair_char(b.Audio_EffectRecordFlag, '0', '2', '0', "error Audio_EffectRecordFlag\n");
    repair_char(b.peripheral_device, '0', '3', '1', "error peripheral_device\n");
    repair_char(b.Internal_Vol, '0', '1', '1', nullptr);
    repair_number(b.SearchSong, 1, 0);
    if (b.wechat != 0 && b.wechat != 2) b.wechat = 0;
    repair_number(b.MessageOnTV, 1, 0);
    repair_number(b.ScoreOn, 1, 0);
    repair_number(b.BaseScore, 75, 75);
    repair_number(b.VGADemand, 1, 1);
    repair_number(b.VGA_First_index, 3, 0);
    repair_number(b.RT62_onoff_flag, 1, 0);
    repair_number(b.VGA_BG_Video_flag, 1, 1);
    repair_number(b.TV_format, 4, 0);
    repair_number(b.autoDel, 1, 0);
}

// A change the file did not take stays in use until a restart, and the page said so: a later save
// (another page's change, space back on the disk) must not store it behind the page's words. Its
// bytes are kept out of the file as the file holds them, until a change sets such a byte again
// (that change is then stored) or the record is read or made afresh. Every field is one byte.
// Main thread only.
struct UnsavedChange {
    bool kept[sizeof(SYSTME_BASICSETTING)] = {};
    unsigned char in_use[sizeof(SYSTME_BASICSETTING)] = {}, in_file[sizeof(SYSTME_BASICSETTING)] = {};

    void forget() { *this = UnsavedChange{}; }
    // The record to store for rec: the kept bytes as the file holds them.
    void keep_out(SYSTME_BASICSETTING& rec) {
        auto* b = reinterpret_cast<unsigned char*>(&rec);
        for (size_t i = 0; i < sizeof rec; i++) {
            if (!kept[i]) continue;
            if (b[i] == in_use[i]) b[i] = in_file[i];
            else kept[i] = false;  // set again since: stored as it is now
        }
    }
    // rec could not be stored: the bytes where it differs from the file are the change the page
    // said was not saved.
    void not_stored(const SYSTME_BASICSETTING& rec, const char* path) {
        SYSTME_BASICSETTING file{};
        FILE* f = plat_fopen(path, "rb");
        const bool read = f != nullptr && fread(&file, 1, sizeof file, f) == sizeof file;
        if (f != nullptr) fclose(f);
        if (!read) return;  // no whole file: nothing a later save could store behind the words
        const auto* now = reinterpret_cast<const unsigned char*>(&rec);
        const auto* was = reinterpret_cast<const unsigned char*>(&file);
        for (size_t i = 0; i < sizeof rec; i++) {
            if (kept[i] || now[i] == was[i]) continue;
            kept[i] = true;
            in_use[i] = now[i];
            in_file[i] = was[i];
        }
    }
};
UnsavedChange g_unsaved;

// The guide-vocal level goes to the sound processor as 0x66 plus its character code.
void send_man_voice() {
    UART_to_PIC(0x66 + g_basic_setting.ManVoice);
    BKNI_Sleep(2);
}
}  // namespace

void Read_BasicSetting(void) {
    char path[96];
    basic_path(path, sizeof path);
    const char effect = g_basic_setting.Audio_EffectFlag;  // a run-time switch, never taken from the file

    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "can't find %s file, create default\n", path);
        SYSTME_BASICSETTING fresh = g_basic_setting;
        set_defaults(fresh);
        if (safe_replace_file(path, &fresh, sizeof fresh) != SAFE_FILE_OK) {
            // The defaults are the settings in force all the same (a full disk at a first start);
            // the next start tries the file again. The writer logged why.
            fresh.Audio_EffectFlag = effect;
            setting_replace(g_basic_setting, fresh);
            send_man_voice();
            return;
        }
        setting_replace(g_basic_setting, fresh);
        sync();
        send_man_voice();
        f = plat_fopen(path, "rb");
        if (f == nullptr) {
            fprintf(stderr, "read %s fail !!!\n", path);
            return;
        }
    }
    // A short file fills only the first fields; the rest keep their values in memory.
    g_unsaved.forget();
    SYSTME_BASICSETTING rec = g_basic_setting;
    size_t got = fread(&rec, 1, sizeof rec, f);
    repair(rec);
    rec.Audio_EffectFlag = effect;
    setting_replace(g_basic_setting, rec);
    send_man_voice();
    fclose(f);
    sync();

    if (g_basic_setting.TV_format > 3) {
        int fd = plat_open("/tmp/format_480i", O_WRONLY | O_CREAT | O_TRUNC);
        if (fd >= 0) close(fd);
    }
    if (got < sizeof rec && Save_BasicSetting() != 0) DPRINTF(1, "%s made whole again at the next start", path);
}

int Save_BasicSetting(void) { return basic_setting_store(); }

int basic_setting_store(void) {
    char path[96];
    basic_path(path, sizeof path);
    SYSTME_BASICSETTING rec = g_basic_setting;
    rec.Audio_EffectFlag = '0';  // stored off; memory keeps the run-time value
    g_unsaved.keep_out(rec);
    if (safe_replace_file(path, &rec, sizeof rec) != SAFE_FILE_OK) {  // the writer logged why
        g_unsaved.not_stored(rec, path);
        return -1;
    }
    sync();
    return 0;
}

namespace {
// Row 0 of setting_unsaved_msg when the data disk is full, else row 1.
int unsaved_row(void) {
    // Less than this free on the data disk counts as full: a settings file and its temporary
    // need a few blocks.
    constexpr unsigned long long FULL_BELOW_BYTES = 64 * 1024;
    struct statfs st;
    const bool full = plat_statfs("/mnt/vod_tolm", &st) == 0 &&
                      (unsigned long long)st.f_bavail * (unsigned long long)st.f_bsize < FULL_BELOW_BYTES;
    return full ? 0 : 1;
}
}  // namespace

const char* setting_unsaved_text(void) { return setting_unsaved_msg[unsaved_row()]; }

const char* setting_unsaved_in_use_text(void) { return setting_unsaved_msg[3 + unsaved_row()]; }

void Create_DefaultBasicSetting(void) {
    char path[96];
    basic_path(path, sizeof path);
    SYSTME_BASICSETTING fresh = g_basic_setting;
    set_defaults(fresh);
    fresh.VGA_First_index = g_basic_setting.VGA_First_index;
    if (safe_replace_file(path, &fresh, sizeof fresh) != SAFE_FILE_OK) return;  // the writer logged why
    g_unsaved.forget();
    setting_replace(g_basic_setting, fresh);
    sync();
}
