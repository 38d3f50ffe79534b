// TV setup menu services that are not built yet: each logs once and returns a neutral result.
#include <cstring>

#include "core/unbuilt.h"
#include "tv_ui/setup/setup_password.h"

// Main thread only.
int sub_menu_nowpage;
int SetupIChoiceCount;
int SetupIChoiceCountSub;

// Until the setup menu derives it, no recovery code is accepted.
void Cal_RKey(int) {
    UNBUILT();
    memset(Rpwd, 0, sizeof Rpwd);
}
// The link job ends at once; thread_flag stays as the watch left it.
void* Check_Link_Status(void*) {
    UNBUILT();
    return nullptr;
}
void Proc_SetupPassword(unsigned char) { UNBUILT(); }
void Proc_SetupMenu(char) { UNBUILT(); }
