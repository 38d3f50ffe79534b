// The network screens the system settings tab opens (IP address, access point, Wi-Fi networks)
// until they are built: each an empty screen of its id, which the next release leaves.
#include "core/unbuilt.h"
#include "vexo_vga/setup/system_setup_tab.h"

namespace {
int empty_entry(SCR_ENTRY_FLAG_ENUM, void*, void*) { return 0; }
int empty_exit(SCR_EXIT_FLAG_ENUM, void*) { return 0; }
int empty_action_ip(void*, int event) { return setup_skinless_release(false, event, SCREEN_ID_SETUP_SET_IP) ? 1 : 0; }
int empty_action_router(void*, int event) {
    return setup_skinless_release(false, event, SCREEN_ID_SETUP_SET_ROUTER) ? 1 : 0;
}
int empty_action_wifi(void*, int event) {
    return setup_skinless_release(false, event, SCREEN_ID_SETUP_SELECT_WIFI) ? 1 : 0;
}
}  // namespace

void init_set_ip_screen_para(screen_stru* scr) {
    UNBUILT();
    *scr = screen_stru{empty_entry, empty_exit, empty_action_ip, nullptr, SCREEN_ID_SETUP_SET_IP, nullptr};
}
void init_set_router_screen_para(screen_stru* scr) {
    UNBUILT();
    *scr = screen_stru{empty_entry, empty_exit, empty_action_router, nullptr, SCREEN_ID_SETUP_SET_ROUTER, nullptr};
}
void init_select_wifi_screen_para(screen_stru* scr) {
    UNBUILT();
    *scr = screen_stru{empty_entry, empty_exit, empty_action_wifi, nullptr, SCREEN_ID_SETUP_SELECT_WIFI, nullptr};
}
