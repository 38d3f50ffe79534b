// Network services that are not built yet: each logs once and returns a neutral result.
#include "core/unbuilt.h"
#include "net/zav_thread_communication.h"
#include "platform/host/plat_wifi.h"
#include "vexo_vga/3d_ui/vga_3th_pages.h"

void in_single_inpad_service(int) { UNBUILT(); }
int create_thread_wechat(void) { UNBUILT(); return 0; }
void palm(void) { UNBUILT(); }
// The address goes straight to the interface; the default route and name server come later.
int SetLocalIp(const char* ip_addr, char* device) {
    UNBUILT();
    plat_net_set_address(device, ip_addr);
    return 0;
}
