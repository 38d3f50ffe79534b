// The program update screen the system settings tab opens, until it is built: an empty screen
// of its id, which the next release leaves.
#include "core/unbuilt.h"
#include "vexo_vga/setup/system_setup_tab.h"

namespace {
int empty_entry(SCR_ENTRY_FLAG_ENUM, void*, void*) { return 0; }
int empty_exit(SCR_EXIT_FLAG_ENUM, void*) { return 0; }
int empty_action(void*, int event) {
    return setup_skinless_release(false, event, SCREEN_ID_SETUP_UPDATE_PROGRAM) ? 1 : 0;
}
}  // namespace

void init_update_program_screen_para(screen_stru* scr) {
    UNBUILT();
    *scr = screen_stru{empty_entry, empty_exit, empty_action, nullptr, SCREEN_ID_SETUP_UPDATE_PROGRAM, nullptr};
}
