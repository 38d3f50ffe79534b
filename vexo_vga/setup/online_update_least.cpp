// The online update screen as far as it is built: the update wish in the update version
// record, and an empty screen 1018 that the next release leaves. The screen's own controls
// replace this file when the screen is built.
#include <cstring>

#include "core/unbuilt.h"
#include "net/ftp_server.h"
#include "vexo_vga/setup/setup_entry.h"

namespace {
int online_entry(SCR_ENTRY_FLAG_ENUM, void*, void*) {
    UNBUILT();
    return 0;
}
int online_exit(SCR_EXIT_FLAG_ENUM, void*) { return 0; }
int online_action(void*, int event) { return setup_skinless_release(false, event, SCREEN_ID_SETUP_UPDATE_ONLINE); }
}  // namespace

void init_update_online_screen_para(screen_stru* scr) {
    *scr = screen_stru{online_entry, online_exit, online_action, nullptr, SCREEN_ID_SETUP_UPDATE_ONLINE, nullptr};
}

void set_update_flag(int update_flag) {
    update_file_version_stru version{};
    if (read_update_version_file(&version) != 0) {
        // No record yet: one for the built-in version, the package's size not yet announced.
        memset(&version, 0, sizeof version);
        strcpy(version.server_version, "ZQ-F47.122");
        strcpy(version.down_version, "ZQ-F47.122");
        version.file_count = 1;
        version.download_index = 1;
        version.suffix_number = 0;
        version.file_size = ~0ull;
    }
    version.update_flag = update_flag;
    create_update_version_file(&version);
}
