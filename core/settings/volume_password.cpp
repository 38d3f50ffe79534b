// The two one-value settings files: the system volume and the setup password.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "core/settings/password_file.h"
#include "core/setup.h"
#include "platform/host/plat_fs.h"

#ifndef KVOD_DEFAULT_SETUP_PASSWORD
#error "KVOD_DEFAULT_SETUP_PASSWORD (six digits) comes from the build settings"
#endif
static_assert(sizeof(KVOD_DEFAULT_SETUP_PASSWORD) == 7, "the setup password has six digits");

// Main thread only: the factory reset puts the default back.
char Password[7] = KVOD_DEFAULT_SETUP_PASSWORD;

namespace {
void volume_path(char* out, size_t n) { snprintf(out, n, "%s/volume%s.txt", "/mnt/vod_tolm", SN); }
// The password file is readable by its owner only.
constexpr int PASSWORD_FILE_MODE = 0600;

// The file's first decimal number, read as "%d" would but saturating far beyond 0..100, so
// that a number outside int still clamps to the nearer end. False when there is none.
bool read_volume_number(FILE* f, int* out) {
    int c = fgetc(f);
    while (c == ' ' || (c >= '\t' && c <= '\r')) c = fgetc(f);
    bool negative = c == '-';
    if (c == '-' || c == '+') c = fgetc(f);
    if (c < '0' || c > '9') return false;
    int value = 0;
    for (; c >= '0' && c <= '9'; c = fgetc(f)) {
        if (value < 1000) value = value * 10 + (c - '0');
    }
    *out = negative ? -value : value;
    return true;
}
}  // namespace

void Read_SystemVolume(void) {
    char path[96];
    volume_path(path, sizeof path);
    FILE* f = plat_fopen(path, "r");
    if (f != nullptr) {
        int volume = g_SystemVolume;
        if (read_volume_number(f, &volume)) g_SystemVolume = volume;
        fclose(f);
        sync();
        if (g_SystemVolume < 0) g_SystemVolume = 0;
        if (g_SystemVolume > 100) g_SystemVolume = 100;
        g_SystemVolume -= g_SystemVolume % 5;
        return;
    }
    g_SystemVolume = 100;
    if (save_sys_volume() != 0) DPRINTF(1, "the volume file is made again at the next start");
}

int save_sys_volume(void) {
    char path[96];
    volume_path(path, sizeof path);
    // Three digits whole or the old file: never a truncated one.
    char text[8];
    int len = snprintf(text, sizeof text, "%.3d", g_SystemVolume);
    const int result = safe_replace_file(path, text, (size_t)len) == SAFE_FILE_OK ? 0 : -1;  // the writer logged why
    sync();
    return result;
}

int setup_password_load(char* private_password) {
    char path[96];
    setup_password_path(path, sizeof path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) {
        fprintf(stderr, "can't find the %s file\n", path);
        if (safe_replace_file(path, Password, 6, PASSWORD_FILE_MODE) != SAFE_FILE_OK) {
            // A full disk must not lock the operator out: the default is the password in force.
            // The writer logged why.
            memcpy(private_password, Password, 6);
            return -1;
        }
        sync();
        f = plat_fopen(path, "rb");
        if (f == nullptr) {
            fprintf(stderr, "can't find the %s file\n", path);
            return -1;
        }
    }
    char stored[6];
    size_t got = fread(stored, 1, sizeof stored, f);
    memcpy(private_password, stored, got);
    fclose(f);
    sync();
    return 0;
}

int setup_password_store(const char* digits) {
    char path[96];
    setup_password_path(path, sizeof path);
    return safe_replace_file(path, digits, 6, PASSWORD_FILE_MODE) == SAFE_FILE_OK ? 0 : -1;
}

void setup_password_path(char* out, size_t size) { snprintf(out, size, "%s/password%s.dat", "/mnt/vod_tolm", SN); }

int setup_password_read(char* out) {
    memcpy(out, Password, 7);
    char path[96];
    setup_password_path(path, sizeof path);
    FILE* f = plat_fopen(path, "rb");
    if (f == nullptr) return 0;
    // A shorter file replaces only the leading digits.
    [[maybe_unused]] const size_t got = fread(out, 1, 6, f);
    out[6] = '\0';
    fclose(f);
    return 1;
}
