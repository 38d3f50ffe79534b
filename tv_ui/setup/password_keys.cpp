// The keys of the setup-password page: six digits echoed as stars, Delete, OK to check them
// against the stored password or the reset code of the key number on show, Back to leave.
#include <cstdio>
#include <cstring>

#include "core/log/vexo_debug.h"
#include "core/setup.h"
#include "platform/host/bkni.h"
#include "strings/setting_unsaved_strings.h"
#include "strings/vexo_all_strings.h"
#include "tv_ui/latin_text.h"
#include "tv_ui/osd_font.h"
#include "tv_ui/setup/reset_code.h"
#include "tv_ui/setup/setup_menu.h"
#include "tv_ui/setup/setup_password.h"
#include "tv_ui/tv_menu.h"
#include "tv_ui/tv_osd.h"
#include "tv_ui/vexo_proc_ir.h"

// Main thread only.
char spass[7] = "******";

namespace {
constexpr unsigned char KEY_BACK = 64, KEY_OK = 81, KEY_DELETE = 85;
constexpr uint32_t BLACK = 0xFF000000, WHITE = 0xFFFFFFFF, RED = 0xFFFF0000, PANEL = 0xFF0080C0;
// The echo of the typed digits, and the field cleared under it: the whole inside of the page's
// red frame, as a star's top rows lie above y 221.
constexpr int ECHO_X = 262, ECHO_Y = 215, FIELD_Y = 218, FIELD_W = 144, FIELD_H = 43;
constexpr int ERROR_X = 312, ERROR_Y = 270;
constexpr unsigned MESSAGE_MS = 1000;

// As many stars as digits typed: the tail of the template.
void draw_echo(void) {
    show_str48(ECHO_X, ECHO_Y, WHITE, BLACK, spass + (6 - IPass_Count));
}

void clear_echo(void) { TV_FillSurface(ECHO_X, FIELD_Y, FIELD_W, FIELD_H, PANEL); }

void add_digit(unsigned char key) {
    if (IPass_Count >= 6) return;
    IPass_NO[IPass_Count] = (char)key;
    IPass_NO[IPass_Count + 1] = '\0';
    IPass_Count++;
    draw_echo();
}

void delete_digit(void) {
    if (IPass_Count < 1) return;
    IPass_NO[--IPass_Count] = '\0';
    clear_echo();
    draw_echo();
}

// The wrong-entry message for a second, then an empty field on the same page (the key number
// and its code stay).
// A word under the field for a second, then the panel again.
void flash_word(const char* text) {
    if (g_SetupData.Language < '3') show_str32(ERROR_X, ERROR_Y, RED, WHITE, text);
    else Show_System_Message(ERROR_X, ERROR_Y, RED, WHITE, text, 0, __FILE_NAME__, __LINE__, __func__);
    BKNI_Sleep(MESSAGE_MS);
    const int width = Get_String_Length(0, text);
    if (width > 0) TV_FillSurface(ERROR_X, ERROR_Y, width, 32, PANEL);
}

void refuse_entry(void) {
    DPRINTF(1, "setup password refused");
    flash_word(msg[18]);
    clear_echo();
    memset(IPass_NO, 0, sizeof IPass_NO);
    IPass_Count = 0;
}

void check_entry(void) {
    const bool password = memcmp(IPass_NO, Private_Password, 6) == 0;
    const bool reset = memcmp(IPass_NO, Rpwd, 6) == 0;
    if (!password && !reset) {
        refuse_entry();
        return;
    }
    if (reset) {
        // The reset code puts the default password back, even when it is the password too.
        memcpy(Private_Password, Password, sizeof Private_Password);
        if (setup_password_store(Private_Password) != 0) {
            fputs("creat new password file fail !!!\n", stderr);
            return;
        }
        // The operator is told: the password typed before no longer opens the setup.
        DPRINTF(1, "the reset code put the default setup password back");
        flash_word(password_reset_msg[0]);
    }
    Read_SystemVolume();
    Show_TVSetupMainMenu();
    g_SetupFlag = 2;
    Shwo_TVContentOnHDSurface();
}
}  // namespace

void Cal_RKey(int key) {
    memset(Rpwd, 0, sizeof Rpwd);
    reset_code_compute(reset_code_service_key(), SN, key, Rpwd);
}

void Proc_SetupPassword(unsigned char IR_KEY) {
    if (IR_KEY >= '0' && IR_KEY <= '9') {
        add_digit(IR_KEY);
    } else if (IR_KEY == KEY_DELETE) {
        delete_digit();
    } else if (IR_KEY == KEY_OK) {
        if (IPass_Count == 6) check_entry();
    } else if (IR_KEY == KEY_BACK) {
        proc_ir_leave_password_page();
    }
}
