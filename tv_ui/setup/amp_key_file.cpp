// The learned amplifier codes kept across restarts in "/mnt/vod_tolm/BoxT26_KeyValue.dat":
// exactly the 32 bytes of the table, entry 0 first.
#include <cstdio>
#include <unistd.h>

#include "core/log/vexo_debug.h"
#include "core/safe_file.h"
#include "platform/host/plat_fs.h"
#include "tv_ui/setup/basic_subpages.h"
#include "tv_ui/tv_menu.h"

unsigned char BoxT26_KeyValue[8][4];

namespace {
constexpr const char* KEY_FILE = "/mnt/vod_tolm/BoxT26_KeyValue.dat";
}

// A missing or short file leaves what it lacks as it was (all zero at start-up: no code).
void Read_BoxT26KeyValue(void) {
    DPRINTF(1, "\n\n**********Read_BoxT26KeyValue************\n\n");
    FILE* f = plat_fopen(KEY_FILE, "rb");
    if (f == nullptr) return;
    const size_t got = fread(BoxT26_KeyValue, 1, sizeof BoxT26_KeyValue, f);
    fclose(f);
    sync();
    if (got != sizeof BoxT26_KeyValue) DPRINTF(2, "%s holds %zu of %zu bytes", KEY_FILE, got, sizeof BoxT26_KeyValue);
}

// Written whole (a failure keeps the old file); the codes stay learned in memory either way.
bool Save_BoxT26KeyValue(void) { return safe_replace_file(KEY_FILE, BoxT26_KeyValue, sizeof BoxT26_KeyValue) == SAFE_FILE_OK; }
