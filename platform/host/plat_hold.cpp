// The test hold at the open of one machine path.
#include "platform/host/plat_hold.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/host/plat_fs.h"
#include "platform/host/plat_host.h"

namespace {
// Written once before any thread starts, then only read.
char g_held_path[PATH_MAX];
char g_hold_file[PATH_MAX];  // host path of PLAT_HOLD_AT_OPEN_FILE
// The hold is taken once: by the first thread to open the path.
std::atomic<bool> g_taken{false};

void hold_at(const char* path) {
    if (strcmp(path, g_held_path) != 0 || g_taken.exchange(true)) return;
    fprintf(plat_console(), "kvod: held at the open of %s\n", path);
    fflush(plat_console());
    // Host time, not the machine's clock: a manual clock must not end the hold at once.
    for (unsigned waited = 0; waited < PLAT_HOLD_MOST_MS && access(g_hold_file, F_OK) == 0; waited += 10) usleep(10000);
}
}  // namespace

void plat_hold_from_root(void) {
    FILE* f = plat_fopen(PLAT_HOLD_AT_OPEN_FILE, "r");
    if (f == nullptr) return;
    char word[PATH_MAX];
    const bool named = fscanf(f, "%4095s", word) == 1 && word[0] == '/';
    fclose(f);
    if (!named || plat_map_path(PLAT_HOLD_AT_OPEN_FILE, g_hold_file, sizeof g_hold_file) != 0) return;
    snprintf(g_held_path, sizeof g_held_path, "%s", word);
    plat_fs_set_open_hook(hold_at);
}
