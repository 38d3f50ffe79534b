// The machine's process: the host entry takes kvod's own options, then the machine starts
// and runs its main loop until a signal ends it.
#include "core/log/vexo_debug.h"
#include "core/vexo_main.h"
#include "platform/host/plat_host.h"

int main(int argc, char** argv) {
    debug_log_start();  // before the host entry routes the standard streams through the fold
    plat_host_init(argc, argv);
    vexo_startup();
    plat_host_ready();
    for (;;) vexo_main_loop_pass();
}
