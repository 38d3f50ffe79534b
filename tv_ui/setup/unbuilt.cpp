// The TV setup menu is not built yet: only the clock page's keys are routed, as the whole
// dispatcher will route them, and the password page's back key closes it; everything else logs
// once and does nothing.
#include <cstring>

#include "core/serial/vexo_rtc.h"
#include "core/unbuilt.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/vexo_proc_ir.h"

namespace {
constexpr unsigned char KEY_BACK = 64;
}  // namespace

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
// Of the page's keys only the way back: the page closes and the song goes on.
void Proc_SetupPassword(unsigned char IR_KEY) {
    if (IR_KEY == KEY_BACK) {
        proc_ir_leave_password_page();
        return;
    }
    UNBUILT();
}

void Proc_SetupMenu(char key) {
    if (key == 0) return;
    if (SetupPageFlag == 84) {
        switch (key) {
            case 28: case 72: case 29: case 68: case 81: case 85:
                RTC_Modify_Time(key);
                return;
            case 64:
                Proc_TVSetup_Return();
                return;
            default:
                return;
        }
    }
    UNBUILT();
}

// Of the back key only the clock page's part: in the clock-setting mode the page stays with
// its restart notice; an edit ends without writing and the page is drawn again.
void Proc_TVSetup_Return(void) {
    if (SetupPageFlag == 84 && Boot_RTC_Set == 1) {
        rtc_show_restart_notice();
        rtc_show_setting_hint();
        return;
    }
    if (SetupPageFlag == 84 && RTCModify == 1) {
        RTCModify = 0;
        TVSetup_ShowRTCTime();
        return;
    }
    UNBUILT();
}
void Show_AddDelSong_Menu(void) { UNBUILT(); }
